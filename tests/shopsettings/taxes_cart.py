#!/usr/bin/env python3
"""Puts one product into the cart of an exported PHP shop, as a customer
does, and prints what the cart charges as tax for a location.

    taxes_cart.py --site DIR --product N [--location NAME]

Serves the site with `php -S` on 127.0.0.1 (the generator tests' driver
starts and stops it) and prints "tax <amount> total <amount> location
<name>", the location being the one the cart shows as chosen. Without
--location the customer chooses none.
"""
import argparse
import html
import os
import re
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "generator"))
from php_shop import Customer, PhpServer, amount, token_of  # noqa: E402


def chosen_location(page):
    select = re.search(r'<select[^>]*id="location"[^>]*>(.*?)</select>', page, re.S)
    option = select and re.search(r'<option([^>]*selected[^>]*)>([^<]*)<', select.group(1))
    if not option:
        return None
    # The label may name the choice's cost ("Europe: tax USD 4.42"); the
    # value is the location's name alone.
    value = re.search(r'value="([^"]*)"', option.group(1))
    return html.unescape(value.group(1) if value else option.group(2))


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--site", required=True)
    parser.add_argument("--product", required=True)
    parser.add_argument("--location")
    args = parser.parse_args()
    server = PhpServer(args.site, {})
    try:
        customer = Customer(server.base)
        _, page, _ = customer.get("viewitem.php?productID=%s" % args.product)
        token = token_of(page)
        customer.post("controller.php", {"token": token, "action": "add", "product": args.product,
                                         "option1": "1", "quantity": "1"})
        if args.location is not None:
            customer.post("controller.php", {"token": token, "action": "settings", "shipping": "0",
                                             "location": args.location})
        _, page, _ = customer.get("cart.php")
        print("tax %s total %s location %s" % (amount(page, "tax"), amount(page, "total"), chosen_location(page)))
        for error in server.errors():
            print(error)
    finally:
        server.stop()


if __name__ == "__main__":
    main()
