#!/usr/bin/env python3
"""The owner's published shop, as a customer reaches it.

    live_shop.py buy --site DIR --product ID --title T --option N --business E --shots DIR

Serves the server folder with `php -S` on 127.0.0.1 (a free port) and walks it
in headless Chromium: the home page, the product's page, the product put into
the cart with an option chosen, the checkout with PayPal Website Payments
Standard. The PayPal form must carry the shop's account and the amounts the
server computed: its item, handling and tax amounts add up to the cart's
total. Prints "unit=<amount> total=<amount>" and "buy passed", or the failed
checks (exit code 1). Screenshots: live-home.png, live-product.png,
live-cart.png, live-paypal.png in --shots.

The server and browser helpers are those of the generator's PHP shop tests.
"""
import argparse
import os
import re
import sys
import tempfile

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "generator"))
import php_shop  # noqa: E402
from php_shop import Chromium, PhpServer, check  # noqa: E402


def number(text):
    """The amount in a price text such as "EUR 21.25" or "€21.25"."""
    found = re.findall(r"\d+(?:[.,]\d+)?", (text or "").replace("\u00a0", " "))
    return float(found[-1].replace(",", ".")) if found else None


def buy(args):
    server = PhpServer(args.site, {})
    profile = tempfile.mkdtemp()
    browser = Chromium(args.chromium, profile)
    try:
        browser.navigate(server.base + "index.php")
        check(args.shop in browser.evaluate("document.body.innerText"), "home page without the shop's name")
        browser.screenshot(os.path.join(args.shots, "live-home.png"))
        browser.navigate(server.base + "viewitem.php?productID=%s" % args.product)
        title = browser.evaluate("document.title") or ""
        check(title.startswith(args.title), "product page title %r" % title)
        browser.screenshot(os.path.join(args.shots, "live-product.png"))
        browser.evaluate("document.querySelector('#option1').value = '%d'" % args.option)
        browser.click("form.buy button[type=submit]")
        total = number(browser.evaluate("document.getElementById('cart-total').textContent"))
        check(total is not None, "no cart total")
        browser.screenshot(os.path.join(args.shots, "live-cart.png"))
        browser.click("form[action='checkoutpps.php'] button")
        field = lambda name: browser.evaluate(
            "(document.querySelector('#paypal-form input[name=%s]') || {}).value" % name)
        business = field("business")
        check(business == args.business, "PayPal business %r" % business)
        unit, quantity = field("amount_1"), field("quantity_1")
        handling, tax = field("handling_cart"), field("tax_cart")
        check(field("item_name_1") == args.title, "PayPal item %r" % field("item_name_1"))
        check(None not in (unit, quantity, handling, tax), "PayPal form fields missing")
        if None not in (unit, quantity, handling, tax, total):
            paid = float(unit) * int(quantity) + float(handling) + float(tax)
            check(abs(paid - total) < 0.005, "PayPal amounts %s x %s + %s + %s differ from the cart's total %s"
                  % (unit, quantity, handling, tax, total))
        browser.screenshot(os.path.join(args.shots, "live-paypal.png"))
        check(not server.errors(), "PHP reported: %s" % server.errors()[:5])
        print("unit=%s total=%.2f" % (unit, total or 0))
    finally:
        browser.close()
        server.stop()


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("command", choices=["buy"])
    parser.add_argument("--site", required=True)
    parser.add_argument("--product", required=True)
    parser.add_argument("--title", required=True)
    parser.add_argument("--shop", required=True)
    parser.add_argument("--option", type=int, default=0)
    parser.add_argument("--business", required=True)
    parser.add_argument("--chromium", default="/usr/bin/chromium")
    parser.add_argument("--shots", default=".")
    args = parser.parse_args()
    buy(args)
    for failure in php_shop.FAILURES:
        print("FAIL:", failure)
    if php_shop.FAILURES:
        sys.exit(1)
    print(args.command, "passed")


if __name__ == "__main__":
    main()
