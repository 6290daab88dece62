#!/usr/bin/env python3
"""Drives an exported PHP shop (the sample shop) as a customer would.

    php_shop.py walk --site DIR --language en --secret S ... [--chromium PATH --shots DIR]
    php_shop.py language --site DIR --language de
    php_shop.py pages --site DIR --save DIR [--chromium PATH --shots DIR --prefix NAME]
    php_shop.py shift --site DIR --chromium PATH --page index.html ...
    php_shop.py cards --site DIR [--php] --chromium PATH --page P ... --title T ... [--save DIR --shots DIR --prefix NAME]
    php_shop.py phone --site DIR --chromium PATH --shots DIR --prefix NAME
    php_shop.py order --site DIR [--php] --chromium PATH --page P ... --title T ... [--shots DIR --prefix NAME]
    php_shop.py limits --site DIR --title T --title T
    php_shop.py long-order --site DIR --language en --title T

"pages" follows every link of the shop from its home page (a cart with a
product in it too) and saves each page as the customer's browser gets it,
as <name>.html in the --save folder, for the page checks. With --chromium
it then looks at the shop's pages in the browser on a laptop's screen and
on a phone's (three device pixels to a CSS pixel): every text at the WCAG
AA contrast against what lies behind it, no picture drawn larger than its
file, no page wider than the screen, no request for a file the site doesn't have (an icon included), and a
screenshot of each; each page is opened with its logo held back until it
has been painted without it, and nothing may move when the logo comes (the
cart's table is checked on both screens too). "shift" does the logo check
for the static pages of a generated site, served over loopback HTTP.
"cards" looks at the product cards of a shop with long product titles (the
static pages, or with --php the live shop). "phone" looks at a cart with 9999
of a product on two phones' screens, goes Back after paying, and pays by card
through a stand-in for Authorize.Net, which shows the shop's relay page on a
site of its own. "order"
finds each --title (a text that reads left to right) on the given pages and
measures where the browser drew each of its letters and digits: they must
stand from left to right in the order typed, the letters of a right-to-left
word from right to left in its place.

Starts `php -S` on 127.0.0.1 on a free port for the site (and, for the walk,
a stand-in for PayPal's name-value API that the shop is pointed at through
its environment), runs the checks, stops what it started by process id, and
prints "<command> passed" or the failed checks (exit code 1).
"""
import argparse
import base64
import functools
import hashlib
import hmac
import html
import json
import os
import re
import select
import shutil
import signal
import socket
import subprocess
import sys
import tempfile
import threading
import time
import urllib.error
import urllib.parse
import urllib.request
from http.cookiejar import CookieJar
from http.server import BaseHTTPRequestHandler, SimpleHTTPRequestHandler, ThreadingHTTPServer

FAILURES = []


def check(condition, message):
    if not condition:
        FAILURES.append(message)
    return condition


def free_port():
    with socket.socket() as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


class NoRedirect(urllib.request.HTTPRedirectHandler):
    def redirect_request(self, *args, **kwargs):
        return None


class Customer:
    """One browser: a cookie jar, every page it received kept for the
    secrets check."""

    def __init__(self, base):
        self.base = base
        self.jar = CookieJar()
        self.opener = urllib.request.build_opener(urllib.request.HTTPCookieProcessor(self.jar), NoRedirect)
        self.pages = []

    def request(self, path, data=None, follow=True):
        body = urllib.parse.urlencode(data).encode() if data is not None else None
        url = self.base + path
        for _ in range(5):
            try:
                response = self.opener.open(urllib.request.Request(url, data=body), timeout=30)
                status, headers, text = response.status, response.headers, response.read().decode("utf-8", "replace")
            except urllib.error.HTTPError as error:
                status, headers, text = error.code, error.headers, error.read().decode("utf-8", "replace")
            self.pages.append((path, text, str(headers)))
            location = headers.get("Location")
            if location:
                location = urllib.parse.urljoin(url, location)
            if follow and status in (301, 302, 303) and location and location.startswith(self.base):
                url, body = location, None
                continue
            return status, text, headers
        return status, text, headers

    def get(self, path, follow=True):
        return self.request(path, None, follow)

    def post(self, path, data, follow=True):
        return self.request(path, data, follow)

    def adopt_cookies(self, other):
        """The other browser's cookies, as a planted session id would be."""
        for cookie in other.jar:
            self.jar.set_cookie(cookie)

    def session_id(self):
        for cookie in self.jar:
            if cookie.name == "vostrellshop":
                return cookie.value
        return None


def missing_security_headers(headers):
    """The security headers an answer lacks; the policy must let only the
    shop's own scripts run and keep the shop out of other sites' frames."""
    wanted = {"X-Frame-Options": "SAMEORIGIN", "X-Content-Type-Options": "nosniff",
              "Referrer-Policy": "same-origin"}
    missing = [name for name, value in wanted.items() if headers.get(name) != value]
    # The host's language and version are no one's business.
    if headers.get("X-Powered-By"):
        missing.append("no X-Powered-By (%s)" % headers.get("X-Powered-By"))
    policy = {}
    for directive in headers.get("Content-Security-Policy", "").split(";"):
        words = directive.split()
        if words:
            policy[words[0]] = words[1:]
    if policy.get("script-src") != ["'self'"]:
        missing.append("script-src 'self'")
    if policy.get("frame-ancestors") != ["'self'"]:
        missing.append("frame-ancestors 'self'")
    return missing


def token_of(page):
    match = re.search(r'name="token" value="([0-9a-f]+)"', page)
    return match.group(1) if match else ""


def amount(page, name):
    match = re.search(r'id="cart-%s">([^<]*)<' % name, page)
    return html.unescape(match.group(1)).replace("\xa0", " ") if match else None


def form_pairs(page, form_id):
    """The form's address and its hidden fields as (name, value) pairs, in
    order (a name may repeat)."""
    match = re.search(r'<form[^>]*id="%s"[^>]*>(.*?)</form>' % form_id, page, re.S)
    if not match:
        return None, []
    action = re.search(r'action="([^"]*)"', match.group(0)).group(1)
    pairs = [(html.unescape(name), html.unescape(value))
             for name, value in re.findall(r'<input type="hidden" name="([^"]*)" value="([^"]*)"', match.group(1))]
    return html.unescape(action), pairs


def form_fields(page, form_id):
    action, pairs = form_pairs(page, form_id)
    return action, dict(pairs)


def hand_over(c, page, form_id):
    """Sends the review page's form as its button does: (status, where the
    shop sends the browser, the pairs sent)."""
    action, pairs = form_pairs(page, form_id)
    if action is None:
        return None, "", []
    status, _, headers = c.post(action, pairs, follow=False)
    return status, urllib.parse.urljoin(c.base + action, headers.get("Location", "")), pairs


# ---- The stand-in for PayPal's name-value API ---------------------------------------------

# The shipping address the stand-in's details answer gives, as PayPal names
# its fields; and the lines the review page shows of it.
SHIP_TO = {"PAYMENTREQUEST_0_SHIPTONAME": "Ann & Bob <Buyer>", "PAYMENTREQUEST_0_SHIPTOSTREET": "1 Main St",
           "PAYMENTREQUEST_0_SHIPTOSTREET2": "Flat 2", "PAYMENTREQUEST_0_SHIPTOCITY": "San Jose",
           "PAYMENTREQUEST_0_SHIPTOSTATE": "CA", "PAYMENTREQUEST_0_SHIPTOZIP": "95131",
           "PAYMENTREQUEST_0_SHIPTOCOUNTRYCODE": "US", "PAYMENTREQUEST_0_SHIPTOCOUNTRYNAME": "United States"}
SHIP_TO_LINES = ["Ann &amp; Bob &lt;Buyer&gt;", "1 Main St", "Flat 2", "San Jose, CA 95131", "United States"]


# What PayPal answers a payment it does not take: a payment it refused, and
# one refused as a second payment of an invoice it was paid for.
REFUSED = ("10417", "The transaction cannot complete successfully. Instruct the customer to use an alternative "
                    "payment method.")
DUPLICATE_INVOICE = ("10412", "Payment has already been made for this InvoiceID.")


class PayPalStub(BaseHTTPRequestHandler):
    calls = []
    ship_to = SHIP_TO
    # The methods PayPal refuses, as it answers a payment it does not take
    # (its error code and message in refusal), and those whose answer does
    # not come (the connection fails on its way).
    refuse = ()
    refusal = REFUSED
    silent = ()

    def do_POST(self):
        length = int(self.headers.get("Content-Length", "0"))
        fields = dict(urllib.parse.parse_qsl(self.rfile.read(length).decode()))
        PayPalStub.calls.append(fields)
        answer = {"ACK": "Success", "VERSION": fields.get("VERSION", "")}
        method = fields.get("METHOD")
        if method in PayPalStub.silent:
            self.send_response(502)
            self.send_header("Content-Length", "0")
            self.end_headers()
            return
        if method in PayPalStub.refuse:
            answer = {"ACK": "Failure", "L_ERRORCODE0": PayPalStub.refusal[0], "L_LONGMESSAGE0": PayPalStub.refusal[1]}
            method = None
        if method == "SetExpressCheckout":
            answer["TOKEN"] = "EC-TEST123"
        elif method == "GetExpressCheckoutDetails":
            answer.update({"TOKEN": fields.get("TOKEN", ""), "PAYERID": "PAYER1", "EMAIL": "buyer@example.com"})
            answer.update(PayPalStub.ship_to)
        elif method == "DoExpressCheckoutPayment":
            answer.update({"PAYMENTINFO_0_TRANSACTIONID": "TX1", "PAYMENTINFO_0_PAYMENTSTATUS": "Completed"})
        if self.path.startswith("/webscr"):
            # Website Payments Standard: paid at once, the buyer sent back.
            self.back_to(fields.get("return", ""))
            return
        body = urllib.parse.urlencode(answer).encode()
        self.send_response(200)
        self.send_header("Content-Type", "text/plain")
        self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        self.wfile.write(body)

    def do_GET(self):
        # Express Checkout's login page: the buyer agrees at once and goes
        # back to the address the shop gave. Nothing else is served: a
        # browser's own request on a page of the stand-in (its icon) must
        # not take the shop's return, which would show the notices waiting
        # for the customer's next page.
        if urllib.parse.urlsplit(self.path).path != "/login":
            self.send_response(404)
            self.send_header("Content-Length", "0")
            self.end_headers()
            return
        started = [c for c in PayPalStub.calls if c.get("METHOD") == "SetExpressCheckout"]
        token = dict(urllib.parse.parse_qsl(urllib.parse.urlsplit(self.path).query)).get("token", "")
        back = started[-1].get("RETURNURL", "") if started else ""
        self.back_to(back + ("&" if "?" in back else "?") + urllib.parse.urlencode({"token": token, "PayerID": "PAYER1"}))

    def back_to(self, location):
        self.send_response(303)
        self.send_header("Location", location)
        self.send_header("Content-Length", "0")
        self.end_headers()

    def log_message(self, *args):
        pass


class AuthorizeNetStub(BaseHTTPRequestHandler):
    """Authorize.Net's hosted form, as far as the shop meets it: the payment
    made at once (or what result says), the result posted to the shop's
    relay page, and the relay page's answer shown to the buyer as a page of
    this site."""
    PAID = [("x_response_code", "1"), ("x_trans_id", "60012")]
    result = PAID

    def do_POST(self):
        length = int(self.headers.get("Content-Length", "0"))
        pairs = urllib.parse.parse_qsl(self.rfile.read(length).decode(), keep_blank_values=True)
        fields = dict(pairs)
        result = urllib.parse.urlencode(pairs + AuthorizeNetStub.result).encode()
        with urllib.request.urlopen(urllib.request.Request(fields.get("x_relay_url", ""), data=result), timeout=30) as answer:
            body = answer.read()
        self.send_response(200)
        self.send_header("Content-Type", "text/html; charset=UTF-8")
        self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        self.wfile.write(body)

    def log_message(self, *args):
        pass


def authorize_net_stub():
    """The stand-in for Authorize.Net, started on a port (a site) of its own,
    and the environment that points the shop at it."""
    stub = ThreadingHTTPServer(("127.0.0.1", 0), AuthorizeNetStub)
    threading.Thread(target=stub.serve_forever, daemon=True).start()
    return stub, {"VOSTRELL_AUTHORIZE_NET_URL": "http://127.0.0.1:%d/gateway/transact.dll" % stub.server_address[1]}


# What a page shown on another site fetched and where it leads: style sheets
# not loaded, pictures not shown, links and forms that leave the shop.
FOREIGN_PAGE = r"""
((shop) => {
  const problems = [];
  for (const link of document.querySelectorAll('link[rel=stylesheet]'))
    if (!link.sheet || !link.href.startsWith(shop)) problems.push(`the style sheet ${link.getAttribute('href')} is not the shop's`);
  if (!document.querySelector('link[rel=stylesheet]')) problems.push('no style sheet');
  for (const img of document.images)
    if (!img.complete || img.naturalWidth === 0 || !img.currentSrc.startsWith(shop)) problems.push(`the picture ${img.getAttribute('src')} is not shown`);
  for (const script of document.scripts)
    if (script.src && !script.src.startsWith(shop)) problems.push(`the script ${script.getAttribute('src')} is not the shop's`);
  for (const a of document.querySelectorAll('a[href]'))
    if (!a.getAttribute('href').startsWith('#') && !a.href.startsWith(shop)) problems.push(`the link "${a.textContent.trim()}" leads to ${a.href}`);
  for (const form of document.forms)
    if (!form.action.startsWith(shop)) problems.push(`a form goes to ${form.action}`);
  const nav = document.querySelector('.main-nav');
  if (!nav || getComputedStyle(nav).display === 'inline') problems.push('the menu is not styled');
  return problems;
})(%s)
"""


def card_on_the_providers_site(browser, base, shots, prefix):
    """Paid by card: Authorize.Net shows the shop's relay page on its own
    site. It looks as in the shop (its style sheet, logo and card pictures
    come from the shop, its menu leads into the shop), and its button leads
    back into the shop once, where the paid order has left the cart."""
    browser.navigate(base + "viewitem.php?productID=3")
    browser.click("form.buy button[type=submit]")
    browser.click("form[action='checkoutans.php'] button")
    browser.click("#authnet-form button")
    check(wait_for(browser, "location.origin !== %s && document.readyState === 'complete'" % json.dumps(base.rstrip("/"))),
          "card: the relay page is not shown on the provider's site: %s" % browser.evaluate("location.href"))
    browser.call("Runtime.evaluate", {"expression": LOAD_ALL, "awaitPromise": True}, session=True)
    for problem in browser.evaluate(FOREIGN_PAGE % json.dumps(base)) or []:
        check(False, "card, the relay page on the provider's site: %s" % problem)
    check("Thank you" in (browser.evaluate("document.body.innerText") or ""), "card: the relay page does not thank")
    browser.screenshot(os.path.join(shots, "%s-card-relay.png" % prefix), whole=True)
    browser.click(".message-page a.button")
    check(wait_for(browser, "location.href === %s" % json.dumps(base + "index.php")),
          "card: the relay page's button leads to %s" % browser.evaluate("location.href"))
    browser.navigate(base + "cart.php")
    check("Your cart is empty." in (browser.evaluate("document.body.innerText") or ""),
          "card: the paid order is still in the cart")


def refused_on_a_phone(browser, base, shots, prefix):
    """Pages that say a payment was not simply taken, on a phone: a card
    payment refused as a duplicate (the provider's site shows the shop's
    relay page, then the cart says what became of the order), one held for
    review, and an Express Checkout payment PayPal refused. Each is headed
    for what happened and marks no step it does not show."""
    cases = (("card-duplicate", [("x_response_code", "3"), ("x_response_reason_code", "11"),
                                 ("x_response_reason_text", "A duplicate transaction has been submitted.")],
              "This order may have been paid already", []),
             ("card-held", [("x_response_code", "4"), ("x_response_reason_code", "252"),
                            ("x_response_reason_text", "Your order has been received.")],
              "Your payment is held for review", ["Done"]))
    for name, result, heading, marked in cases:
        browser.navigate(base + "viewitem.php?productID=3")
        browser.click("form.buy button[type=submit]")
        browser.click("form[action='checkoutans.php'] button")
        AuthorizeNetStub.result = result
        try:
            browser.click("#authnet-form button")
        finally:
            AuthorizeNetStub.result = AuthorizeNetStub.PAID
        shown = browser.evaluate(STEP_SHOWN) or {}
        check(shown.get("heading") == heading and shown.get("marked") == marked and not shown.get("menu"),
              "%s: the relay page shows %r" % (name, shown))
        browser.screenshot(os.path.join(shots, "%s-%s.png" % (prefix, name)), whole=True)
        browser.click("main .cart-box a.button, main .message-page a.button")
        if browser.evaluate("location.pathname") != "/cart.php":
            browser.navigate(base + "cart.php")
        browser.screenshot(os.path.join(shots, "%s-%s-cart.png" % (prefix, name)), whole=True)
        # The cart emptied for the next case.
        while browser.evaluate("!!document.querySelector('form.inline input[name=action][value=remove]')"):
            browser.click("form.inline:has(input[name=action][value=remove]) button")
    browser.navigate(base + "viewitem.php?productID=3")
    browser.click("form.buy button[type=submit]")
    browser.click("form[action='checkoutpp.php'] button")
    PayPalStub.refuse = ("DoExpressCheckoutPayment",)
    try:
        browser.click("form[action='checkoutpp.php'] button")
    finally:
        PayPalStub.refuse = ()
    shown = browser.evaluate(STEP_SHOWN) or {}
    check(shown.get("heading") == "PayPal did not take the payment" and shown.get("marked") == [] and not shown.get("menu"),
          "express refused: the page shows %r" % shown)
    browser.screenshot(os.path.join(shots, "%s-express-refused.png" % prefix), whole=True)


def paid_again_on_a_phone(browser, base, shots, prefix, provider):
    """A card payment held for review, then the provider's form sent again
    with another card (Back on the provider's site), on a phone: the relay
    page of the second payment is headed for a cart paid twice and names
    both payments, and its button leads to the cart, which says so too."""
    browser.navigate(base + "viewitem.php?productID=3")
    browser.click("form.buy button[type=submit]")
    browser.click("form[action='checkoutans.php'] button")
    fields = browser.evaluate("[...new FormData(document.querySelector('#authnet-form'))]") or []
    AuthorizeNetStub.result = [("x_response_code", "4"), ("x_trans_id", "60013")]
    try:
        browser.click("#authnet-form button")
    finally:
        AuthorizeNetStub.result = AuthorizeNetStub.PAID
    check((browser.evaluate(STEP_SHOWN) or {}).get("heading") == "Your payment is held for review",
          "paid again on a phone: the first relay page shows %r" % browser.evaluate(STEP_SHOWN))
    # The provider's form again, as Back to it would send it with another
    # card: the stand-in takes it.
    browser.events = []
    browser.evaluate("""((action, fields) => { const f = document.createElement('form'); f.method = 'post'; f.action = action;
                         for (const [name, value] of fields) { const i = document.createElement('input'); i.type = 'hidden';
                           i.name = name; i.value = value; f.append(i); }
                         document.body.append(f); f.submit(); })(%s, %s)""" % (json.dumps(provider), json.dumps(fields)))
    browser.wait_load()
    heading, text, pattern = PAID_AGAIN[("held", "paid")]
    shown = browser.evaluate(STEP_SHOWN) or {}
    said = browser.evaluate("(document.querySelector('.message-page p:not(:has(a))') || {}).textContent") or ""
    check(shown.get("heading") == heading and said.strip() == text,
          "paid again on a phone: the second relay page shows %r and says %r" % (shown, said))
    browser.call("Runtime.evaluate", {"expression": LOAD_ALL, "awaitPromise": True}, session=True)
    for problem in browser.evaluate(FOREIGN_PAGE % json.dumps(base)) or []:
        check(False, "paid again on a phone, the relay page on the provider's site: %s" % problem)
    browser.screenshot(os.path.join(shots, "%s-card-paid-twice.png" % prefix), whole=True)
    browser.click(".message-page a.button")
    said = browser.evaluate("[...document.querySelectorAll('p.notice')].map(p => p.textContent.trim())") or []
    # (The order held on this phone before is spoken of beside it.)
    check(browser.evaluate("location.pathname") == "/cart.php" and
          len([text for text in said if handed_at(text, "Authorize.Net", None, pattern)]) == 1,
          "paid again on a phone: the way back shows %s saying %r" % (browser.evaluate("location.pathname"), said))
    browser.screenshot(os.path.join(shots, "%s-card-paid-twice-cart.png" % prefix), whole=True)


# A page's heading, the checkout steps it marks and the menu item it marks.
STEP_SHOWN = """({heading: (document.querySelector('main h1') || {}).textContent,
                 marked: [...document.querySelectorAll('ol.steps li[aria-current]')].map(li => li.textContent.trim()),
                 menu: [...document.querySelectorAll('nav a[aria-current]')].map(a => a.textContent.trim())})"""


# ---- Servers ----------------------------------------------------------------------------

class PhpServer:
    def __init__(self, site, env):
        self.port = free_port()
        self.log = tempfile.TemporaryFile()
        # The server's session folder, where the card's relay leaves its
        # records too: one of this server's own, gone when it stops.
        self.sessions = tempfile.mkdtemp(prefix="vostrell-php-sessions-")
        # As on a host that shows errors in the page and names its PHP in
        # every answer: the engine must do neither.
        self.process = subprocess.Popen(["php", "-d", "display_errors=1", "-d", "error_reporting=-1", "-d", "expose_php=1",
                                         "-d", "session.save_path=" + self.sessions,
                                         "-S", "127.0.0.1:%d" % self.port, "-t", site],
                                        cwd=site, env=dict(os.environ, **env), stdout=self.log, stderr=self.log)
        self.base = "http://127.0.0.1:%d/" % self.port
        for _ in range(100):
            try:
                with socket.create_connection(("127.0.0.1", self.port), timeout=0.2):
                    return
            except OSError:
                time.sleep(0.05)
        raise RuntimeError("php -S did not start")

    def stop(self):
        self.process.send_signal(signal.SIGTERM)
        try:
            self.process.wait(timeout=10)
        except subprocess.TimeoutExpired:
            self.process.kill()
            self.process.wait()
        shutil.rmtree(self.sessions, ignore_errors=True)

    def kept_files(self):
        """Every file the server keeps in its session folder (sessions, the
        relay's records and what goes with them), as paths in it."""
        found = []
        for root, _, files in os.walk(self.sessions):
            found += [os.path.relpath(os.path.join(root, f), self.sessions) for f in files]
        return sorted(found)

    def relay_records(self):
        """The relay's records the server keeps."""
        return [f for f in self.kept_files() if re.search(r"/[0-9a-f]{64}$", f)]

    def missing(self):
        """The addresses the server answered with 404."""
        self.log.seek(0)
        return [l for l in self.log.read().decode("utf-8", "replace").splitlines() if "[404]" in l]

    def errors(self):
        self.log.seek(0)
        return [l for l in self.log.read().decode("utf-8", "replace").splitlines()
                if "PHP " in l and ("Warning" in l or "Fatal" in l or "Notice" in l or "Deprecated" in l)]


# ---- Chromium over its debugging pipe -----------------------------------------------------

class Chromium:
    """Headless Chromium driven through --remote-debugging-pipe (fd 3 in,
    fd 4 out), kept off the network but for the shop on 127.0.0.1."""

    def __init__(self, path, profile):
        to_child_r, self.to_child = os.pipe()
        self.from_child, from_child_w = os.pipe()

        def setup():
            # Through spare numbers first: a pipe end may itself be 3 or 4.
            reading, writing = os.dup(to_child_r), os.dup(from_child_w)
            os.dup2(reading, 3)
            os.dup2(writing, 4)
            os.set_inheritable(3, True)
            os.set_inheritable(4, True)

        self.process = subprocess.Popen(
            [path, "--headless", "--no-sandbox", "--disable-gpu", "--no-first-run", "--disable-background-networking",
             "--disable-component-update", "--disable-sync", "--disable-default-apps", "--disable-extensions",
             "--hide-scrollbars", "--host-resolver-rules=MAP * ~NOTFOUND, EXCLUDE 127.0.0.1", "--user-data-dir=" + profile,
             "--window-size=1280,900", "--remote-debugging-pipe", "about:blank"],
            close_fds=False, preexec_fn=setup, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        os.close(to_child_r)
        os.close(from_child_w)
        self.buffer = b""
        self.next_id = 0
        self.events = []
        targets = self.call("Target.getTargets")["targetInfos"]
        page = [t for t in targets if t["type"] == "page"][0]
        self.session = self.call("Target.attachToTarget", {"targetId": page["targetId"], "flatten": True})["sessionId"]
        self.call("Page.enable", session=True)

    def send(self, method, params, session):
        self.next_id += 1
        message = {"id": self.next_id, "method": method, "params": params or {}}
        if session:
            message["sessionId"] = self.session
        os.write(self.to_child, json.dumps(message).encode() + b"\0")
        return self.next_id

    def read(self, timeout=30):
        deadline = time.time() + timeout
        while b"\0" not in self.buffer:
            if time.time() > deadline:
                raise RuntimeError("no answer from chromium")
            ready, _, _ = select.select([self.from_child], [], [], max(0.0, deadline - time.time()))
            if not ready:
                continue
            chunk = os.read(self.from_child, 65536)
            if not chunk:
                raise RuntimeError("chromium closed its pipe")
            self.buffer += chunk
        message, _, self.buffer = self.buffer.partition(b"\0")
        return json.loads(message)

    def call(self, method, params=None, session=False):
        wanted = self.send(method, params, session)
        while True:
            message = self.read()
            if message.get("id") == wanted:
                if "error" in message:
                    raise RuntimeError("%s: %s" % (method, message["error"]))
                return message.get("result", {})
            self.events.append(message)

    def wait_event(self, method, timeout=30):
        deadline = time.time() + timeout
        while True:
            for i, event in enumerate(self.events):
                if event.get("method") == method:
                    del self.events[: i + 1]
                    return event
            self.events.append(self.read(max(0.1, deadline - time.time())))

    def wait_load(self):
        self.wait_event("Page.loadEventFired")

    def navigate(self, url):
        self.events = []
        self.call("Page.navigate", {"url": url}, session=True)
        self.wait_load()

    def evaluate(self, expression):
        result = self.call("Runtime.evaluate", {"expression": expression, "returnByValue": True}, session=True)
        return result.get("result", {}).get("value")

    def click(self, selector):
        self.events = []
        self.evaluate("document.querySelector(%s).click()" % json.dumps(selector))
        self.wait_load()

    def screenshot(self, path, whole=False):
        """The screen; with whole, the whole page however long."""
        params = {"format": "png", "captureBeyondViewport": whole}
        if whole:
            size = self.call("Page.getLayoutMetrics", session=True)["cssContentSize"]
            params["clip"] = {"x": 0, "y": 0, "width": size["width"], "height": size["height"], "scale": 1}
        data = self.call("Page.captureScreenshot", params, session=True)["data"]
        with open(path, "wb") as f:
            f.write(base64.b64decode(data))

    def close(self):
        try:
            self.send("Browser.close", {}, False)
            self.process.wait(timeout=10)
        except Exception:
            self.process.kill()
            self.process.wait()


# ---- The walks ---------------------------------------------------------------------------

def paypal_stub(standard=False):
    """The stand-in for PayPal, started, and the environment that points the
    shop at it (with standard, Website Payments Standard's form too)."""
    stub = ThreadingHTTPServer(("127.0.0.1", 0), PayPalStub)
    threading.Thread(target=stub.serve_forever, daemon=True).start()
    stub_base = "http://127.0.0.1:%d/" % stub.server_address[1]
    env = {"VOSTRELL_PAYPAL_NVP_URL": stub_base + "nvp", "VOSTRELL_PAYPAL_LOGIN_URL": stub_base + "login?token="}
    if standard:
        env["VOSTRELL_PAYPAL_STANDARD_URL"] = stub_base + "webscr"
    return stub, env


def walk(args):
    stub, env = paypal_stub()
    server = PhpServer(args.site, env)
    try:
        # A browser on a page of the stand-in asks it for its icon: that
        # must not lead to the shop (as the login page's answer does).
        try:
            with urllib.request.build_opener(NoRedirect).open(env["VOSTRELL_PAYPAL_NVP_URL"][:-3] + "favicon.ico",
                                                              timeout=30) as answer:
                status = answer.status
        except urllib.error.HTTPError as error:
            status = error.code
        check(status == 404, "the PayPal stand-in answers a request for its icon with %s" % status)
        shopper(server.base, args)
        made_up_relay_posts(server)
        republished(args)
        if args.chromium and os.path.exists(args.chromium):
            browser_walk(server.base, args)
        check(not server.errors(), "PHP reported: %s" % server.errors()[:5])
    finally:
        server.stop()
        stub.shutdown()


def shopper(base, args):
    c = Customer(base)
    # Browsing: every kind of page answers, with the shop's texts.
    for path, text in [("index.php", "Featured products"), ("category.php", "Garden Shop"),
                       ("viewcategory.php?groupID=0", "Tulip Bulbs"), ("viewitem.php?productID=0", "Tulip Bulbs"),
                       ("about.php", "About Us"), ("cart.php", "Your cart is empty.")]:
        status, page, _ = c.get(path)
        check(status == 200 and text in page, "%s: status %s, %r missing" % (path, status, text))
    status, page, _ = c.get("viewitem.php?productID=999")
    check(status == 404, "an unknown product answers %s" % status)
    # A number ends where the text ends: one with a line feed after it is
    # no number.
    for path, wanted in (("viewitem.php?productID=0%0A", 404), ("viewcategory.php?groupID=0%0A", 303)):
        status, _, _ = c.get(path, follow=False)
        check(status == wanted, "%s answers %s" % (path, status))
    # A price reads the same on a product card and in the cart: the
    # currency's code, a space, the amount ("USD 8.95", never "USD8.95").
    _, page, _ = c.get("viewcategory.php?groupID=0")
    card_prices = [html.unescape(p).replace("\xa0", " ") for p in re.findall(r"USD(?:&nbsp;|&#160;|\xa0| )?[0-9.,]+", page)]
    check(card_prices and all(p.startswith("USD ") for p in card_prices), "group page prices %r" % card_prices)
    # The pages link groups and products through the viewers.
    _, page, _ = c.get("index.php")
    check('href="viewitem.php?productID=' in page, "home page links no product viewer")
    check('href="product' not in page, "home page links a product file that does not exist")

    # The owner's HTML reads as the owner wrote it.
    _, page, _ = c.get("viewitem.php?productID=7")
    check(re.search(r"Don('|&#0?39;|&apos;)t leave it in the rain", page) and "C:\\garden\\tools." in page,
          "the rake's description is not shown as written: %r" % re.findall(r"Don.{0,40}", page))

    _, page, _ = c.get("viewitem.php?productID=0")
    token = token_of(page)
    check(token != "", "product form carries no token")
    check('action="controller.php"' in page and 'method="post"' in page, "product form does not post to the cart")

    # Without the session's token nothing changes; the answer is a page of
    # the shop that says so and leads back.
    status, page, _ = c.post("controller.php", {"action": "add", "product": "0", "quantity": "1"}, follow=False)
    check(status == 403, "add without token answers %s" % status)
    shop_page(page, "the expired form's page", "en", "This form has expired.")
    status, _, _ = c.post("controller.php", {"token": "0" * 32, "action": "add", "product": "0"}, follow=False)
    check(status == 403, "add with a wrong token answers %s" % status)
    _, page, headers = c.get("cart.php")
    check("Your cart is empty." in page, "the cart changed without a token")

    # Every answer carries the security headers: pages, error pages and
    # redirections alike.
    answers = [("cart.php", None), ("viewitem.php?productID=999", None),
               ("controller.php", {"action": "add", "product": "0"}), ("viewcategory.php", None),
               ("checkoutgc.php", None)]
    for path, data in answers:
        status, _, headers = c.request(path, data, follow=False)
        missing = missing_security_headers(headers)
        check(not missing, "%s (%s) lacks %s" % (path, status, ", ".join(missing)))

    # Add Tulip Bulbs (8.95, Plants), option "Red"; International: 8.25% tax.
    # Putting something into the cart brings a new session id; the form token
    # is the session's and stays.
    before = c.session_id()
    _, page, _ = c.post("controller.php", {"token": token, "action": "add", "product": "0", "option1": "1", "quantity": "1"})
    check("Colour: Red" in page, "the option chosen is not in the cart")
    check(marked_steps(page) == ["Cart"], "cart page: the steps marked are %r" % marked_steps(page))
    check(amount(page, "total") == "USD 14.64", "first total %r" % amount(page, "total"))
    check(c.session_id() not in (None, before), "the session id was not renewed when the cart was first filled")
    check(token_of(page) == token, "the form token changed with the session id")

    # A tampered price, amount or quantity changes nothing.
    c.post("controller.php", {"token": token, "action": "add", "product": "0", "option1": "1", "quantity": "50",
                              "price": "1", "amount": "0.01", "total": "0.01", "yourprice": "1"})
    _, page, _ = c.get("cart.php")
    check(amount(page, "total") == "USD 14.64", "tampered add changed the total to %r" % amount(page, "total"))
    c.post("controller.php", {"token": token, "action": "settings", "shipping": "99", "location": "Nowhere"})
    _, page, _ = c.get("cart.php")
    check(amount(page, "total") == "USD 14.64", "tampered settings changed the total to %r" % amount(page, "total"))
    # Fields sent as lists (name[]) change nothing, and no page tells of them.
    for path, fields in [("controller.php", {"token": token, "action[]": "add", "product": "0"}),
                         ("controller.php", {"token": token, "action": "update", "line[]": "0:1:0", "quantity": "3"}),
                         ("controller.php", {"token": token, "action": "settings", "location[]": "Europe",
                                             "shipping[]": "1"}),
                         ("checkoutpp.php", {"token[]": token, "step[]": "confirm"}),
                         ("authnetrelay.php", {"x_response_code[]": "1", "x_response_reason_text[]": "x"})]:
        _, page, _ = c.post(path, fields)
        check("Warning" not in page and "Array" not in page, "%s tells of a list field: %r" % (path, page[:200]))
    _, page, _ = c.get("checkoutpp.php?token[]=EC-1&PayerID[]=P")
    check("Warning" not in page, "the express return tells of a list field")
    _, page, _ = c.get("checkoutpps.php?paid[]=1")
    check("Warning" not in page, "the return from PayPal tells of a list field")
    _, page, _ = c.get("cart.php")
    check(amount(page, "total") == "USD 14.64", "list fields changed the total to %r" % amount(page, "total"))

    # Express shipping (15.00 fixed on top of the 4.95 base) to Europe:
    # Plants 7%, shipping 19%.
    _, page, _ = c.post("controller.php", {"token": token, "action": "settings", "shipping": "1", "location": "Europe"})
    check(amount(page, "shipping") == "USD 19.95", "express shipping %r" % amount(page, "shipping"))
    check(amount(page, "tax") == "USD 4.42", "Europe tax %r" % amount(page, "tax"))
    check(amount(page, "total") == "USD 33.32", "Europe total %r" % amount(page, "total"))

    # The rake's quantity lies between 2 and 4; a spade is Merchandise (19%).
    c.post("controller.php", {"token": token, "action": "add", "product": "7", "quantity": "10"})
    _, page, _ = c.get("cart.php")
    rake = re.search(r'data-product="7".*?</tr>', page, re.S)
    check(rake and 'value="4"' in rake.group(0), "the rake's quantity is not held at 4")
    line = re.search(r'name="line" value="(7:[^"]*)"', page)
    if check(line is not None, "no line of the rake"):
        _, page, _ = c.post("controller.php", {"token": token, "action": "update", "line": line.group(1), "quantity": "1"})
        rake = re.search(r'data-product="7".*?</tr>', page, re.S)
        check(rake and 'value="2"' in rake.group(0), "the rake's quantity is not raised to 2")
        # 2 x 18.50 = 37.00, 19%: 7.03; total 33.32 + 37.00 + 7.03
        check(amount(page, "total") == "USD 77.35", "total with two rakes %r" % amount(page, "total"))
        _, page, _ = c.post("controller.php", {"token": token, "action": "remove", "line": line.group(1)})
        check("data-product=\"7\"" not in page, "the rake was not removed")
        check(amount(page, "total") == "USD 33.32", "total after removing %r" % amount(page, "total"))

    # PayPal Website Payments Standard: the form PayPal expects, with the
    # shop's account and the cart's amounts; a new session id for paying.
    before = c.session_id()
    _, page, _ = c.post("checkoutpps.php", {"token": token})
    action, fields = form_fields(page, "paypal-form")
    # The review's form goes to the shop, which hands the order over: the
    # browser sends the same fields on to PayPal.
    check(action == "checkoutpps.php", "PayPal form goes to %r" % action)
    status, location, _ = hand_over(c, page, "paypal-form")
    check(status == 307 and location == "https://www.paypal.com/cgi-bin/webscr",
          "the hand-over to PayPal: %s %r" % (status, location))
    expected = {"cmd": "_cart", "upload": "1", "business": "owner@garden.example", "currency_code": "USD",
                "item_name_1": "Tulip Bulbs", "amount_1": "8.95", "quantity_1": "1", "on0_1": "Colour", "os0_1": "Red",
                "handling_cart": "19.95", "tax_cart": "4.42"}
    for key, value in expected.items():
        check(fields.get(key) == value, "PayPal field %s is %r, not %r" % (key, fields.get(key), value))
    check(c.session_id() not in (None, before), "the session id was not renewed at checkout")
    check(fields.get("rm") == "1" and fields.get("cancel_return") == base + "cart.php",
          "PayPal returns with %r, cancels to %r" % (fields.get("rm"), fields.get("cancel_return")))
    handoff_page(page, "PayPal page")
    check(token_of(c.get("cart.php")[1]) == token, "the form token changed at checkout")

    # Authorize.Net: the hosted form with the fingerprint of the amount.
    _, page, _ = c.post("checkoutans.php", {"token": token})
    handoff_page(page, "card page")
    action, fields = form_fields(page, "authnet-form")
    check(action == "checkoutans.php", "card form goes to %r" % action)
    status, location, _ = hand_over(c, page, "authnet-form")
    check(status == 307 and location == "https://test.authorize.net/gateway/transact.dll",
          "the hand-over to Authorize.Net: %s %r" % (status, location))
    check(fields.get("x_login") == "login77" and fields.get("x_amount") == "33.32", "card form fields %r" % fields)
    message = "^".join([fields.get("x_login", ""), fields.get("x_fp_sequence", ""), fields.get("x_fp_timestamp", ""),
                        fields.get("x_amount", ""), fields.get("x_currency_code", "")])
    key = args.secret[2] if len(args.secret) > 2 else ""
    check(fields.get("x_fp_hash") == hmac.new(key.encode(), message.encode(), hashlib.md5).hexdigest(),
          "the fingerprint does not prove the fields")
    check(fields.get("x_relay_url", "").endswith("/authnetrelay.php"), "relay address %r" % fields.get("x_relay_url"))
    status, page, _ = c.post("authnetrelay.php", {"x_response_code": "1", "x_trans_id": "1"})
    check(status == 200 and "Thank you" in page, "the relay page does not thank for a payment")
    check(marked_steps(page) == ["Done"], "card payment's end: the steps marked are %r" % marked_steps(page))
    status, page, _ = c.post("authnetrelay.php", {"x_response_code": "2", "x_response_reason_text": "<b>declined</b>"})
    check("&lt;b&gt;declined&lt;/b&gt;" in page and "<b>declined" not in page, "the relay page shows the reason unescaped")

    # Google Checkout: a clear page that the service is gone.
    _, page, _ = c.post("checkoutgc.php", {"token": token})
    check("no longer available" in page, "the Google Checkout page does not say the service is gone")

    # PayPal Express Checkout against the stand-in API.
    PayPalStub.calls.clear()
    status, _, headers = c.post("checkoutpp.php", {"token": token}, follow=False)
    location = headers.get("Location", "")
    check(status == 303 and location.endswith("login?token=EC-TEST123"), "express start: %s %s" % (status, location))
    start = PayPalStub.calls[0] if PayPalStub.calls else {}
    check(start.get("METHOD") == "SetExpressCheckout" and start.get("PAYMENTREQUEST_0_AMT") == "33.32"
          and start.get("PAYMENTREQUEST_0_CURRENCYCODE") == "USD" and start.get("PWD") == args.secret[0],
          "express start request %r" % {k: v for k, v in start.items() if k not in ("PWD", "SIGNATURE")})
    _, page, _ = c.get("checkoutpp.php?token=EC-TEST123&PayerID=PAYER1")
    check("Pay now" in page and amount(page, "total") == "USD 33.32", "express review page")
    # What the totals were computed for.
    choices = re.search(r'<p class="order-choices">(.*?)</p>', page, re.S)
    choices = [html.unescape(t).strip() for t in re.split(r"<br\s*/?>", choices.group(1))] if choices else []
    check(choices == ["Shipping method: Express", "Tax location: Europe"], "the express review names %r" % choices)
    express_review_page(page, "express review page")
    _, page, _ = c.post("checkoutpp.php", form_fields(page, "express-form")[1])
    check("Thank you" in page, "express payment not confirmed")
    check(marked_steps(page) == ["Done"], "express payment's end: the steps marked are %r" % marked_steps(page))
    done = PayPalStub.calls[-1] if PayPalStub.calls else {}
    check(done.get("METHOD") == "DoExpressCheckoutPayment" and done.get("PAYERID") == "PAYER1"
          and done.get("PAYMENTREQUEST_0_AMT") == "33.32", "express payment request")
    # The order's number is its invoice, the same when it is started and
    # when it is paid, so that PayPal can refuse to be paid for it twice.
    number = start.get("PAYMENTREQUEST_0_INVNUM", "")
    check(re.match(r"^[0-9A-Z]{1,127}$", number) and done.get("PAYMENTREQUEST_0_INVNUM") == number,
          "express invoice numbers %r, %r" % (number, done.get("PAYMENTREQUEST_0_INVNUM")))
    _, page, _ = c.get("cart.php")
    check("Your cart is empty." in page, "the cart was not emptied after paying")

    expired_forms(base)
    paypal_standard_return(base)
    paid_once(base)
    handed_over_once(base)
    order_field_changed(base)
    failed_payments_say_so(base)
    card_declined(base)
    card_declined_left_any_way(base)
    card_paid_left_any_way(base)
    card_duplicate(base)
    card_refused_after_paying(base)
    paid_order_asked_for_again(base)
    paid_twice(base)
    paid_again(base)
    express_refused(base)
    second_tab_reloaded(base)
    handed_cart_says_so(base)
    card_held_for_review(base)
    relayed_while_away(base)
    express_return_of_no_order(base)
    express_return_after_paying(base)
    relayed_then_second_tab(base)
    held_while_the_cart_holds_more(base)
    card_return_without_word(base)
    paid_twice_while_the_cart_holds_more(base)
    card_form_of_any_showing(base, args.secret[2] if len(args.secret) > 2 else "")
    kept_while_handed(base)
    line_items(base)
    choice_costs(base)
    quantities_said(base)
    stale_tab(base)

    # A cart changed after PayPal was shown its total is not charged. (Here
    # PayPal holds no address for the buyer: the review says so.)
    token = token_of(c.get("viewitem.php?productID=1")[1])
    _, page, _ = c.post("controller.php", {"token": token, "action": "add", "product": "1"})
    token = token_of(page)
    c.post("checkoutpp.php", {"token": token}, follow=False)
    PayPalStub.ship_to = {}
    _, page, _ = c.get("checkoutpp.php?token=EC-TEST123&PayerID=PAYER1")
    PayPalStub.ship_to = SHIP_TO
    check("PayPal gave no shipping address." in page and "<address" not in page and "Pay now" in page,
          "a review without an address: %r" % re.findall(r"<h2>.*?</p>", page, re.S)[:1])
    confirm = form_fields(page, "express-form")[1]
    c.post("controller.php", {"token": confirm.get("token"), "action": "add", "product": "3"})
    PayPalStub.calls.clear()
    _, page, _ = c.post("checkoutpp.php", confirm)
    check("Your cart changed" in page, "a changed cart is confirmed without a word")
    check(not any(call.get("METHOD") == "DoExpressCheckoutPayment" for call in PayPalStub.calls),
          "a changed cart was charged")

    # A session id planted in a customer's browser shows the planter
    # nothing: the customer's purchase renews it, also when the planter had
    # put something into that cart first.
    for filled in (False, True):
        planter = Customer(base)
        _, page, _ = planter.get("viewitem.php?productID=3")
        if filled:
            planter.post("controller.php", {"token": token_of(page), "action": "add", "product": "3"})
        planted = planter.session_id()
        customer = Customer(base)
        customer.adopt_cookies(planter)
        _, page, _ = customer.get("viewitem.php?productID=0")
        _, page, _ = customer.post("controller.php", {"token": token_of(page), "action": "add", "product": "0"})
        check("Tulip Bulbs" in page, "the customer's cart does not hold the bulbs (planter's cart filled: %s)" % filled)
        check(customer.session_id() not in (None, planted),
              "the planted session id stays in use (planter's cart filled: %s)" % filled)
        _, page, _ = planter.get("cart.php")
        check("Your cart is empty." in page and "Tulip Bulbs" not in page,
              "the planted session id shows the customer's cart (planter's cart filled: %s)" % filled)

    # Two product pages open in two tabs: the second still adds after the
    # first renewed the session id; a form of another session never does.
    tabs = Customer(base)
    _, first, _ = tabs.get("viewitem.php?productID=0")
    _, second, _ = tabs.get("viewitem.php?productID=2")
    ids = [tabs.session_id()]
    tabs.post("controller.php", {"token": token_of(first), "action": "add", "product": "0"})
    ids.append(tabs.session_id())
    status, page, _ = tabs.post("controller.php", {"token": token_of(second), "action": "add", "product": "2"})
    ids.append(tabs.session_id())
    check(status == 200 and 'data-product="0"' in page and 'data-product="2"' in page,
          "the second tab cannot add to the cart (%s)" % status)
    check(len(set(ids)) == 3, "the session id was not renewed at each add: %r" % ids)
    stranger = Customer(base)
    _, page, _ = stranger.get("viewitem.php?productID=3")
    status, _, _ = tabs.post("controller.php", {"token": token_of(page), "action": "add", "product": "3"}, follow=False)
    check(status == 403, "a form of another session changes the cart (%s)" % status)
    check('data-product="3"' not in tabs.get("cart.php")[1], "a form of another session added to the cart")

    # Every PHP file of the site that is not a page answers 404 with the
    # shop's headers and nothing of its content, asked for by its address.
    for path in ENGINE_FILES:
        engine_file_refused(c, path)
    unlisted = sorted(set(php_files_under(args.site, "tbdata")) - set(ENGINE_FILES))
    check(not unlisted, "engine files no test asks for: %s" % unlisted)

    # No secret in anything the server sent.
    for path, page, headers in c.pages:
        for secret in args.secret:
            check(secret not in page and secret not in headers, "%s shows a secret" % path)


def marked_steps(page):
    """The checkout steps a page marks as the one being done."""
    return re.findall(r'<li[^>]*aria-current="step"[^>]*>([^<]*)</li>', page)


def shop_page(page, where, lang, text):
    """A page of the shop: its language, a phone's viewport, the theme's
    style sheet and navigation, the text and a link back into the shop."""
    check(re.search(r'<html lang="%s"' % lang, page), "%s: no lang=\"%s\": %r" % (where, lang, page[:120]))
    check(re.search(r'<meta name="viewport" content="width=device-width, initial-scale=1"', page),
          "%s: no viewport" % where)
    check('href="tbdata/theme/theme.css"' in page and 'class="main-nav"' in page,
          "%s: not in the theme's style and frame" % where)
    check(text in page, "%s: %r missing" % (where, text))
    check(re.search(r'<main[^>]*>.*<a [^>]*href="index\.php"', page, re.S), "%s: no link back to the shop" % where)


def express_review_page(page, where):
    """Express Checkout's review: the step being done is "Review", the
    shipping address PayPal gave stands there (escaped), with the order, and
    a link leads back to the cart."""
    check(marked_steps(page) == ["Review"], "%s: the steps marked are %r" % (where, marked_steps(page)))
    address = re.search(r'<address[^>]*>(.*?)</address>', page, re.S)
    lines = [l.strip() for l in re.split(r"<br\s*/?>", address.group(1))] if address else []
    check(lines == SHIP_TO_LINES, "%s: the address reads %r" % (where, lines))
    check(0 <= page.find("<address") < page.find('class="cart-table"'), "%s: the address does not come first" % where)
    review_step(page, where)


def review_step(page, where):
    """Every review before a payment (PayPal Standard, card, Express) is one
    step for the customer: named "Review your order" in its heading and its
    title, with "Review" marked and a link back to the cart after the order."""
    title = re.search(r"<title>([^<]*)</title>", page)
    title = html.unescape(title.group(1)) if title else ""
    check(title == "Review your order \u2013 Garden Shop", "%s: the title is %r" % (where, title))
    headings = [html.unescape(re.sub(r"<[^>]*>", "", h)).strip() for h in re.findall(r"<h1[^>]*>(.*?)</h1>", page, re.S)]
    check(headings == ["Review your order"], "%s: the headings are %r" % (where, headings))
    check(marked_steps(page) == ["Review"], "%s: the steps marked are %r" % (where, marked_steps(page)))
    # One layout for every review: the menu marks the cart, the heading and
    # the steps stand above the box that holds the order.
    nav = re.search(r'<nav class="main-nav".*?</nav>', page, re.S)
    check(nav and re.search(r'<a href="cart\.php"[^>]*aria-current="page"', nav.group(0)),
          "%s: the menu does not mark the cart" % where)
    check(re.search(r'<main[^>]*>\s*<h1>[^<]*</h1>\s*<ol class="steps"[^>]*>.*?</ol>\s*<div class="cart-box">', page, re.S),
          "%s: the heading and the steps do not stand above the order's box" % where)
    back = re.search(r'<a [^>]*href="cart\.php"[^>]*>Back to the cart</a>', page)
    check(back and back.start() > page.find('class="cart-table"'), "%s: no way back to the cart after the order" % where)


def notices(page):
    """The sentences the page says in its notice boxes."""
    return [html.unescape(re.sub(r"<[^>]*>", "", n)).strip()
            for n in re.findall(r'<p class="notice"[^>]*>(.*?)</p>', page, re.S)]


def cart_lines(page):
    """The cart page's lines: product id => quantity (its field's value, or
    the fixed quantity shown)."""
    lines = {}
    for product, row in re.findall(r'<tr class="cart-line" data-product="(\d+)">(.*?)</tr>', page, re.S):
        quantity = re.search(r'name="quantity" value="(\d+)"|class="count">(\d+)<', row)
        lines[int(product)] = int(quantity.group(1) or quantity.group(2)) if quantity else None
    return lines


# What the shop says after a payment, of a page left from before it, and of
# a return it does not know (the provider's name in place of %s).
THANKS = "Your order was handed to %s. %s confirms the payment to you: its receipt is your record of this order."
HANDED_ALREADY = "This order was handed to %s already. Your cart shows what it holds now."
NOT_IN_THIS_CART = "This order is not in this cart. If you paid for it, the receipt from %s is your record of the payment."
CART_CHANGED = "Your cart changed. Please check out again."


# An order handed over before, met again (its provider and when); an order
# never handed over; a review's form changed on its way.
HANDED_AT = re.compile(r"This order was handed to (PayPal|Authorize\.Net) at (\d{4}-\d\d-\d\d \d\d:\d\d) UTC\. If you paid, "
                       r"the receipt from \1 is the record of your payment\. If you did not, you can check out your "
                       r"cart again as a new order\.$")
NEVER_HANDED = "This order was never handed to %s: nothing was paid for it. Your cart is as it was."
# The review of a new order of a cart handed over before.
HANDED_BEFORE = re.compile(r"Your cart was handed to (PayPal|Authorize\.Net) at (\d{4}-\d\d-\d\d \d\d:\d\d) UTC\. If you paid, "
                           r"the receipt from \1 is the record of your payment\. This is a new order: continue only if "
                           r"you did not pay\.$")
# A card form kept open longer than the provider takes its fingerprint.
RENEWED = "The payment form was open too long for the provider and was renewed. Please check your order and continue again."
# The card's provider holds a payment for review.
HELD = ("Authorize.Net received your card payment and holds it for review. Authorize.Net tells you when the review is "
        "done: please do not pay this order again.")


def handed_at(said, provider, times=None, pattern=HANDED_AT):
    """Whether a notice says that the cart went to provider (at one of
    times, when given)."""
    match = pattern.match(said)
    return bool(match and match.group(1) == provider and (times is None or match.group(2) in times))
NOT_AS_SENT = "This order could not be handed over as it was sent: its form was changed. Please check out again."
# A review never handed over, of a cart that another page handed over and
# that came back paid; a checkout of a cart a payment emptied.
# A review whose cart another page handed over (not back yet): this
# review's order never went.
REPLACED = re.compile(r"Your cart was handed to (PayPal|Authorize\.Net) at (\d{4}-\d\d-\d\d \d\d:\d\d) UTC from another page, "
                      r"so this page's order was not handed over\. If you paid, the receipt from \1 is the record of your "
                      r"payment\. If you did not, you can check out your cart again as a new order\.$")
OVERTAKEN = re.compile(r"Your cart was handed to (PayPal|Authorize\.Net) at (\d{4}-\d\d-\d\d \d\d:\d\d) UTC from another page, "
                       r"and you came back from paying\. This page's order was not handed over: your cart shows what it "
                       r"holds now\.$")
EMPTIED = re.compile(r"Your order was handed to (PayPal|Authorize\.Net) at (\d{4}-\d\d-\d\d \d\d:\d\d) UTC and you came "
                     r"back from paying: the shop thanked you for it and emptied your cart\. There is nothing left to "
                     r"check out\.$")


# PayPal Website Payments Standard sends the customer back whether or not a
# payment was made, and tells the shop nothing: its return and every page
# after it say what the shop knows, the hand-over and where the record of a
# payment is.
STANDARD_THANKS = re.compile(r"Your order was handed to (PayPal) at (\d{4}-\d\d-\d\d \d\d:\d\d) UTC\. If you paid, the "
                             r"receipt from \1 is the record of your payment\.$")
STANDARD_BACK = re.compile(r"Your order was handed to (PayPal) at (\d{4}-\d\d-\d\d \d\d:\d\d) UTC and you came back from "
                           r"\1: the order has left your cart\. If you paid, the receipt from \1 is the record of your "
                           r"payment\.$")
STANDARD_EMPTIED = re.compile(r"Your order was handed to (PayPal) at (\d{4}-\d\d-\d\d \d\d:\d\d) UTC and you came back "
                              r"from \1: the shop emptied your cart, and there is nothing left to check out\. If you "
                              r"paid, the receipt from \1 is the record of your payment\.$")
STANDARD_OVERTAKEN = re.compile(r"Your cart was handed to (PayPal) at (\d{4}-\d\d-\d\d \d\d:\d\d) UTC from another "
                                r"page, and you came back from \1\. If you paid, the receipt from \1 is the record of "
                                r"your payment\. This page's order was not handed over: your cart shows what it holds "
                                r"now\.$")
STANDARD_KEPT = "Your cart still holds what you added after you went to PayPal: it was not part of the order handed over."


def shown_elsewhere(page, base, where):
    """A page the provider shows on its own site: every address of it (style
    sheet, pictures, script, menu, buttons) absolute to the shop; only an
    address within the page stays as it is."""
    addresses = re.findall(r'\s(?:href|src|action|srcset|poster)="([^"]*)"', page)
    check('rel="stylesheet"' in page and len(addresses) > 5, "%s: addresses %r" % (where, addresses))
    wrong = [a for a in addresses if not a.startswith("#") and
             not all(part.strip().startswith(base) for part in html.unescape(a).split(","))]
    check(not wrong, "%s: addresses not absolute to the shop: %r" % (where, wrong))


def handed_over_once(base):
    """An order handed to PayPal Standard or the card's provider is handed
    over once. The same review form sent again (a double click, Back, a copy
    of the review in a second tab), the review shown again, and every other
    review of the cart made before the hand-over hand nothing over: the cart
    says when the order went to which provider, that the provider's receipt
    is the record of a payment, and still holds its lines. A new checkout
    before any hand-over is a new order, with a number of its own in the
    provider's invoice field (the same number on every showing of one
    review). A return thanks only
    for an order that was handed over: the address of a review never handed
    over claims nothing and empties nothing. A form whose amount was changed
    on its way is not handed over, and the shop says so. The review made
    before says that the cart went from another page, never that its own
    order went. Checked out again unchanged, the cart carries the number of
    the order handed over."""
    for provider, page_name, form, invoice, limit, amount_field in (
            ("PayPal", "checkoutpps.php", "paypal-form", "invoice", 127, "amount_1"),
            ("Authorize.Net", "checkoutans.php", "authnet-form", "x_invoice_num", 20, "x_amount")):
        c = Customer(base)
        token = token_of(c.get("viewitem.php?productID=0")[1])
        c.post("controller.php", {"token": token, "action": "add", "product": "0"})
        c.post("controller.php", {"token": token, "action": "add", "product": "6", "quantity": "2"})
        held = {0: 1, 6: 2}
        first = c.post(page_name, {"token": token})[1]
        key = form_fields(first, form)[1].get("order", "")
        again = c.get(page_name + "?order=" + key)[1]
        before = c.post(page_name, {"token": token})[1]
        earlier = form_fields(before, form)[1].get("order", "")
        numbers = [form_fields(p, form)[1].get(invoice, "") for p in (first, again, before)]
        check(re.match(r"^[0-9A-Z]{1,%d}$" % limit, numbers[0]) and numbers[1] == numbers[0] and
              re.match(r"^[0-9A-Z]{1,%d}$" % limit, numbers[2]) and numbers[2] != numbers[0],
              "%s: the orders' numbers are %r" % (provider, numbers))
        # The review's own key as a return address, before anything was
        # handed over: nothing was paid.
        status, page, _ = c.get(page_name + "?paid=" + key)
        check(status == 200 and notices(page) == [NEVER_HANDED % provider] and cart_lines(page) == held,
              "%s: the return of a review never handed over: %s %r %r" % (provider, status, notices(page), cart_lines(page)))
        claims_nothing(page, "%s: the return of a review never handed over" % provider)
        # The amount changed in the form on its way.
        action, pairs = form_pairs(first, form)
        changed = [(n, "0.01" if n == amount_field else v) for n, v in pairs]
        status, _, _ = c.post(action, changed, follow=False)
        check(status == 303 and notices(c.get("cart.php")[1]) == [NOT_AS_SENT],
              "%s: a changed amount: %s %r" % (provider, status, notices(c.get("cart.php")[1])))
        # Handed over, once.
        sent = time.strftime("%Y-%m-%d %H:%M", time.gmtime())
        status, _, _ = hand_over(c, first, form)
        times = (sent, time.strftime("%Y-%m-%d %H:%M", time.gmtime()))
        check(status == 307, "%s: the hand-over answers %s" % (provider, status))
        for where, step, pattern in (("the same form again", lambda: hand_over(c, first, form)[0], HANDED_AT),
                                     ("the same form a third time", lambda: hand_over(c, first, form)[0], HANDED_AT),
                                     ("its copy in a second tab", lambda: hand_over(c, again, form)[0], HANDED_AT),
                                     ("the review made before it", lambda: hand_over(c, before, form)[0], REPLACED),
                                     ("its review again (Back)",
                                      lambda: c.get(page_name + "?order=" + key, follow=False)[0], HANDED_AT)):
            status = step()
            page = c.get("cart.php")[1]
            said = notices(page)
            match = pattern.match(said[0]) if len(said) == 1 else None
            check(status == 303 and match and match.group(1) == provider and match.group(2) in times and
                  cart_lines(page) == held and 'action="%s"' % page_name in page,
                  "%s, %s: %s %r %r" % (provider, where, status, said, cart_lines(page)))
            claims_nothing(page, "%s, %s" % (provider, where))
        status, page, _ = c.get(page_name + "?paid=" + earlier)
        said = notices(page)
        check(said[:1] == [NEVER_HANDED % provider] and len(said) == 2 and handed_at(said[1], provider, times) and
              cart_lines(page) == held, "%s: the return of the review made before: %r" % (provider, said))
        # Checked out again with the cart as it went (the customer may have
        # paid and come back another way): a new review, which says so,
        # under the number of the order handed over, so that the provider
        # can refuse to be paid for it twice. A cart changed since is
        # another order with a number of its own; changed back, it is the
        # order handed over again.
        newer = c.post(page_name, {"token": token})[1]
        number = form_fields(newer, form)[1].get(invoice, "")
        said = notices(newer)
        check(number == numbers[0] and len(said) == 1 and handed_at(said[0], provider, times, HANDED_BEFORE),
              "%s: the unchanged cart checked out again is numbered %r (handed over: %r) and says %r" %
              (provider, number, numbers[0], said))
        c.post("controller.php", {"token": token, "action": "add", "product": "8"})
        changed = form_fields(c.post(page_name, {"token": token})[1], form)[1].get(invoice, "")
        line = re.search(r'name="line" value="(8:[^"]*)"', c.get("cart.php")[1])
        c.post("controller.php", {"token": token, "action": "remove", "line": line.group(1) if line else ""})
        again = form_fields(c.post(page_name, {"token": token})[1], form)[1].get(invoice, "")
        check(re.match(r"^[0-9A-Z]{1,%d}$" % limit, changed) and changed not in numbers and again == numbers[0],
              "%s: numbered %r with a line added, %r with it taken out again (handed over: %r)" %
              (provider, changed, again, numbers[0]))
        status, _, _ = hand_over(c, newer, form)
        check(status == 307, "%s: the new checkout of the unchanged cart is not handed over: %s" % (provider, status))
        # Paid, and back in the shop after another tab added a product: the
        # order's lines leave the cart, the product added stays and is named
        # (the card's provider thanked on its own site: no thanks again).
        c.post("controller.php", {"token": token, "action": "add", "product": "3"})
        if provider == "Authorize.Net":
            Customer(base).post("authnetrelay.php", dict(form_fields(newer, form)[1], x_response_code="1"))
        status, page, headers = c.get(page_name + "?paid=" + form_fields(newer, form)[1].get("order", ""), follow=False)
        if provider == "Authorize.Net":
            check(status == 303 and headers.get("Location") == "cart.php", "%s: back from paying: %s" % (provider, status))
            page = c.get("cart.php")[1]
        else:
            check(status == 200 and "Thank you for your order" in page, "%s: back from paying: %s" % (provider, status))
        check("Your cart still holds what you added after you went to %s" % provider in page and
              cart_lines(c.get("cart.php")[1]) == {3: 1},
              "%s: back from paying, the page says %r and the cart holds %r" %
              (provider, notices(page), cart_lines(c.get("cart.php")[1])))


def order_field_changed(base):
    """A review's form whose order field was changed on its way (a key of
    no order of this session, no key, not a key) hands nothing over, with
    any of the three ways to pay: the cart says that the form was changed,
    as of a changed amount, and holds what it held. The form as the shop
    made it still hands the order over."""
    for where, page_name, form in (("PayPal Standard", "checkoutpps.php", "paypal-form"),
                                   ("the card", "checkoutans.php", "authnet-form"),
                                   ("Express Checkout", "checkoutpp.php", "express-form")):
        c = Customer(base)
        token = token_of(c.get("viewitem.php?productID=3")[1])
        c.post("controller.php", {"token": token, "action": "add", "product": "3"})
        if page_name == "checkoutpp.php":
            c.post(page_name, {"token": token}, follow=False)
            review = c.get("checkoutpp.php?token=EC-TEST123&PayerID=PAYER1")[1]
        else:
            review = c.post(page_name, {"token": token})[1]
        action, pairs = form_pairs(review, form)
        if not check(action == page_name and "order" in dict(pairs), "%s: the review's form %r" % (where, pairs)):
            continue
        for edit, key in (("a key of no order", "0123456789abcdef" * 3), ("no key", ""), ("not a key", "x'<1>")):
            PayPalStub.calls.clear()
            status, _, headers = c.post(action, [(n, key if n == "order" else v) for n, v in pairs], follow=False)
            page = c.get("cart.php")[1]
            check(status == 303 and headers.get("Location") == "cart.php" and notices(page) == [NOT_AS_SENT] and
                  cart_lines(page) == {3: 1} and not any(call.get("METHOD") == "DoExpressCheckoutPayment"
                                                          for call in PayPalStub.calls),
                  "%s, %s in the order field: %s %r, the cart says %r" %
                  (where, edit, status, headers.get("Location"), notices(page)))
        if page_name == "checkoutpp.php":
            # Express Checkout's review posts back its session's token and
            # its step: its step changed, the form pays nothing, and the
            # cart says so (a token of no session is an expired form).
            PayPalStub.calls.clear()
            status, _, headers = c.post(action, [(n, "pay" if n == "step" else v) for n, v in pairs], follow=False)
            page = c.get("cart.php")[1]
            check(status == 303 and headers.get("Location") == "cart.php" and notices(page) == [NOT_AS_SENT] and
                  cart_lines(page) == {3: 1} and not any(call.get("METHOD") == "DoExpressCheckoutPayment"
                                                          for call in PayPalStub.calls),
                  "%s, another step: %s %r, the cart says %r" % (where, status, headers.get("Location"), notices(page)))
        if page_name != "checkoutpp.php":
            # The form as the shop made it, sent after its session ended
            # (no session, or the browser's new one): it expired.
            other = Customer(base)
            other.post("controller.php", {"token": token_of(other.get("viewitem.php?productID=2")[1]),
                                          "action": "add", "product": "2"})
            for session, customer in (("no session", Customer(base)), ("another session", other)):
                status, page, headers = customer.post(action, pairs, follow=False)
                check(status == 403 and not headers.get("Location"),
                      "%s, its form sent in %s: %s %r" % (where, session, status, headers.get("Location")))
                shop_page(page, "%s, its form sent in %s" % (where, session), "en", "This form has expired.")
        status, _, headers = c.post(action, pairs, follow=False)
        check(status == 307 or (status == 303 and "done=" in headers.get("Location", "")),
              "%s: the form as it was is not handed over after the changed ones: %s %r" %
              (where, status, headers.get("Location")))


def page_names(page):
    """A page's title (without the shop's name) and its headings."""
    title = re.search(r"<title>([^<]*)</title>", page)
    title = html.unescape(title.group(1)).split(" \u2013 ")[0] if title else None
    return title, [html.unescape(re.sub(r"<[^>]*>", "", h)).strip() for h in re.findall(r"<h1[^>]*>(.*?)</h1>", page, re.S)]


def failed_payments_say_so(base):
    """A payment that did not go through, and the checkout that no longer
    exists, are pages of their own: made from the cart's page, they are
    named (title and heading) for what happened, not for a cart they do not
    show; the way back to the cart stays."""
    c = Customer(base)
    token = token_of(c.get("viewitem.php?productID=3")[1])
    c.post("controller.php", {"token": token, "action": "add", "product": "3"})

    def refused_by_paypal():
        c.post("checkoutpp.php", {"token": token}, follow=False)
        review = c.get("checkoutpp.php?token=EC-TEST123&PayerID=PAYER1")[1]
        PayPalStub.refuse = ("DoExpressCheckoutPayment",)
        try:
            return c.post("checkoutpp.php", form_fields(review, "express-form")[1])
        finally:
            PayPalStub.refuse = ()

    declined = "Your card payment did not go through"
    for where, step, name, said in (
            ("a declined card", lambda: Customer(base).post("authnetrelay.php", {"x_response_code": "2"}), declined,
             "Authorize.Net took no payment. Please try again or choose another way to pay."),
            ("a card payment that failed", lambda: Customer(base).post("authnetrelay.php", {"x_response_code": "3"}),
             declined, "Authorize.Net took no payment. Please try again or choose another way to pay."),
            ("a payment PayPal refused", refused_by_paypal, "PayPal did not take the payment",
             "PayPal could not take the payment. Please try again or choose another way to pay."),
            ("Google Checkout", lambda: c.post("checkoutgc.php", {"token": token}),
             "Google Checkout is no longer available", None)):
        status, page, _ = step()
        title, headings = page_names(page)
        check(title == name and headings == [name] and "Your shopping cart" not in page and
              (said is None or notices(page)[:1] == [said]) and re.search(r'<a [^>]*href="[^"]*cart\.php"', page),
              "%s: %s, the page is named %r, headed %r and says %r" % (where, status, title, headings, notices(page)))
        # It shows no cart: neither the checkout's first step nor the
        # menu's cart is marked as the one shown.
        check(marked_steps(page) == [] and 'aria-current="page"' not in page,
              "%s: the page marks the steps %r and %r" % (where, marked_steps(page),
                                                          re.findall(r'<a [^>]*aria-current[^>]*>[^<]*', page)))
    check(cart_lines(c.get("cart.php")[1]) == {3: 1}, "the refused payments changed the cart")


def card_declined(base):
    """Authorize.Net refuses a card payment: its relay page says so (the
    reason as the provider gave it, cut at a character where it is long)
    and marks no step of the checkout nor the menu's cart, which it does not
    show; its way back to the cart tells the buyer's cart that nothing was
    paid. The cart says so once, with the reason, and no longer speaks of an
    order that may have been paid, and a new checkout of the same cart is a
    new order with a number of its own (the provider would refuse a payment
    asked for again under the refused one's number as a duplicate), handed
    over as any other."""
    c = Customer(base)
    token = token_of(c.get("viewitem.php?productID=3")[1])
    c.post("controller.php", {"token": token, "action": "add", "product": "3"})
    review = c.post("checkoutans.php", {"token": token})[1]
    status, _, pairs = hand_over(c, review, "authnet-form")
    fields = dict(pairs)
    # 299 letters and then two-byte characters: the 300th character
    # straddles the 300th byte.
    reason = "Declined: " + "x" * 289 + "\u00e9\u00e9\u00e9 and more."
    _, page, _ = Customer(base).post("authnetrelay.php", dict(fields, x_response_code="2", x_response_reason_text=reason))
    shown_elsewhere(page, base, "a declined card: the relay page")
    shown = [html.unescape(p) for p in re.findall(r"<p>([^<]*)</p>", page)]
    check(reason[:300] in shown and "\ufffd" not in html.unescape(page),
          "a declined card: the relay page gives the reason as %r" % [p for p in shown if p.startswith("Declined")])
    check(marked_steps(page) == [] and not re.search(r'<nav class="main-nav".*aria-current.*</nav>', page, re.S),
          "a declined card: the relay page marks the steps %r and the menu %r" %
          (marked_steps(page), re.findall(r'<a [^>]*aria-current[^>]*>', page)))
    back = re.search(r'<a [^>]*href="([^"]*)"[^>]*>Back to the cart</a>', page)
    back = html.unescape(back.group(1)) if back else ""
    check(status == 307 and back == base + "checkoutans.php?declined=" + fields.get("order", ""),
          "a declined card: the relay page leads back to %r" % back)
    if not back.startswith(base):
        return
    status, _, headers = c.get(back[len(base):], follow=False)
    page = c.get("cart.php")[1]
    check(status == 303 and headers.get("Location") == "cart.php" and notices(page) == [DECLINED_BECAUSE % reason[:300]] and
          cart_lines(page) == {3: 1}, "a declined card, back in the cart: %s %r %r" % (status, notices(page), cart_lines(page)))
    claims_nothing(page, "a declined card, back in the cart")
    check(notices(c.get("cart.php")[1]) == [], "a declined card: the cart says %r again" % notices(c.get("cart.php")[1]))
    again = c.post("checkoutans.php", {"token": token})[1]
    number = form_fields(again, "authnet-form")[1].get("x_invoice_num")
    check(not notices(again) and number and number != fields.get("x_invoice_num") and
          hand_over(c, again, "authnet-form")[0] == 307,
          "a declined card, checked out again: the review says %r, numbered %r (refused: %r)" %
          (notices(again), number, fields.get("x_invoice_num")))
    # Another buyer's key, or one never handed over, claims nothing.
    stranger = Customer(base)
    status, _, _ = stranger.get("checkoutans.php?declined=" + fields.get("order", ""), follow=False)
    check(status == 303 and notices(stranger.get("cart.php")[1]) == [],
          "another browser's way back from a declined card says %r" % notices(stranger.get("cart.php")[1]))


DECLINED = "Authorize.Net took no payment for this order: your cart is as it was."
DECLINED_BECAUSE = DECLINED + " Authorize.Net gave as the reason: %s"
# A payment refused as a second one of an invoice number paid before.
DUPLICATE = ("%s refused this payment as a duplicate of one made before under the same invoice number: this order may "
             "have been paid already. If you paid, the receipt from %s is the record of your payment: please look for it "
             "before you pay again.")
# The card's relay told the shop of a payment taken, or held for review.
PAID_RELAYED = re.compile(r"Authorize\.Net took the payment for your order handed over at (\d{4}-\d\d-\d\d \d\d:\d\d) UTC: "
                          r"the order has left your cart\.$")
HELD_RELAYED = re.compile(r"Authorize\.Net received the payment for your order handed over at (\d{4}-\d\d-\d\d \d\d:\d\d) UTC "
                          r"and holds it for review: the order has left your cart\. Please do not pay it again\.$")
# (The same, with the provider's name first, as handed_at reads it.)
HELD_RELAYED_AT = re.compile(r"(Authorize\.Net) received the payment for your order handed over at "
                             r"(\d{4}-\d\d-\d\d \d\d:\d\d) UTC and holds it for review: the order has left your cart\. "
                             r"Please do not pay it again\.$")
PAID_RELAYED_AT = re.compile(r"(Authorize\.Net) took the payment for your order handed over at "
                             r"(\d{4}-\d\d-\d\d \d\d:\d\d) UTC: the order has left your cart\.$")
KEPT = "Your cart still holds what you added after you went to %s: it was not part of this payment."
# (Of an order paid more than once.)
KEPT_APART = "Your cart still holds what you added after you went to %s: it was not part of these payments."
# An empty cart, emptied by a payment made from another page.
PAID_ELSEWHERE = re.compile(r"Your order was paid from another page: it was handed to (PayPal|Authorize\.Net) at "
                            r"(\d{4}-\d\d-\d\d \d\d:\d\d) UTC, and the shop emptied your cart after the payment\.$")


def said_as(said, expected):
    """Whether the notices said are those expected: each a text, or a
    pattern with the provider and the times its time is one of."""
    if len(said) != len(expected):
        return False
    for text, wanted in zip(said, expected):
        if isinstance(wanted, str):
            if text != wanted:
                return False
        elif not handed_at(text, wanted[1], wanted[2], wanted[0]):
            return False
    return True


def invoice_numbers(c, token):
    """The invoice numbers a new checkout of the cart carries with PayPal
    Standard, the card and Express Checkout, and what each review says."""
    found = {}
    for name, form, field in (("checkoutpps.php", "paypal-form", "invoice"),
                              ("checkoutans.php", "authnet-form", "x_invoice_num")):
        page = c.post(name, {"token": token})[1]
        found[name] = (form_fields(page, form)[1].get(field), notices(page))
    PayPalStub.calls.clear()
    c.post("checkoutpp.php", {"token": token}, follow=False)
    started = [call.get("PAYMENTREQUEST_0_INVNUM") for call in PayPalStub.calls if call.get("METHOD") == "SetExpressCheckout"]
    found["checkoutpp.php"] = (started[0] if len(started) == 1 else started, None)
    return found


def card_declined_left_any_way(base):
    """The relay tells the shop of a refused card payment without the
    buyer's session: the refusal holds however the buyer leaves the
    provider's page (its button, the menu's cart, the page closed). The cart
    says once that nothing was taken; the refused order's review shown or
    sent again says what became of it, and a new card checkout carries a
    number of its own. A refusal closes only the order it refused: when the
    cart went to PayPal before under the same number and did not come back,
    the cart and every new review still speak of that order, and a new
    PayPal checkout (Standard or Express) carries its number, so that PayPal
    can still refuse a second payment of it."""
    for before in ("", "PayPal"):
        for leave in ("its button", "the menu's cart", "the page closed"):
            where = "a declined card%s, left by %s" % (" after PayPal" if before else "", leave)
            c = Customer(base)
            token = token_of(c.get("viewitem.php?productID=3")[1])
            c.post("controller.php", {"token": token, "action": "add", "product": "3"})
            times = (minute_now(),)
            if before:
                hand_over(c, c.post("checkoutpps.php", {"token": token})[1], "paypal-form")
            review = c.post("checkoutans.php", {"token": token})[1]
            status, _, pairs = hand_over(c, review, "authnet-form")
            times += (minute_now(),)
            fields = dict(pairs)
            refused = fields.get("x_invoice_num", "")
            # While the PayPal order may have been paid, the cart speaks of it.
            spoken = [(HANDED_AT, "PayPal", times)] if before else []
            Customer(base).post("authnetrelay.php", dict(fields, x_response_code="2"))
            if leave == "its button":
                c.get("checkoutans.php?declined=" + fields.get("order", ""), follow=False)
            if leave != "the page closed":
                said = notices(c.get("cart.php")[1])
                check(status == 307 and said_as(said, [DECLINED] + spoken), "%s: the cart says %r" % (where, said))
                page = c.get("cart.php")[1]
                check(said_as(notices(page), spoken) and cart_lines(page) == {3: 1},
                      "%s: the cart then says %r and holds %r" % (where, notices(page), cart_lines(page)))
                # The refused order's review shown again, and its form
                # sent again: nothing may have been paid.
                for again, step in (("its review shown again", lambda: c.get("checkoutans.php?order=" + fields.get("order", ""),
                                                                               follow=False)[0]),
                                    ("its form sent again", lambda: hand_over(c, review, "authnet-form")[0])):
                    status = step()
                    said = notices(c.get("cart.php")[1])
                    check(status == 303 and said_as(said, [DECLINED] + spoken), "%s, %s: %s %r" % (where, again, status, said))
            numbers = invoice_numbers(c, token)
            card, said = numbers["checkoutans.php"]
            said = [n for n in said if n != DECLINED]
            check(refused and card and card != refused and
                  said_as(said, [(HANDED_BEFORE, "PayPal", times)] if before else []),
                  "%s: checked out by card again, numbered %r (refused: %r), the review says %r" % (where, card, refused, said))
            for name in ("checkoutpps.php", "checkoutpp.php"):
                number = numbers[name][0]
                check(number and (number == refused) == bool(before),
                      "%s: %s then asks for invoice %r (refused by the card: %r)" % (where, name, number, refused))


def card_paid_left_any_way(base):
    """What the card's relay says of a payment taken, or held for review, is
    the order's state however the customer leaves the provider's page: with
    the page closed, the shop's next page finds the order paid and its lines
    out of the cart (what was added since stays, and is named), and the cart
    says so once (held for review, at every showing); the cart it emptied
    says later why it is empty. The same product bought again is a new
    order with a number of its own, and the relay page's button taken at
    last says that the order was paid (or is held for review)."""
    for code, paid_said in (("1", PAID_RELAYED), ("4", HELD_RELAYED)):
        for added in (False, True):
            where = "a card payment %s, the page closed%s" % ("taken" if code == "1" else "held for review",
                                                             ", a product added since" if added else "")
            c = Customer(base)
            token = token_of(c.get("viewitem.php?productID=3")[1])
            c.post("controller.php", {"token": token, "action": "add", "product": "3"})
            review = c.post("checkoutans.php", {"token": token})[1]
            sent = minute_now()
            status, _, pairs = hand_over(c, review, "authnet-form")
            times = (sent, minute_now())
            fields = dict(pairs)
            if added:
                c.post("controller.php", {"token": token, "action": "add", "product": "6"})
            Customer(base).post("authnetrelay.php", dict(fields, x_response_code=code))
            page = c.get("cart.php")[1]
            said = notices(page)
            match = paid_said.match(said[0]) if said else None
            check(status == 307 and match and match.group(1) in times and said[1:] == ([KEPT % "Authorize.Net"] if added else [])
                  and cart_lines(page) == ({6: 1} if added else {}),
                  "%s: the cart says %r and holds %r" % (where, said, cart_lines(page)))
            page = c.get("cart.php")[1]
            said = notices(page)
            later = HELD_RELAYED_AT if code == "4" else PAID_ELSEWHERE
            check(said == [] if added and code == "1" else
                  (len(said) == 1 and handed_at(said[0], "Authorize.Net", times, later)),
                  "%s: the cart then says %r" % (where, said))
            c.post("controller.php", {"token": token, "action": "add", "product": "3"})
            newer = c.post("checkoutans.php", {"token": token})[1]
            number = form_fields(newer, "authnet-form")[1].get("x_invoice_num")
            check(number and number != fields.get("x_invoice_num") and notices(newer) == [],
                  "%s: bought again, numbered %r (paid: %r), the review says %r" %
                  (where, number, fields.get("x_invoice_num"), notices(newer)))
            status, _, headers = c.get("checkoutans.php?paid=" + fields.get("order", ""), follow=False)
            said = notices(c.get("cart.php")[1])
            check(status == 303 and len(said) == 1 and
                  handed_at(said[0], "Authorize.Net", times, PAID_RELAYED_AT if code == "1" else HELD_RELAYED_AT),
                  "%s: the relay page's button taken at last: %s %r" % (where, status, said))


def paid_order_asked_for_again(base):
    """An order the shop knows was paid, asked for again, says that it was
    paid (to whom and when), in one box: the card's review after a paid
    relay page (Back to it, reloaded, its form sent again), the relay page's
    button after the cart was shown in another tab, and Express Checkout's
    Pay now of the same review in a second tab after the first paid."""
    for step in ("Back to the review", "its form sent again", "the button after the cart in another tab",
                 "the button, then Back twice to the review"):
        where = "a paid card relay page, then %s" % step
        c = Customer(base)
        token = token_of(c.get("viewitem.php?productID=3")[1])
        c.post("controller.php", {"token": token, "action": "add", "product": "3"})
        review = c.post("checkoutans.php", {"token": token})[1]
        sent = minute_now()
        _, _, pairs = hand_over(c, review, "authnet-form")
        times = (sent, minute_now())
        fields = dict(pairs)
        Customer(base).post("authnetrelay.php", dict(fields, x_response_code="1"))
        review_again = "checkoutans.php?order=" + fields.get("order", "")
        button = "checkoutans.php?paid=" + fields.get("order", "")
        if step == "Back to the review":
            page = c.get(review_again)[1]
        elif step == "its form sent again":
            hand_over(c, review, "authnet-form")
            page = c.get("cart.php")[1]
        elif step == "the button after the cart in another tab":
            c.get("cart.php")
            page = c.get(button)[1]
        else:
            c.get(button)
            page = c.get(review_again)[1]
        said = notices(page)
        check("Your cart is empty." in page and len(said) == 1 and
              handed_at(said[0], "Authorize.Net", times, PAID_RELAYED_AT), "%s: %r" % (where, said))
    c = Customer(base)
    token = token_of(c.get("viewitem.php?productID=3")[1])
    c.post("controller.php", {"token": token, "action": "add", "product": "3"})
    c.post("checkoutpp.php", {"token": token}, follow=False)
    review = c.get("checkoutpp.php?token=EC-TEST123&PayerID=PAYER1")[1]
    same = c.get("checkoutpp.php?token=EC-TEST123&PayerID=PAYER1")[1]
    sent = minute_now()
    c.post("checkoutpp.php", form_fields(review, "express-form")[1])
    times = (sent, minute_now())
    PayPalStub.calls.clear()
    page = c.post("checkoutpp.php", form_fields(same, "express-form")[1])[1]
    said = notices(page)
    check("Your cart is empty." in page and len(said) == 1 and handed_at(said[0], "PayPal", times, PAID_BACK) and
          not any(call.get("METHOD") == "DoExpressCheckoutPayment" for call in PayPalStub.calls),
          "express, Pay now of the same review in a second tab after the first paid: %r" % said)


# One cart paid twice: the card's payment taken (or held for review) after
# PayPal took one for the same cart.
PAID_TWICE = re.compile(r"(Authorize\.Net) took the payment for your order handed over at (\d{4}-\d\d-\d\d \d\d:\d\d) UTC, "
                        r"and (PayPal) took a payment for the same cart handed over at (\d{4}-\d\d-\d\d \d\d:\d\d) UTC: "
                        r"this cart was paid twice\. Please ask the shop to pay one of them back\.$")
HELD_TWICE = re.compile(r"(Authorize\.Net) received the payment for your order handed over at (\d{4}-\d\d-\d\d \d\d:\d\d) "
                        r"UTC and holds it for review, and (PayPal) took a payment for the same cart handed over at "
                        r"(\d{4}-\d\d-\d\d \d\d:\d\d) UTC: this cart was paid twice\. Please ask the shop to pay one "
                        r"of them back\.$")
# A card order paid twice (another card), of a cart PayPal was paid for too
# with Express Checkout (which the shop knows), or handed to PayPal Standard
# (which the customer came back from: paid or not, the shop cannot know).
PAID_THRICE = re.compile(r"Authorize\.Net received 2 payments for your order handed over at (\d{4}-\d\d-\d\d \d\d:\d\d) "
                         r"UTC, and PayPal took a payment for the same cart handed over at (\d{4}-\d\d-\d\d \d\d:\d\d) "
                         r"UTC: this cart was paid 3 times\. Please ask the shop to pay back all but one of the "
                         r"payments\.$")
PAID_MAYBE_THRICE = re.compile(r"Authorize\.Net received 2 payments for your order handed over at "
                               r"(\d{4}-\d\d-\d\d \d\d:\d\d) UTC, and the same cart was handed to PayPal at "
                               r"(\d{4}-\d\d-\d\d \d\d:\d\d) UTC as another order: this cart was paid more than "
                               r"once\. Please ask the shop to pay back all but one of the payments\.$")
# The same after PayPal Website Payments Standard, which never tells the
# shop whether the customer paid.
PAID_MAYBE_TWICE = re.compile(r"(Authorize\.Net) took the payment for your order handed over at (\d{4}-\d\d-\d\d \d\d:\d\d) "
                              r"UTC; the same cart was also handed to (PayPal) at (\d{4}-\d\d-\d\d \d\d:\d\d) UTC, and you "
                              r"came back from there: if you paid there too, this cart was paid twice\. Please ask the "
                              r"shop to pay one of them back\.$")
HELD_MAYBE_TWICE = re.compile(r"(Authorize\.Net) received the payment for your order handed over at "
                              r"(\d{4}-\d\d-\d\d \d\d:\d\d) UTC and holds it for review; the same cart was also handed "
                              r"to (PayPal) at (\d{4}-\d\d-\d\d \d\d:\d\d) UTC, and you came back from there: if you "
                              r"paid there too, this cart was paid twice\. Please ask the shop to pay one of them back\.$")


def paid_twice(base):
    """A cart handed to Authorize.Net, then paid with Express Checkout from
    another tab (the cart offered to check it out again as a new order),
    then the card's relay says that Authorize.Net took (or holds) its
    payment too: the cart names both payments, so that the customer can ask
    the shop for one back; held for review, at every showing. The same
    when the customer takes the relay page's way back. After PayPal
    Website Payments Standard instead, which never tells the shop of a
    payment, the cart says that it was paid twice if the customer paid
    PayPal too."""
    for via, code, pattern in (("Express", "1", PAID_TWICE), ("Express", "4", HELD_TWICE),
                               ("Standard", "1", PAID_MAYBE_TWICE), ("Standard", "4", HELD_MAYBE_TWICE)):
        for way in ("the page closed", "the relay page's way back"):
            where = "card code %s after %s paid the cart, %s" % (code, via, way)
            c = Customer(base)
            token = token_of(c.get("viewitem.php?productID=3")[1])
            c.post("controller.php", {"token": token, "action": "add", "product": "3"})
            review = c.post("checkoutans.php", {"token": token})[1]
            sent = minute_now()
            _, _, pairs = hand_over(c, review, "authnet-form")
            card_times = (sent, minute_now())
            fields = dict(pairs)
            sent = minute_now()
            if via == "Express":
                c.post("checkoutpp.php", {"token": token}, follow=False)
                express = c.get("checkoutpp.php?token=EC-TEST123&PayerID=PAYER1")[1]
                thanks = c.post("checkoutpp.php", form_fields(express, "express-form")[1])[1]
            else:
                path = standard_checkout(c, 3)[1]
                thanks = c.get(path)[1] if path else ""
            express_times = (sent, minute_now())
            check("Thank you" in thanks, "%s: %s did not pay" % (where, via))
            Customer(base).post("authnetrelay.php", dict(fields, x_response_code=code))
            pages = [c.get("checkoutans.php?paid=" + fields.get("order", ""))[1]] if way != "the page closed" else []
            pages += [c.get("cart.php")[1] for _ in range(2 if code == "4" else 1 - len(pages))]
            for n, page in enumerate(pages):
                said = notices(page)
                match = pattern.match(said[0]) if len(said) == 1 else None
                check(match and match.group(2) in card_times and match.group(4) in express_times,
                      "%s: the cart shown %d says %r" % (where, n + 1, said))
            if code == "4":
                # Another card paid the card's order too: three payments
                # (or two and the one PayPal Standard never tells of).
                Customer(base).post("authnetrelay.php", dict(fields, x_response_code="1", x_trans_id="5000444"))
                said = notices(c.get("cart.php")[1])
                thrice = PAID_THRICE if via == "Express" else PAID_MAYBE_THRICE
                match = thrice.match(said[0]) if len(said) == 1 else None
                check(match and match.group(1) in card_times and match.group(2) in express_times,
                      "%s, then another card: the cart says %r" % (where, said))


# One card order paid again: the customer went Back to Authorize.Net's form
# after its relay page and paid with another card. The relay speaks only of
# the customer's own submissions, so each payment it tells of after the
# first is another payment of the order (never the end of a review).
TIME = r"(\d{4}-\d\d-\d\d \d\d:\d\d) UTC"
PAID_AGAIN = {
    ("paid", "paid"): (
        "This cart was paid twice",
        "Authorize.Net took two payments for this order: this cart was paid twice. Please ask the shop to pay one of "
        "them back.",
        re.compile(r"(Authorize\.Net) took two payments for your order handed over at " + TIME + r": this cart was paid "
                   r"twice\. Please ask the shop to pay one of them back\.$")),
    ("held", "paid"): (
        "This cart was paid twice",
        "Authorize.Net took a payment for this order and holds another one for review: this cart was paid twice. Please "
        "ask the shop to pay one of them back.",
        re.compile(r"(Authorize\.Net) took a payment for your order handed over at " + TIME + r" and holds another one "
                   r"for review: this cart was paid twice\. Please ask the shop to pay one of them back\.$")),
    ("held", "held"): (
        "This cart was paid twice",
        "Authorize.Net received two payments for this order and holds both for review: this cart was paid twice. Please "
        "ask the shop to pay one of them back.",
        re.compile(r"(Authorize\.Net) received two payments for your order handed over at " + TIME + r" and holds both "
                   r"for review: this cart was paid twice\. Please ask the shop to pay one of them back\.$")),
    ("held", "paid", "paid"): (
        "This cart was paid 3 times",
        "Authorize.Net received 3 payments for this order: this cart was paid 3 times. Please ask the shop to pay back "
        "all but one of them.",
        re.compile(r"(Authorize\.Net) received 3 payments for your order handed over at " + TIME + r": this cart was "
                   r"paid 3 times\. Please ask the shop to pay back all but one of them\.$")),
}
NOT_HANDED_OVER = " This page's order was not handed over: your cart shows what it holds now."
RELAY_CODES = {"paid": "1", "held": "4"}


def paid_again(base):
    """A card order paid, or held for review, then paid again from the
    provider's form (Back, another card): the relay page of the second
    payment names both and asks the customer to have one paid back, and so
    does every later showing: the relay page's way back, the cart each time
    it is shown, the order's review asked for again, another tab's review,
    a cart page left open from before. The same for two holds, a hold after
    a payment, two approvals and a third payment, whether or not the cart
    was shown between, with Authorize.Net's transaction number or, as in
    its test mode, without one (then the posts differ in the card). The
    same relay post sent twice (a reload) is one payment; a card refused
    after two payments still names both."""
    rows = (
        # (the payments, in order; the cart shown between; how each post
        # tells itself apart: by transaction number, or by the card)
        (("held", "paid"), False, "number"),
        (("held", "paid"), True, "number"),
        (("held", "held"), True, "card"),
        (("paid", "held"), True, "number"),
        (("paid", "paid"), False, "card"),
        (("held", "paid", "paid"), True, "number"),
    )
    for words, between, told_by in rows:
        where = "%s (cart %sshown between, told by the %s)" % (" then ".join(words), "" if between else "not ",
                                                              told_by)
        c = Customer(base)
        token = token_of(c.get("viewitem.php?productID=3")[1])
        c.post("controller.php", {"token": token, "action": "add", "product": "3"})
        left_open = c.get("cart.php")[1]
        review = c.post("checkoutans.php", {"token": token})[1]
        other_tab = c.post("checkoutans.php", {"token": token})[1]
        sent = minute_now()
        status, _, pairs = hand_over(c, review, "authnet-form")
        times = (sent, minute_now())
        fields = dict(pairs)
        heading, relay_text, pattern = PAID_AGAIN[tuple(sorted(words))] if len(words) == 2 \
            else PAID_AGAIN[words]
        page = ""
        for n, word in enumerate(words):
            post = dict(fields, x_response_code=RELAY_CODES[word])
            if told_by == "number":
                post["x_trans_id"] = str(2000111 + n)
            else:
                post.update(x_trans_id="0", x_account_number="XXXX%04d" % (1111 * (n + 1)))
            page = Customer(base).post("authnetrelay.php", post)[1]
            if n == 0 and between:
                said = notices(c.get("cart.php")[1])
                check(len(said) == 1 and "twice" not in said[0], "%s: the cart after the first payment says %r" % (where, said))
        title, headings = page_names(page)
        check(status == 307 and title == heading and headings == [heading] and first_paragraph(page) == relay_text and
              "Thank you" not in page and "try again" not in page,
              "%s: the relay page is named %r, headed %r and says %r" % (where, title, headings, first_paragraph(page)))
        shown_elsewhere(page, base, "%s: the relay page" % where)
        back = re.search(r'<a [^>]*href="([^"]*)"[^>]*>Back to the shop</a>', page)
        back = html.unescape(back.group(1)) if back else ""
        check(back == base + "checkoutans.php?paid=" + fields.get("order", ""), "%s: the relay page leads to %r" % (where, back))
        # Another card refused now: the page still names every payment.
        refused = Customer(base).post("authnetrelay.php", dict(fields, x_response_code="2", x_trans_id="2000999"))[1]
        check(page_names(refused)[1] == [heading] and notices(refused) == ["Authorize.Net refused this card. " + relay_text],
              "%s, then a card refused: the page is headed %r and says %r" % (where, page_names(refused)[1], notices(refused)))
        showings = (("the relay page's way back", lambda: c.get(back[len(base):])[1] if back.startswith(base) else ""),
                    ("the cart", lambda: c.get("cart.php")[1]),
                    ("the cart again", lambda: c.get("cart.php")[1]),
                    ("the order's review asked for again", lambda: c.get("checkoutans.php?order=" + fields.get("order", ""))[1]),
                    ("another tab's review handed over", lambda: c.get("cart.php")[1] if hand_over(c, other_tab, "authnet-form")[0] == 303 else ""),
                    ("a cart left open checked out", lambda: c.post("checkoutans.php", {"token": token_of(left_open)})[1]))
        for showing, show in showings:
            page = show()
            said = notices(page)
            wanted = re.compile(pattern.pattern[:-1] + re.escape(NOT_HANDED_OVER) + "$") if showing.startswith("another tab") \
                else pattern
            check("Your cart is empty." in page and len(said) == 1 and handed_at(said[0], "Authorize.Net", times, wanted),
                  "%s, %s: %r" % (where, showing, said))
    # The same post sent twice (a reload of the provider's page) is one
    # payment: told as one at the relay page and on the cart.
    for word, page_heading, first in (("paid", "Thank you for your order", THANKS % ("Authorize.Net", "Authorize.Net")),
                                      ("held", "Your payment is held for review", HELD)):
        for told_by in ("number", "card"):
            where = "one %s post sent twice (told by the %s)" % (word, told_by)
            c = Customer(base)
            token = token_of(c.get("viewitem.php?productID=3")[1])
            c.post("controller.php", {"token": token, "action": "add", "product": "3"})
            sent = minute_now()
            _, _, pairs = hand_over(c, c.post("checkoutans.php", {"token": token})[1], "authnet-form")
            times = (sent, minute_now())
            post = dict(pairs, x_response_code=RELAY_CODES[word],
                        **({"x_trans_id": "3000222"} if told_by == "number" else {"x_trans_id": "0", "x_account_number": "XXXX1111"}))
            pages = [Customer(base).post("authnetrelay.php", post)[1] for _ in range(2)]
            check([page_names(p)[0] for p in pages] == [page_heading] * 2 and
                  [first_paragraph(p) for p in pages] == [first] * 2,
                  "%s: the relay pages are named %r and say %r" % (where, [page_names(p)[0] for p in pages],
                                                                   [first_paragraph(p) for p in pages]))
            said = notices(c.get("cart.php")[1])
            check(len(said) == 1 and handed_at(said[0], "Authorize.Net", times,
                                               PAID_RELAYED_AT if word == "paid" else HELD_RELAYED_AT),
                  "%s: the cart says %r" % (where, said))


# A card refused on a second try for an order whose payment Authorize.Net
# took, or holds for review, already.
REFUSED_AFTER_PAID = ("Authorize.Net refused this card, but it took the payment for this order before: the order is "
                      "paid. Please do not pay it again.")
REFUSED_AFTER_HELD = ("Authorize.Net refused this card, but it holds a payment for this order, received before, for "
                      "review. Please do not pay it again.")


def card_refused_after_paying(base):
    """The relay's word that a payment was taken (or held for review), then
    a refusal for the same order (the customer went Back to the provider's
    card form and tried another card), before or after the cart learnt of
    the payment: the second relay page says that this try was refused but
    the order is paid (or held), and not to pay again; it never offers to
    try again. Its way back and the cart still speak of the payment."""
    for first, told, pattern in (("1", REFUSED_AFTER_PAID, PAID_RELAYED_AT), ("4", REFUSED_AFTER_HELD, HELD_RELAYED_AT)):
        for second, reason_code in (("2", "2"), ("3", "11")):
            for cart_seen in (False, True):
                where = "relay code %s, the cart %sshown, then code %s" % (first, "" if cart_seen else "not ", second)
                c = Customer(base)
                token = token_of(c.get("viewitem.php?productID=3")[1])
                c.post("controller.php", {"token": token, "action": "add", "product": "3"})
                review = c.post("checkoutans.php", {"token": token})[1]
                sent = minute_now()
                _, _, pairs = hand_over(c, review, "authnet-form")
                times = (sent, minute_now())
                fields = dict(pairs)
                Customer(base).post("authnetrelay.php", dict(fields, x_response_code=first))
                if cart_seen:
                    c.get("cart.php")
                _, page, _ = Customer(base).post("authnetrelay.php", dict(
                    fields, x_response_code=second, x_response_reason_code=reason_code,
                    x_response_reason_text="This card was declined."))
                said = notices(page)
                back = re.search(r'<a [^>]*href="([^"]*)"[^>]*class="button"[^>]*>|<a [^>]*class="button"[^>]*href="([^"]*)"',
                                 page)
                back = html.unescape(back.group(1) or back.group(2)) if back else ""
                check(said == [told] and "try again" not in page and "may have been paid" not in page and
                      back == base + "checkoutans.php?paid=" + fields.get("order", ""),
                      "%s: the relay page says %r, %r, back to %r" % (where, page_names(page)[1], said, back))
                if back.startswith(base):
                    c.get(back[len(base):])
                page = c.get("cart.php")[1]
                said = notices(page)
                check("Your cart is empty." in page and not [text for text in said if "took no payment" in text] and
                      (first == "1" or len(said) == 1 and handed_at(said[0], "Authorize.Net", times, pattern)),
                      "%s: then the cart says %r" % (where, said))


def card_duplicate(base):
    """A card payment refused as a duplicate (response 3, reason 11) took
    nothing now, but tells that an earlier payment of its invoice number may
    have been made: the relay page, headed for that, says so instead of
    inviting another try, and however the customer leaves it the cart says
    so and keeps speaking of the earlier order handed over under that
    number, whose number every provider's new checkout of the cart
    carries."""
    for leave in ("its button", "the page closed"):
        where = "a card refused as a duplicate, left by %s" % leave
        c = Customer(base)
        token = token_of(c.get("viewitem.php?productID=3")[1])
        c.post("controller.php", {"token": token, "action": "add", "product": "3"})
        sent = minute_now()
        status, _, pairs = hand_over(c, c.post("checkoutans.php", {"token": token})[1], "authnet-form")
        times = (sent, minute_now())
        number = dict(pairs).get("x_invoice_num")
        # Paid, but back in the shop another way (the relay's word lost on
        # its way): checked out by card again, under the same number.
        second = c.post("checkoutans.php", {"token": token})[1]
        status2, _, pairs = hand_over(c, second, "authnet-form")
        fields = dict(pairs)
        check(status == 307 and status2 == 307 and number and fields.get("x_invoice_num") == number,
              "%s: the second card checkout is numbered %r (the first: %r)" % (where, fields.get("x_invoice_num"), number))
        _, page, _ = Customer(base).post("authnetrelay.php", dict(fields, x_response_code="3", x_response_reason_code="11",
                                                                  x_response_reason_text="A duplicate transaction has been submitted."))
        title, headings = page_names(page)
        check(title == "This order may have been paid already" and headings == [title] and
              notices(page) == [DUPLICATE % ("Authorize.Net", "Authorize.Net")] and "took no payment" not in page and
              "try again" not in page and marked_steps(page) == [],
              "%s: the relay page is named %r, headed %r and says %r" % (where, title, headings, notices(page)))
        shown_elsewhere(page, base, "%s: the relay page" % where)
        back = re.search(r'<a [^>]*href="([^"]*)"[^>]*>Back to the cart</a>', page)
        back = html.unescape(back.group(1)) if back else ""
        check(back == base + "checkoutans.php?duplicate=" + fields.get("order", ""), "%s: the page leads back to %r" % (where, back))
        if leave == "its button" and back.startswith(base):
            c.get(back[len(base):], follow=False)
        page = c.get("cart.php")[1]
        said = notices(page)
        check(said_as(said, [DUPLICATE % ("Authorize.Net", "Authorize.Net"), (HANDED_AT, "Authorize.Net", times)]) and
              cart_lines(page) == {3: 1}, "%s: the cart says %r" % (where, said))
        claims_nothing(page, where)
        numbers = invoice_numbers(c, token)
        for name in ("checkoutpps.php", "checkoutans.php"):
            check(numbers[name][0] == number and said_as(numbers[name][1], [(HANDED_BEFORE, "Authorize.Net", times)]),
                  "%s: %s then numbers %r (the first: %r) and says %r" % (where, name, numbers[name][0], number, numbers[name][1]))
        check(numbers["checkoutpp.php"][0] == number,
              "%s: Express Checkout then asks for invoice %r (the first: %r)" % (where, numbers["checkoutpp.php"][0], number))


def express_refused(base):
    """Express Checkout: PayPal's answer to the payment call decides the
    order's state. Refused (ACK=Failure): an order closed unpaid; the page
    says so and marks no step, the cart speaks of no order that may have
    been paid, and the next checkout is a new order with a number of its
    own. Refused as a second payment of an invoice PayPal was paid for
    (10412): it may have been paid; the page says so without inviting
    another try, and the order handed over before under that number stays
    spoken of, its number carried on. No answer at all: the payment may
    have been made, and the page and the cart say so."""
    for case in ("refused", "refused as a duplicate", "not answered"):
        where = "an Express Checkout payment %s" % case
        c = Customer(base)
        token = token_of(c.get("viewitem.php?productID=3")[1])
        c.post("controller.php", {"token": token, "action": "add", "product": "3"})
        times = (minute_now(),)
        if case == "refused as a duplicate":
            hand_over(c, c.post("checkoutpps.php", {"token": token})[1], "paypal-form")
        PayPalStub.calls.clear()
        c.post("checkoutpp.php", {"token": token}, follow=False)
        review = c.get("checkoutpp.php?token=EC-TEST123&PayerID=PAYER1")[1]
        number = [call.get("PAYMENTREQUEST_0_INVNUM") for call in PayPalStub.calls
                  if call.get("METHOD") == "SetExpressCheckout"][:1]
        if case == "not answered":
            PayPalStub.silent = ("DoExpressCheckoutPayment",)
        else:
            PayPalStub.refuse = ("DoExpressCheckoutPayment",)
            PayPalStub.refusal = DUPLICATE_INVOICE if case == "refused as a duplicate" else REFUSED
        try:
            status, page, _ = c.post("checkoutpp.php", form_fields(review, "express-form")[1])
        finally:
            PayPalStub.refuse, PayPalStub.refusal, PayPalStub.silent = (), REFUSED, ()
        times += (minute_now(),)
        title, headings = page_names(page)
        named, said = {"refused": ("PayPal did not take the payment",
                                   "PayPal could not take the payment. Please try again or choose another way to pay."),
                       "refused as a duplicate": ("This order may have been paid already", DUPLICATE % ("PayPal", "PayPal")),
                       "not answered": ("PayPal did not confirm the payment",
                                        "PayPal did not say whether it took the payment. If you paid, the receipt from PayPal "
                                        "is the record of your payment: please look for it before you pay again.")}[case]
        check(title == named and headings == [named] and notices(page)[:1] == [said] and marked_steps(page) == [] and
              "Thank you" not in page, "%s: the page is named %r, headed %r and says %r" % (where, title, headings, notices(page)))
        # PayPal's refusal is said by the shop's own page; only an answer
        # that never came is the provider's failure.
        check(status == (502 if case == "not answered" else 200), "%s: the page answers %s" % (where, status))
        page = c.get("cart.php")[1]
        spoken = {"refused": [], "refused as a duplicate": [(HANDED_AT, "PayPal", times)],
                  "not answered": [(HANDED_AT, "PayPal", times)]}[case]
        check(said_as(notices(page), spoken) and cart_lines(page) == {3: 1},
              "%s: the cart says %r and holds %r" % (where, notices(page), cart_lines(page)))
        numbers = invoice_numbers(c, token)
        for name, (carried, _) in numbers.items():
            check(number and (carried == number[0]) == (case != "refused"),
                  "%s: %s then numbers %r (PayPal was asked for %r)" % (where, name, carried, number))


def made_up_relay_posts(server):
    """Anyone can post to the relay page: a post whose order key the shop
    did not make (made up, of the older form, a real key's time or
    signature changed) writes nothing on the server, so that no number of
    them pushes out the record of a real refusal, which the customer's cart
    still takes over."""
    base = server.base
    c = Customer(base)
    token = token_of(c.get("viewitem.php?productID=3")[1])
    c.post("controller.php", {"token": token, "action": "add", "product": "3"})
    _, _, pairs = hand_over(c, c.post("checkoutans.php", {"token": token})[1], "authnet-form")
    fields = dict(pairs)
    key = fields.get("order", "")
    # (Payments taken earlier in the walk stay marked until they expire.)
    before = server.relay_records()
    Customer(base).post("authnetrelay.php", dict(fields, x_response_code="2"))
    kept = server.kept_files()
    check(len(set(server.relay_records()) - set(before)) == 1,
          "the real refusal left the records %r" % sorted(set(server.relay_records()) - set(before)))
    made_up = [os.urandom(24).hex() for _ in range(40)] + [os.urandom(16).hex() for _ in range(10)]
    if re.match(r"^[0-9a-f]{48}$", key):
        made_up += [key[:32] + os.urandom(8).hex(), "%08x" % (int(key[:8], 16) + 1) + key[8:]]
    for other in made_up:
        Customer(base).post("authnetrelay.php", dict(fields, order=other, x_response_code="2"))
    written = sorted(set(server.kept_files()) - set(kept))
    check(not written, "%d made-up posts to the relay wrote %d files: %r" % (len(made_up), len(written), written[:3]))
    said = notices(c.get("cart.php")[1])
    check(said == [DECLINED], "the cart after the made-up posts says %r" % said)


# A payment the customer came back from (the provider's return, the
# relay page's way back), as the cart names it whenever it is shown.
PAID_BACK = re.compile(r"(PayPal|Authorize\.Net) took the payment for your order handed over at "
                       r"(\d{4}-\d\d-\d\d \d\d:\d\d) UTC: the order has left your cart\.$")


def second_tab_reloaded(base):
    """A cart page shown after a payment the customer came back from (the
    thanks page's menu, or a tab left open and reloaded: the shop cannot
    tell them apart) says what became of the order (when it was handed
    over) rather than only that the cart is empty, and never that it was
    paid from another page, whenever it is shown so: that PayPal took the
    payment after Express Checkout, that the order left the cart and
    PayPal's receipt is the record of a payment after PayPal Standard,
    which tells the shop nothing; once the customer puts something into
    the cart, nothing more is said of it."""
    for way in ("Standard", "Express"):
        c = Customer(base)
        token = token_of(c.get("viewitem.php?productID=3")[1])
        c.post("controller.php", {"token": token, "action": "add", "product": "3"})
        tab = c.get("cart.php")[1]
        sent = minute_now()
        if way == "Standard":
            _, path = standard_checkout(c, 3)
            if path is None:
                return
            thanks = c.get(path)[1]
        else:
            c.post("checkoutpp.php", {"token": token}, follow=False)
            review = c.get("checkoutpp.php?token=EC-TEST123&PayerID=PAYER1")[1]
            thanks = c.post("checkoutpp.php", form_fields(review, "express-form")[1])[1]
        times = (sent, minute_now())
        check("Thank you" in thanks, "%s: not paid" % way)
        for showing in ("shown", "shown again"):
            page = c.get("cart.php")[1]
            said = notices(page)
            check(cart_lines(tab) == {3: 1} and "Your cart is empty." in page and len(said) == 1 and
                  handed_at(said[0], "PayPal", times, STANDARD_BACK if way == "Standard" else PAID_BACK),
                  "the cart %s after a payment with %s says %r" % (showing, way, said))
        c.post("controller.php", {"token": token, "action": "add", "product": "0"})
        line = re.search(r'name="line" value="(0:[^"]*)"', c.get("cart.php")[1])
        page = c.post("controller.php", {"token": token, "action": "remove", "line": line.group(1) if line else ""})[1]
        check("Your cart is empty." in page and notices(page) == [],
              "a cart emptied by the customer after a payment with %s says %r" % (way, notices(page)))


def minute_now():
    return time.strftime("%Y-%m-%d %H:%M", time.gmtime())


def handed_cart_says_so(base):
    """A customer who paid at the provider but came back to the shop
    another way than its return (the card page's menu, Back twice, a new
    tab) finds the cart saying, on every showing, to which provider and
    when it went, until the return thanks for it. Checking out again, even
    from a cart page left open from before the hand-over, shows the review
    of a new order that says so above the order: nobody is handed over
    again without being told. While the cart is as it went, every
    provider's new order (Express Checkout's too) carries the number of the
    order handed over, so that a provider can refuse a second payment of
    it; a cart changed since gets a number of its own."""
    for provider, page_name, form, invoice in (("PayPal", "checkoutpps.php", "paypal-form", "invoice"),
                                              ("Authorize.Net", "checkoutans.php", "authnet-form", "x_invoice_num")):
        c = Customer(base)
        token = token_of(c.get("viewitem.php?productID=3")[1])
        c.post("controller.php", {"token": token, "action": "add", "product": "3"})
        left_open = c.get("cart.php")[1]
        review = c.post(page_name, {"token": token})[1]
        check(not notices(left_open) and not notices(review),
              "%s: before any hand-over, the cart says %r, the review %r" % (provider, notices(left_open), notices(review)))
        sent = minute_now()
        status, _, pairs = hand_over(c, review, form)
        times = (sent, minute_now())
        for where in ("the cart in a new tab", "the cart shown again"):
            page = c.get("cart.php")[1]
            said = notices(page)
            check(status == 307 and len(said) == 1 and handed_at(said[0], provider, times) and cart_lines(page) == {3: 1},
                  "%s, %s after the hand-over: %s %r" % (provider, where, status, said))
        # The cart as it went, checked out again by any of the three ways:
        # each review says so and carries the number handed over.
        handed_number = dict(pairs).get(invoice)
        _, newer, _ = c.post(page_name, {"token": token_of(left_open)})
        said = notices(newer)
        action, fields = form_fields(newer, form)
        check(action == page_name and len(said) == 1 and handed_at(said[0], provider, times, HANDED_BEFORE) and
              handed_number and fields.get(invoice) == handed_number,
              "%s: checking out again, the review says %r of order %r (the one handed over was %r)" %
              (provider, said, fields.get(invoice), handed_number))
        other, other_form, other_invoice = (("checkoutans.php", "authnet-form", "x_invoice_num") if provider == "PayPal"
                                            else ("checkoutpps.php", "paypal-form", "invoice"))
        _, page, _ = c.post(other, {"token": token})
        said = notices(page)
        check(len(said) == 1 and handed_at(said[0], provider, times, HANDED_BEFORE) and
              form_fields(page, other_form)[1].get(other_invoice) == handed_number,
              "%s: checking out again at %s, the review says %r of order %r (handed over: %r)" %
              (provider, other, said, form_fields(page, other_form)[1].get(other_invoice), handed_number))
        # Express Checkout's review, back from PayPal's login, says so too
        # before anything is paid, and PayPal is asked for the same invoice.
        PayPalStub.calls.clear()
        c.post("checkoutpp.php", {"token": token}, follow=False)
        express = c.get("checkoutpp.php?token=EC-TEST123&PayerID=PAYER1")[1]
        said = notices(express)
        started = [call.get("PAYMENTREQUEST_0_INVNUM") for call in PayPalStub.calls
                   if call.get("METHOD") == "SetExpressCheckout"]
        check(len(said) == 1 and handed_at(said[0], provider, times, HANDED_BEFORE) and
              form_fields(express, "express-form")[0] and started == [handed_number],
              "%s: checking out again, Express Checkout's review says %r of invoices %r (handed over: %r)" %
              (provider, said, started, handed_number))
        # A cart changed since is another order: a number of its own, at
        # every provider.
        c.post("controller.php", {"token": token, "action": "add", "product": "8"})
        numbers = [form_fields(c.post(name, {"token": token})[1], f)[1].get(field)
                   for name, f, field in (("checkoutpps.php", "paypal-form", "invoice"),
                                          ("checkoutans.php", "authnet-form", "x_invoice_num"))]
        PayPalStub.calls.clear()
        c.post("checkoutpp.php", {"token": token}, follow=False)
        numbers += [call.get("PAYMENTREQUEST_0_INVNUM") for call in PayPalStub.calls
                    if call.get("METHOD") == "SetExpressCheckout"]
        check(len(numbers) == 3 and all(n and n != handed_number for n in numbers) and len(set(numbers)) == 3,
              "%s: the cart changed since the hand-over is numbered %r (handed over: %r)" % (provider, numbers, handed_number))
        line = re.search(r'name="line" value="(8:[^"]*)"', c.get("cart.php")[1])
        c.post("controller.php", {"token": token, "action": "remove", "line": line.group(1) if line else ""})
        # Back from paying at last (a product added since): the cart no
        # longer speaks of the hand-over, nor does a new review.
        c.post("controller.php", {"token": token, "action": "add", "product": "6"})
        if provider == "Authorize.Net":
            Customer(base).post("authnetrelay.php", dict(pairs, x_response_code="1"))
        c.get(page_name + "?paid=" + dict(pairs).get("order", ""))
        page = c.get("cart.php")[1]
        review = c.post(page_name, {"token": token})[1]
        check(not notices(page) and cart_lines(page) == {6: 1} and not notices(review) and form_fields(review, form)[0],
              "%s: after the return, the cart says %r and holds %r, the review says %r" %
              (provider, notices(page), cart_lines(page), notices(review)))


def card_held_for_review(base):
    """Authorize.Net holds a card payment for review (its response code 4):
    the relay page says that the payment was received and is held, invites
    no second payment, and its button leads into the shop, where the order
    is done with as a paid one: its lines leave the cart and it is not
    handed over again."""
    c = Customer(base)
    token = token_of(c.get("viewitem.php?productID=3")[1])
    c.post("controller.php", {"token": token, "action": "add", "product": "3"})
    review = c.post("checkoutans.php", {"token": token})[1]
    status, _, pairs = hand_over(c, review, "authnet-form")
    _, page, _ = Customer(base).post("authnetrelay.php", dict(pairs, x_response_code="4", x_response_reason_code="252",
                                                              x_response_reason_text="Your order has been received."))
    shown_elsewhere(page, base, "card held for review: the relay page")
    title, headings = page_names(page)
    check(title == "Your payment is held for review" and headings == [title],
          "card held for review: the relay page is named %r and headed %r" % (title, headings))
    buttons = [(html.unescape(re.search(r'href="([^"]*)"', tag).group(1)), text)
               for tag, text in re.findall(r'(<a [^>]*>)([^<]*)</a>', page)
               if re.search(r'class="[^"]*\bbutton\b', tag) and 'href="' in tag]
    check(status == 307 and first_paragraph(page) == HELD and "did not go through" not in page and
          [text for _, text in buttons] == ["Back to the shop"] and
          buttons[0][0] == base + "checkoutans.php?paid=" + dict(pairs).get("order", ""),
          "card held for review: the relay page says %r, its buttons %r" % (first_paragraph(page), buttons))
    if buttons:
        status, _, headers = c.get(buttons[0][0][len(base):], follow=False)
        # The cart, shown after the way back, still speaks of the review.
        page = c.get("cart.php")[1]
        said = notices(page)
        check(status == 303 and headers.get("Location") == "index.php" and "Your cart is empty." in page and
              len(said) == 1 and handed_at(said[0], "Authorize.Net", None, HELD_RELAYED_AT),
              "card held for review: the way back: %s %r, the cart says %r" % (status, headers.get("Location"), said))
    # Its form sent again (Back to the review) hands nothing over, and the
    # cart speaks of the review, once.
    status, _, _ = hand_over(c, review, "authnet-form")
    said = notices(c.get("cart.php")[1])
    check(status == 303 and len(said) == 1 and handed_at(said[0], "Authorize.Net", None, HELD_RELAYED_AT),
          "card held for review, its form again: %s %r" % (status, said))


# A second tab's review of a cart the relay ended while the customer stayed
# on the provider's page: paid, or held for review.
OVERTAKEN_PAID = re.compile(r"Your cart was paid from another page: it was handed to (PayPal|Authorize\.Net) at "
                            r"(\d{4}-\d\d-\d\d \d\d:\d\d) UTC\. This page's order was not handed over: your cart shows "
                            r"what it holds now\.$")
OVERTAKEN_HELD = re.compile(r"Your cart was handed to (Authorize\.Net) at (\d{4}-\d\d-\d\d \d\d:\d\d) UTC from another "
                            r"page, and \1 holds its payment for review: please do not pay it again\. This page's order "
                            r"was not handed over: your cart shows what it holds now\.$")


def relayed_while_away(base):
    """The card's relay ends an order while the customer stays on the
    provider's page and then closes it: the shop says what happened, never
    that the customer came back from paying. Taken, the cart's later
    showings, a second tab's review and a cart page left open from before
    say that the cart was paid from another page. Held for review, each of
    them speaks of the review, on every showing; the relay's later word of
    a payment taken is another card's payment (the relay never tells of the
    end of a review), named with the held one on every showing."""
    for code in ("1", "4"):
        held = code == "4"
        where = "a card payment %s while the customer stayed away" % ("held for review" if held else "taken")
        c = Customer(base)
        token = token_of(c.get("viewitem.php?productID=3")[1])
        c.post("controller.php", {"token": token, "action": "add", "product": "3"})
        left_open = c.get("cart.php")[1]
        tab_a = c.post("checkoutans.php", {"token": token})[1]
        tab_b = c.post("checkoutans.php", {"token": token})[1]
        sent = minute_now()
        status, _, pairs = hand_over(c, tab_a, "authnet-form")
        times = (sent, minute_now())
        Customer(base).post("authnetrelay.php", dict(pairs, x_response_code=code))
        first, later = (HELD_RELAYED_AT, HELD_RELAYED_AT) if held else (PAID_RELAYED_AT, PAID_ELSEWHERE)
        for showing, pattern in (("shown", first), ("shown again", later), ("shown a third time", later)):
            page = c.get("cart.php")[1]
            said = notices(page)
            check(status == 307 and "Your cart is empty." in page and len(said) == 1 and
                  handed_at(said[0], "Authorize.Net", times, pattern), "%s, the cart %s: %r" % (where, showing, said))
        if held:
            # The relay page's way back taken after the cart was shown (in
            # another tab), and the cart with another notice to give: each
            # showing still speaks of the review.
            way_back = "checkoutans.php?paid=" + dict(pairs).get("order", "")
            for showing, press in (("after the relay page's way back", lambda: c.get(way_back)),
                                   ("with a quantity refused", lambda: c.post("controller.php", {
                                       "token": token, "action": "add", "product": "3", "quantity": "0"}))):
                for page in (press()[1], c.get("cart.php")[1]):
                    said = notices(page)
                    check(len([text for text in said if handed_at(text, "Authorize.Net", times, HELD_RELAYED_AT)]) == 1
                          and not [text for text in said if text.startswith("This order was handed")],
                          "%s, the cart %s: %r" % (where, showing, said))
        status, _, _ = hand_over(c, tab_b, "authnet-form")
        said = notices(c.get("cart.php")[1])
        check(status == 303 and len(said) == 1 and
              handed_at(said[0], "Authorize.Net", times, OVERTAKEN_HELD if held else OVERTAKEN_PAID),
              "%s, a second tab's review handed over: %s %r" % (where, status, said))
        for name in ("checkoutpps.php", "checkoutans.php", "checkoutpp.php"):
            PayPalStub.calls.clear()
            status, page, _ = c.post(name, {"token": token_of(left_open)})
            said = notices(page)
            check(status == 200 and len(said) == 1 and handed_at(said[0], "Authorize.Net", times, later) and
                  not PayPalStub.calls, "%s, the cart left open checked out at %s: %s %r" % (where, name, status, said))
        if held:
            # Another card approved for the order: a second payment.
            Customer(base).post("authnetrelay.php", dict(pairs, x_response_code="1"))
            for showing in ("after another card's payment", "then"):
                said = notices(c.get("cart.php")[1])
                check(len(said) == 1 and handed_at(said[0], "Authorize.Net", times, PAID_AGAIN[("held", "paid")][2]),
                      "%s, %s: the cart says %r" % (where, showing, said))


def relayed_then_second_tab(base):
    """A second tab's review handed over as the first page after the relay
    ended the cart's order: one notice says what became of the cart."""
    for code, pattern in (("1", OVERTAKEN_PAID), ("4", OVERTAKEN_HELD)):
        c = Customer(base)
        token = token_of(c.get("viewitem.php?productID=3")[1])
        c.post("controller.php", {"token": token, "action": "add", "product": "3"})
        tab_a = c.post("checkoutans.php", {"token": token})[1]
        tab_b = c.post("checkoutans.php", {"token": token})[1]
        sent = minute_now()
        _, _, pairs = hand_over(c, tab_a, "authnet-form")
        times = (sent, minute_now())
        Customer(base).post("authnetrelay.php", dict(pairs, x_response_code=code))
        status, _, _ = hand_over(c, tab_b, "authnet-form")
        said = notices(c.get("cart.php")[1])
        check(status == 303 and len(said) == 1 and handed_at(said[0], "Authorize.Net", times, pattern),
              "relay code %s, then a second tab's review handed over: %s %r" % (code, status, said))


def held_while_the_cart_holds_more(base):
    """A card payment held for review while the cart holds a product added
    after the hand-over (another tab): every showing of the cart speaks of
    the review beside the product, and, after another card's payment of
    the order, of both payments, told first with the product added as part
    of neither."""
    c = Customer(base)
    token = token_of(c.get("viewitem.php?productID=3")[1])
    c.post("controller.php", {"token": token, "action": "add", "product": "3"})
    review = c.post("checkoutans.php", {"token": token})[1]
    sent = minute_now()
    _, _, pairs = hand_over(c, review, "authnet-form")
    times = (sent, minute_now())
    c.post("controller.php", {"token": token, "action": "add", "product": "6"})
    Customer(base).post("authnetrelay.php", dict(pairs, x_response_code="4"))
    for showing in ("first", "second", "third"):
        page = c.get("cart.php")[1]
        said = notices(page)
        check(cart_lines(page) == {6: 1} and len(said) == (2 if showing == "first" else 1) and
              handed_at(said[0], "Authorize.Net", times, HELD_RELAYED_AT) and
              said[1:] == ([KEPT % "Authorize.Net"] if showing == "first" else []),
              "held for review, the cart holding more, shown a %s time: %r %r" % (showing, cart_lines(page), said))
    Customer(base).post("authnetrelay.php", dict(pairs, x_response_code="1"))
    for showing in ("after another card's payment", "then"):
        page = c.get("cart.php")[1]
        said = notices(page)
        check(cart_lines(page) == {6: 1} and len(said) == (2 if showing != "then" else 1) and
              handed_at(said[0], "Authorize.Net", times, PAID_AGAIN[("held", "paid")][2]) and
              said[1:] == ([KEPT_APART % "Authorize.Net"] if showing != "then" else []),
              "held for review, the cart holding more, %s: %r %r" % (showing, cart_lines(page), said))


# A card order's return address opened while the relay has told the shop
# nothing of a payment: what the shop knows, the hand-over.
UNHEARD = re.compile(r"This order was handed to (Authorize\.Net) at " + TIME + r", and \1 has not told the shop of a "
                     r"payment for it yet\. If you paid, the receipt from \1 is the record of your payment\.$")


def card_return_without_word(base):
    """The card's return addresses are links anyone can open: opened by hand
    before paying (the relay page's "paid" or "declined" button address),
    each leaves the order as it is, outstanding and in the cart, and says
    that it went to the provider and that the provider has not told the
    shop of a payment; the cart then speaks of the hand-over. Every word
    the relay says later is taken and told: held for review, then another
    card's payment, at the relay page, through its button and on the cart."""
    for opened in ("paid", "declined", "duplicate"):
        where = "checkoutans.php?%s= opened before paying" % opened
        c = Customer(base)
        token = token_of(c.get("viewitem.php?productID=3")[1])
        c.post("controller.php", {"token": token, "action": "add", "product": "3"})
        review = c.post("checkoutans.php", {"token": token})[1]
        sent = minute_now()
        _, _, pairs = hand_over(c, review, "authnet-form")
        times = (sent, minute_now())
        fields = dict(pairs)
        key = fields.get("order", "")
        status, _, headers = c.get("checkoutans.php?%s=%s" % (opened, key), follow=False)
        for showing, pattern in (("then", UNHEARD), ("shown again", HANDED_AT)):
            page = c.get("cart.php")[1]
            said = notices(page)
            check(status == 303 and headers.get("Location") == "cart.php" and cart_lines(page) == {3: 1} and
                  len(said) == 1 and handed_at(said[0], "Authorize.Net", times, pattern),
                  "%s: %s %r, the cart %s says %r and holds %r" %
                  (where, status, headers.get("Location"), showing, said, cart_lines(page)))
        # Paid afterwards: held for review, then another card.
        back = "checkoutans.php?paid=" + key
        relay = Customer(base).post("authnetrelay.php", dict(fields, x_response_code="4", x_trans_id="7000111"))[1]
        status, _, headers = c.get(back, follow=False)
        page = c.get("cart.php")[1]
        said = notices(page)
        check(first_paragraph(relay) == HELD and status == 303 and headers.get("Location") == "index.php" and
              "Your cart is empty." in page and len(said) == 1 and handed_at(said[0], "Authorize.Net", times, HELD_RELAYED_AT),
              "%s, then held: the relay page says %r, its button leads to %s %r, the cart says %r" %
              (where, first_paragraph(relay), status, headers.get("Location"), said))
        heading, text, twice = PAID_AGAIN[("held", "paid")]
        relay = Customer(base).post("authnetrelay.php", dict(fields, x_response_code="1", x_trans_id="7000112"))[1]
        pages = [c.get(back)[1], c.get("cart.php")[1]]
        said = [notices(p) for p in pages]
        check(page_names(relay)[1] == [heading] and first_paragraph(relay) == text and
              all(len(n) == 1 and handed_at(n[0], "Authorize.Net", times, twice) for n in said),
              "%s, then held and paid with another card: the relay page is headed %r, its button and the cart say %r" %
              (where, page_names(relay)[1], said))
    # A return address takes only the orders of its own kind: another
    # provider's order claims nothing and empties nothing, and its own
    # return still takes it.
    for address, kind, provider in (("checkoutpps.php?paid=", "card", "PayPal"),
                                    ("checkoutans.php?paid=", "pps", "Authorize.Net"),
                                    ("checkoutpp.php?done=", "card", "PayPal")):
        where = "%s with an order handed to %s" % (address, "Authorize.Net" if kind == "card" else "PayPal Standard")
        c = Customer(base)
        token = token_of(c.get("viewitem.php?productID=3")[1])
        c.post("controller.php", {"token": token, "action": "add", "product": "3"})
        name, form = ("checkoutans.php", "authnet-form") if kind == "card" else ("checkoutpps.php", "paypal-form")
        _, _, pairs = hand_over(c, c.post(name, {"token": token})[1], form)
        fields = dict(pairs)
        page = c.get(address + fields.get("order", ""))[1]
        said = notices(page)
        check(said[:1] == [NOT_IN_THIS_CART % provider] and cart_lines(page) == {3: 1} and "Thank you" not in page and
              all(handed_at(n, "Authorize.Net" if kind == "card" else "PayPal") for n in said[1:]),
              "%s: the page says %r and the cart holds %r" % (where, said, cart_lines(page)))
        if kind == "card":
            Customer(base).post("authnetrelay.php", dict(fields, x_response_code="1"))
            page = c.get("cart.php")[1]
            taken = len(notices(page)) == 1 and PAID_RELAYED.match(notices(page)[0])
        else:
            page = c.get("checkoutpps.php?paid=" + fields.get("order", ""))[1]
            taken = STANDARD_THANKS.match(first_paragraph(page) or "")
        check(taken and cart_lines(c.get("cart.php")[1]) == {},
              "%s, then its own provider's word: %r, the cart holds %r" %
              (where, notices(page) or first_paragraph(page), cart_lines(c.get("cart.php")[1])))


def paid_twice_while_the_cart_holds_more(base):
    """A card order paid twice (held for review, then another card) while
    the cart holds a product added in another tab after the hand-over:
    however the customer comes back (the relay page closed, its button, the
    first relay page's button and then the second's, the cart shown
    between), the cart names both payments and says that the product was
    part of neither of them; after one payment, of that payment."""
    rows = (
        (("held",), "the button", [KEPT, HELD_RELAYED_AT]),
        (("held", "paid"), "the button", ["twice", KEPT_APART]),
        (("held", "paid"), "the page closed", ["twice", KEPT_APART]),
        (("held", "paid"), "each page's button", ["twice", KEPT_APART]),
        (("held", "paid"), "the cart shown between", ["twice", KEPT_APART]),
    )
    for words, way, expected in rows:
        where = "%s, a product added in another tab, %s" % (" then ".join(words), way)
        c = Customer(base)
        token = token_of(c.get("viewitem.php?productID=3")[1])
        c.post("controller.php", {"token": token, "action": "add", "product": "3"})
        review = c.post("checkoutans.php", {"token": token})[1]
        sent = minute_now()
        _, _, pairs = hand_over(c, review, "authnet-form")
        times = (sent, minute_now())
        fields = dict(pairs)
        back = "checkoutans.php?paid=" + fields.get("order", "")
        c.post("controller.php", {"token": token, "action": "add", "product": "0"})
        for n, word in enumerate(words):
            Customer(base).post("authnetrelay.php", dict(fields, x_response_code=RELAY_CODES[word],
                                                         x_trans_id=str(8000111 + n)))
            if n == 0 and len(words) > 1:
                if way == "each page's button":
                    c.get(back)
                elif way == "the cart shown between":
                    c.get("cart.php")
        page = c.get("cart.php")[1] if way in ("the page closed", "the cart shown between") else c.get(back)[1]
        said = notices(page)
        wanted = [PAID_AGAIN[("held", "paid")][2] if item == "twice" else item for item in expected]
        check(cart_lines(page) == {0: 1} and len(said) == len(wanted) and
              all(text == want % "Authorize.Net" if isinstance(want, str) else handed_at(text, "Authorize.Net", times, want)
                  for text, want in zip(said, wanted)),
              "%s: the cart says %r and holds %r" % (where, said, cart_lines(page)))


# Express Checkout's return for no order of the cart; a step before the
# payment that PayPal refused.
EXPRESS_NOT_OF_CART = ("This PayPal order is not one of this cart: nothing was paid for it on this page. If you pressed "
                       "Pay now for it before, the receipt from PayPal is your record of that payment.")
EXPRESS_NO_ORDER = EXPRESS_NOT_OF_CART + " Your cart is as it was."
EXPRESS_PAID = re.compile(r"(PayPal) took the payment for your order handed over at (\d{4}-\d\d-\d\d \d\d:\d\d) UTC: "
                          r"the order has left your cart\.$")


def express_return_after_paying(base):
    """Express Checkout's return address opened again after Pay now (Back
    from the thanks, the address kept): in the same session, with its payer
    or without, it says that PayPal took the payment; in a session that
    ended, it claims neither a payment nor that nothing was ever paid, nor
    a cart as it was, and pays nothing."""
    c = Customer(base)
    token = token_of(c.get("viewitem.php?productID=3")[1])
    c.post("controller.php", {"token": token, "action": "add", "product": "3"})
    c.post("checkoutpp.php", {"token": token}, follow=False)
    sent = minute_now()
    review = c.get("checkoutpp.php?token=EC-TEST123&PayerID=PAYER1")[1]
    page = c.post("checkoutpp.php", form_fields(review, "express-form")[1])[1]
    times = (sent, minute_now())
    check("Thank you" in page, "express paid, then its return again: not paid")
    for where in ("the same session", "a session that ended"):
        for address in ("checkoutpp.php?token=EC-TEST123&PayerID=PAYER1", "checkoutpp.php?token=EC-TEST123"):
            customer = c if where == "the same session" else Customer(base)
            PayPalStub.calls.clear()
            status, _, headers = customer.get(address, follow=False)
            page = customer.get("cart.php")[1]
            said = notices(page)
            told = (len(said) == 1 and handed_at(said[0], "PayPal", times, EXPRESS_PAID)) if customer is c else \
                said == [EXPRESS_NOT_OF_CART]
            check(status == 303 and headers.get("Location") == "cart.php" and told and "Your cart is empty." in page and
                  not PayPalStub.calls, "express paid, its return %s in %s: %s, the cart says %r" %
                  (address, where, status, said))


# Express Checkout's return for no order of the cart; a step before the
EXPRESS_UNSTARTED = ("PayPal could not take this order, and nothing was paid: your cart is as it was. Please try again "
                     "or choose another way to pay.")


def express_return_of_no_order(base):
    """Express Checkout takes nothing before the review's Pay now: a return
    from PayPal's login with a token of no order of this cart (made up or
    edited) or without its payer says that nothing was paid, and the cart
    is as it was. PayPal refusing a step before the payment (the start, the
    order's details) is the shop's own page of an order PayPal could not
    take (200), which says that nothing was paid."""
    c = Customer(base)
    token = token_of(c.get("viewitem.php?productID=3")[1])
    c.post("controller.php", {"token": token, "action": "add", "product": "3"})
    c.post("checkoutpp.php", {"token": token}, follow=False)
    for where, path in (("a made-up token", "checkoutpp.php?token=EC-MADEUP77&PayerID=PAYER1"),
                        ("an edited token", "checkoutpp.php?token=EC-TEST124&PayerID=PAYER1"),
                        ("no payer", "checkoutpp.php?token=EC-TEST123")):
        PayPalStub.calls.clear()
        status, _, headers = c.get(path, follow=False)
        page = c.get("cart.php")[1]
        check(status == 303 and headers.get("Location") == "cart.php" and notices(page) == [EXPRESS_NO_ORDER] and
              cart_lines(page) == {3: 1} and not PayPalStub.calls,
              "Express Checkout's return with %s: %s %r, the cart says %r" % (where, status, headers.get("Location"),
                                                                             notices(page)))
    for method in ("SetExpressCheckout", "GetExpressCheckoutDetails"):
        where = "PayPal refusing %s" % method
        PayPalStub.refuse = (method,)
        try:
            status, page, _ = c.post("checkoutpp.php", {"token": token}, follow=False)
            if method == "GetExpressCheckoutDetails":
                status, page, _ = c.get("checkoutpp.php?token=EC-TEST123&PayerID=PAYER1")
        finally:
            PayPalStub.refuse = ()
        title, headings = page_names(page)
        check(status == 200 and title == "PayPal could not take this order" and headings == [title] and
              notices(page)[:1] == [EXPRESS_UNSTARTED] and "Thank you" not in page and marked_steps(page) == [],
              "%s: %s, the page is named %r, headed %r and says %r" % (where, status, title, headings, notices(page)))
        page = c.get("cart.php")[1]
        check(notices(page) == [] and cart_lines(page) == {3: 1},
              "%s: the cart then says %r and holds %r" % (where, notices(page), cart_lines(page)))


def expired_forms(base):
    """A form posted with a token the session never gave (a page kept open
    after its session ended, a token changed or left out) does nothing,
    wherever it was pressed: the cart's Update, its three ways to pay and
    Express Checkout's Pay now each answer the shop's page that says the
    form expired (403); no order starts, nothing goes to PayPal, and the
    cart stays as it was."""
    c = Customer(base)
    token = token_of(c.get("viewitem.php?productID=3")[1])
    page = c.post("controller.php", {"token": token, "action": "add", "product": "3"})[1]
    line = re.search(r'name="line" value="(3:[^"]*)"', page)
    c.post("checkoutpp.php", {"token": token}, follow=False)
    pay_now = form_fields(c.get("checkoutpp.php?token=EC-TEST123&PayerID=PAYER1")[1], "express-form")[1]
    pay_now.pop("token", None)
    presses = (("the cart's Update", "controller.php", {"action": "update", "line": line.group(1) if line else "",
                                                        "quantity": "2"}),
               ("Pay with PayPal", "checkoutpps.php", {}), ("Pay by card", "checkoutans.php", {}),
               ("Check out with PayPal", "checkoutpp.php", {}), ("Pay now", "checkoutpp.php", pay_now))
    # (A page kept past the end of its session carries a token of another
    # session than the browser's.)
    other_token = token_of(Customer(base).get("viewitem.php?productID=3")[1])
    for case, sent in (("a token of another session", other_token), ("a changed token", token[:-1] + "x"),
                       ("no token", None)):
        for press, path, fields in presses:
            where = "%s, %s" % (press, case)
            PayPalStub.calls.clear()
            status, page, headers = c.post(path, dict(fields, **({} if sent is None else {"token": sent})), follow=False)
            check(status == 403 and not headers.get("Location") and not PayPalStub.calls,
                  "%s: %s %r, PayPal asked %r" % (where, status, headers.get("Location"),
                                                  [call.get("METHOD") for call in PayPalStub.calls]))
            shop_page(page, where, "en", "This form has expired.")
            page = c.get("cart.php")[1]
            check(cart_lines(page) == {3: 1} and notices(page) == [], "%s: the cart then holds %r and says %r" %
                  (where, cart_lines(page), notices(page)))

def card_form_of_any_showing(base, key):
    """The card's review gets a new fingerprint when shown again after a
    few minutes (a reload, a second tab). A form of an earlier showing,
    untouched, still hands the order over while its fingerprint is fresh
    for Authorize.Net (15 minutes, of which the shop keeps one for the way
    there); an older one hands nothing over and burns nothing: the review
    comes again with a new fingerprint, says why, and its form hands the
    order over. A fingerprint the shop did not make is a changed form."""
    c = Customer(base)
    token = token_of(c.get("viewitem.php?productID=3")[1])
    c.post("controller.php", {"token": token, "action": "add", "product": "3"})
    review = c.post("checkoutans.php", {"token": token})[1]
    action, pairs = form_pairs(review, "authnet-form")
    fields = dict(pairs)

    def shown_ago(seconds, secret=key):
        """The review's form as the shop showed it seconds earlier."""
        stamp = str(int(fields.get("x_fp_timestamp", "0")) - seconds)
        message = "^".join([fields.get("x_login", ""), fields.get("x_fp_sequence", ""), stamp, fields.get("x_amount", ""),
                            fields.get("x_currency_code", "")])
        proof = {"x_fp_timestamp": stamp, "x_fp_hash": hmac.new(secret.encode(), message.encode(), hashlib.md5).hexdigest()}
        return [(name, proof.get(name, value)) for name, value in pairs]

    status, _, _ = c.post(action, shown_ago(60, "not the key"), follow=False)
    said = notices(c.get("cart.php")[1])
    check(status == 303 and said == [NOT_AS_SENT], "a card form with a fingerprint of another key: %s %r" % (status, said))
    review_address = "checkoutans.php?order=" + fields.get("order", "")
    status, _, headers = c.post(action, shown_ago(15 * 60), follow=False)
    page = c.get(review_address)[1]
    renewed = form_fields(page, "authnet-form")[1]
    check(status == 303 and headers.get("Location") == review_address and notices(page) == [RENEWED] and
          int(renewed.get("x_fp_timestamp", "0")) >= time.time() - 60 and
          renewed.get("x_invoice_num") == fields.get("x_invoice_num"),
          "a card form shown 15 minutes ago: %s %r, the review says %r, its fingerprint of %r" %
          (status, headers.get("Location"), notices(page), renewed.get("x_fp_timestamp")))
    status, location, _ = c.post(action, shown_ago(11 * 60), follow=False)[0], None, None
    check(status == 307, "a card form shown 11 minutes ago (renewed since) is not handed over: %s %r" %
          (status, notices(c.get("cart.php")[1])))


def kept_while_handed(base):
    """The session keeps a few orders; opening more reviews than it keeps
    never drops an order handed over: its return still thanks."""
    c = Customer(base)
    token = token_of(c.get("viewitem.php?productID=3")[1])
    c.post("controller.php", {"token": token, "action": "add", "product": "3"})
    review = c.post("checkoutpps.php", {"token": token})[1]
    status, _, pairs = hand_over(c, review, "paypal-form")
    for _ in range(10):
        c.post("checkoutpps.php", {"token": token})
    _, page, _ = c.get("checkoutpps.php?paid=" + dict(pairs).get("order", ""))
    check(status == 307 and "Thank you for your order" in page and "Your cart is empty." in c.get("cart.php")[1],
          "the return of an order handed over before ten reviews: %r" % notices(page))


def claims_nothing(page, where):
    """A page that does not say that anything was paid."""
    for text in ("Thank you", "payment has been received", "Your cart still holds"):
        check(text not in page, "%s: says %r" % (where, text))
    check(marked_steps(page) != ["Done"], "%s: marks the step Done" % where)


def standard_checkout(c, product=0):
    """A customer's PayPal Standard checkout of what the cart holds, handed
    to PayPal: the review page (reached by the redirect after the cart's
    button) and the path of the return address PayPal is given, or None."""
    token = token_of(c.get("viewitem.php?productID=%d" % product)[1])
    _, page, _ = c.post("checkoutpps.php", {"token": token})
    _, fields = form_fields(page, "paypal-form")
    back = fields.get("return", "")
    if not check(re.match(re.escape(c.base) + r"checkoutpps\.php\?paid=[0-9a-f]{48}$", back),
                 "PayPal returns the buyer to %r" % back):
        return page, None
    status, _, _ = hand_over(c, page, "paypal-form")
    check(status == 307, "the checkout was not handed to PayPal: %s" % status)
    return page, back[len(c.base):]


def paypal_standard_return(base):
    """Back from PayPal Website Payments Standard: the shop thanks for the
    order, marks its last step and takes out of the cart what was handed to
    PayPal, and only that: what the buyer added since (in another tab)
    stays, and the thanks say so. Only the return address of the buyer's own
    checkout does that; any other key claims nothing and empties nothing."""
    c = Customer(base)
    token = token_of(c.get("viewitem.php?productID=0")[1])
    c.post("controller.php", {"token": token, "action": "add", "product": "0"})
    c.post("controller.php", {"token": token, "action": "add", "product": "6", "quantity": "2"})
    review, path = standard_checkout(c)
    if path is None:
        return
    # Cancelled: the cart as it was.
    check(cart_lines(c.get("cart.php")[1]) == {0: 1, 6: 2}, "the cart changed before paying")
    # Another key, as a link from elsewhere would bring, and the key of
    # another buyer's checkout: no thanks, no payment claimed, nothing
    # emptied; the cart says the order is not in it.
    stranger = Customer(base)
    stranger_token = token_of(stranger.get("viewitem.php?productID=3")[1])
    stranger.post("controller.php", {"token": stranger_token, "action": "add", "product": "3"})
    _, stranger_path = standard_checkout(stranger, 3)
    for other in [re.sub(r"paid=\w+", "paid=" + "0" * 48, path), stranger_path, "checkoutpps.php?paid=x"]:
        if other is None:
            continue
        status, page, _ = c.get(other)
        claims_nothing(page, "a return of another key (%s)" % other)
        # The cart, handed to PayPal and not back, says so too.
        said = notices(page)
        check(status == 200 and said[:1] == [NOT_IN_THIS_CART % "PayPal"] and len(said) == 2 and
              handed_at(said[1], "PayPal") and cart_lines(page) == {0: 1, 6: 2},
              "a return of another key (%s) does not show the cart as it is: %s %r" % (other, status, said))
        check(cart_lines(c.get("cart.php")[1]) == {0: 1, 6: 2}, "a return of another key (%s) changed the cart" % other)
    check(cart_lines(stranger.get("cart.php")[1]) == {3: 1}, "another buyer's return changed the stranger's cart")
    # After the hand-over, another tab adds a product and more of a line
    # that was handed over: those were never paid and stay.
    c.post("controller.php", {"token": token, "action": "add", "product": "3"})
    c.post("controller.php", {"token": token, "action": "add", "product": "6", "quantity": "3"})
    status, page, _ = c.get(path)
    check(status == 200 and "Thank you for your order" in page, "the return from PayPal does not thank: %s" % status)
    check(marked_steps(page) == ["Done"], "the return from PayPal: the steps marked are %r" % marked_steps(page))
    check(notices(page) == [STANDARD_KEPT] and re.search(r'<a [^>]*href="cart\.php"[^>]*>View your cart</a>', page),
          "the thanks do not say that the cart still holds what was added: %r" % notices(page))
    check(cart_lines(c.get("cart.php")[1]) == {3: 1, 6: 3},
          "after paying, the cart holds %r, not what was added since" % cart_lines(c.get("cart.php")[1]))
    # The return again (a reload) takes nothing more out; the paid order's
    # review no longer offers to pay.
    c.get(path)
    check(cart_lines(c.get("cart.php")[1]) == {3: 1, 6: 3}, "a second return took more out of the cart")
    status, page, _ = c.get(path.replace("paid=", "order="))
    check("paypal-form" not in page and cart_lines(page) == {3: 1, 6: 3},
          "the review of a paid order still offers to pay: %r" % re.findall(r"<h1[^>]*>.*?</h1>", page))
    # A whole cart handed over and paid: empty, and the thanks say no more.
    _, path = standard_checkout(c)
    if path is None:
        return
    _, page, _ = c.get(path)
    check("Thank you for your order" in page and "Your cart still holds" not in page,
          "the thanks for a whole cart: %r" % notices(page))
    _, page, _ = c.get("cart.php")
    check("Your cart is empty." in page, "the paid order is still in the cart")
    check(marked_steps(page) == ["Cart"], "the cart after paying: the steps marked are %r" % marked_steps(page))


def first_paragraph(page):
    """The text of the thanks page's first paragraph after its steps."""
    match = re.search(r'</ol>\s*(?:<div[^>]*>\s*)?<p>(.*?)</p>', page, re.S)
    return html.unescape(re.sub(r"<[^>]*>", "", match.group(1))).strip() if match else None


def paid_once(base):
    """The same order is paid once, whatever the customer's tabs do. Two
    tabs check the same cart out; one pays and comes back: the other tab's
    review hands nothing over and leads to the cart, which says that the
    cart went to that provider from another page (and when) and came back
    paid; a cart page left open from before the payment checks out nothing
    and says that the order was paid, thanked for and the cart emptied. The
    return for an order already thanked says that it was paid (to whom and
    when) instead of thanking again,
    and the thanks say what the shop knows: the order went to the provider,
    who confirms the payment. So for PayPal Standard, Express Checkout and
    the card; only PayPal Standard tells the shop nothing of a payment, so
    its pages say when the order was handed over and that PayPal's receipt
    is the record of a payment, never that PayPal took or confirms one."""
    c = Customer(base)
    token = token_of(c.get("viewitem.php?productID=2")[1])

    def fill():
        c.post("controller.php", {"token": token, "action": "add", "product": "2"})

    # PayPal Website Payments Standard.
    fill()
    left_open = c.get("cart.php")[1]
    tab_a = c.post("checkoutpps.php", {"token": token})[1]
    tab_b = c.post("checkoutpps.php", {"token": token})[1]
    sent = minute_now()
    status, location, pairs = hand_over(c, tab_a, "paypal-form")
    times = (sent, minute_now())
    check(status == 307 and location.endswith("/webscr"), "standard, tab A's hand-over: %s %r" % (status, location))
    back = dict(pairs).get("return", "")[len(base):]
    _, page, _ = c.get(back)
    check(handed_at(first_paragraph(page) or "", "PayPal", times, STANDARD_THANKS) and "received" not in page,
          "standard: the thanks say %r" % first_paragraph(page))
    for where, step, said in (("tab B's hand-over", lambda: hand_over(c, tab_b, "paypal-form"), STANDARD_OVERTAKEN),
                              ("the return again", lambda: (c.get(back, follow=False)[0], "", []), STANDARD_BACK),
                              ("the cart in another tab", lambda: (303,), STANDARD_BACK)):
        status = step()[0]
        _, page, _ = c.get("cart.php") if status == 303 else (None, "", None)
        told = notices(page)
        check(status == 303 and "Your cart is empty." in page and
              len(told) == 1 and handed_at(told[0], "PayPal", times, said),
              "standard, %s: %s %r" % (where, status, told))
        claims_nothing(page, "standard, %s" % where)
    # The cart page left open from before the payment: each of its ways to
    # pay checks out nothing and says what became of the cart.
    for name in ("checkoutpps.php", "checkoutans.php", "checkoutpp.php"):
        PayPalStub.calls.clear()
        status, page, _ = c.post(name, {"token": token_of(left_open)})
        told = notices(page)
        check(status == 200 and "Your cart is empty." in page and len(told) == 1 and
              handed_at(told[0], "PayPal", times, STANDARD_EMPTIED) and not PayPalStub.calls,
              "standard, the cart left open from before paying, checked out at %s: %s %r" % (name, status, told))
        claims_nothing(page, "standard, the cart left open checked out at %s" % name)

    # Express Checkout: both tabs back from PayPal's login, one pays.
    fill()
    left_open = c.get("cart.php")[1]
    reviews = []
    for tab in "AB":
        c.post("checkoutpp.php", {"token": token}, follow=False)
        reviews.append(c.get("checkoutpp.php?token=EC-TEST123&PayerID=PAYER1")[1])
    sent = minute_now()
    _, page, _ = c.post("checkoutpp.php", form_fields(reviews[0], "express-form")[1])
    times = (sent, minute_now())
    check(first_paragraph(page) == THANKS % ("PayPal", "PayPal"), "express: the thanks say %r" % first_paragraph(page))
    done = re.search(r"done=[0-9a-f]{48}", " ".join(headers for _, _, headers in c.pages[-3:]))
    PayPalStub.calls.clear()
    _, page, _ = c.post("checkoutpp.php", form_fields(reviews[1], "express-form")[1])
    told = notices(page)
    check(len(told) == 1 and handed_at(told[0], "PayPal", times, OVERTAKEN) and "Your cart is empty." in page,
          "express, tab B's payment: %r" % told)
    check(not any(call.get("METHOD") == "DoExpressCheckoutPayment" for call in PayPalStub.calls),
          "express: tab B's order was paid again")
    # The cart page left open from before: PayPal confirmed this payment to
    # the shop, so the customer came back from paying.
    status, page, _ = c.post("checkoutans.php", {"token": token_of(left_open)})
    told = notices(page)
    check(status == 200 and len(told) == 1 and handed_at(told[0], "PayPal", times, EMPTIED),
          "express, the cart left open from before paying, checked out: %s %r" % (status, told))
    if check(done is not None, "express: no address of the thanks"):
        _, page, _ = c.get("checkoutpp.php?" + done.group(0))
        told = notices(page)
        check(len(told) == 1 and handed_at(told[0], "PayPal", times, PAID_BACK), "express, the thanks again: %r" % told)
        claims_nothing(page, "express, the thanks again")

    # The card: Authorize.Net shows the shop's relay page, whose link leads
    # back to the shop with the order's key.
    fill()
    tab_a = c.post("checkoutans.php", {"token": token})[1]
    tab_b = c.post("checkoutans.php", {"token": token})[1]
    # Tab A's review reloaded: the page from before the reload still hands
    # the order over.
    c.get("checkoutans.php?order=" + form_fields(tab_a, "authnet-form")[1].get("order", ""))
    sent = minute_now()
    status, location, pairs = hand_over(c, tab_a, "authnet-form")
    times = (sent, minute_now())
    check(status == 307 and location.endswith("transact.dll"), "card, tab A's hand-over: %s %r" % (status, location))
    relayed = dict(pairs, x_response_code="1", x_trans_id="7")
    _, page, _ = Customer(base).post("authnetrelay.php", relayed)
    check(first_paragraph(page) == THANKS % ("Authorize.Net", "Authorize.Net"),
          "card: the relay page says %r" % first_paragraph(page))
    shown_elsewhere(page, base, "card: the relay page")
    _, failed, _ = Customer(base).post("authnetrelay.php", dict(pairs, x_response_code="2"))
    shown_elsewhere(failed, base, "card: the relay page of a refused payment")
    link = re.search(r'<a [^>]*href="([^"]*checkoutans\.php\?paid=[0-9a-f]{48})"[^>]*>([^<]*)<', page)
    if check(link is not None, "card: the relay page leads nowhere back"):
        # The relay page thanked on the provider's site: its button leads
        # into the shop, once, and the paid order leaves the cart.
        check(link.group(2) == "Back to the shop", "card: the relay page's button says %r" % link.group(2))
        status, page, headers = c.get(html.unescape(link.group(1))[len(base):], follow=False)
        check(status == 303 and headers.get("Location") == "index.php" and not notices(c.get("index.php")[1]),
              "card: the way back leads to %s %r" % (status, headers.get("Location")))
        check("Your cart is empty." in c.get("cart.php")[1], "card: the paid order is still in the cart")
        status, _, _ = hand_over(c, tab_b, "authnet-form")
        _, page, _ = c.get("cart.php")
        told = notices(page)
        check(status == 303 and len(told) == 1 and handed_at(told[0], "Authorize.Net", times, OVERTAKEN),
              "card, tab B's hand-over: %s %r" % (status, told))
        _, page, _ = c.get(html.unescape(link.group(1))[len(base):])
        told = notices(page)
        check(len(told) == 1 and handed_at(told[0], "Authorize.Net", times, PAID_BACK),
              "card, the way back again: %r" % told)

    # A return this browser does not know, over an empty cart: the notice
    # stands at the top, before the cart's own words.
    _, page, _ = Customer(base).get("checkoutpps.php?paid=" + "1" * 32)
    check(notices(page) == [NOT_IN_THIS_CART % "PayPal"] and
          0 <= page.find('class="notice"') < page.find("Your cart is empty."),
          "an unknown return over an empty cart: %r" % notices(page))


def line_items(base):
    """Every hand-over says what was bought, in the provider's own fields, so
    that the owner can ship a paid order from the provider's record: each
    line's reference, product, chosen options, quantity and unit price."""
    c = Customer(base)
    token = token_of(c.get("viewitem.php?productID=2")[1])
    c.post("controller.php", {"token": token, "action": "add", "product": "2", "option1": "0", "option2": "0"})
    c.post("controller.php", {"token": token, "action": "add", "product": "7", "quantity": "3"})
    bought = [("PL-ROSE", "Red Rose", "Size: Small / Pot: Plastic", "1", "17.99"), ("GT-RAKE", "Rake", "", "3", "18.50")]

    PayPalStub.calls.clear()
    c.post("checkoutpp.php", {"token": token}, follow=False)
    start = PayPalStub.calls[0] if PayPalStub.calls else {}
    field = lambda name, i: start.get("L_PAYMENTREQUEST_0_%s%d" % (name, i), "")
    sent = [(field("NUMBER", i), field("NAME", i), field("DESC", i), field("QTY", i), field("AMT", i)) for i in range(3)]
    check(sent == bought + [("", "", "", "", "")], "Express Checkout is told %r" % sent)

    _, fields = form_fields(c.post("checkoutpps.php", {"token": token})[1], "paypal-form")
    sent = [(fields.get("item_number_%d" % n, ""), fields.get("item_name_%d" % n, ""),
             " / ".join("%s: %s" % (fields["on%d_%d" % (o, n)], fields.get("os%d_%d" % (o, n)))
                        for o in range(2) if "on%d_%d" % (o, n) in fields),
             fields.get("quantity_%d" % n, ""), fields.get("amount_%d" % n, "")) for n in (1, 2)]
    check(sent == bought and "item_name_3" not in fields, "PayPal Standard is told %r" % sent)

    _, pairs = form_pairs(c.post("checkoutans.php", {"token": token})[1], "authnet-form")
    items = [value.split("<|>") for name, value in pairs if name == "x_line_item"]
    check(items == [["PL-ROSE", "Red Rose", "Red Rose (Size: Small / Pot: Plastic)", "1", "17.99", "N"],
                    ["GT-RAKE", "Rake", "Rake", "3", "18.50", "N"]], "Authorize.Net is told %r" % items)


def limits(args):
    """Titles longer than a provider takes: every field within the
    provider's limit of bytes, and what a short field cuts stands whole
    where the provider has room for it."""
    stub, env = paypal_stub()
    server = PhpServer(args.site, env)
    try:
        c = Customer(server.base)
        token = token_of(c.get("viewitem.php?productID=0")[1])
        c.post("controller.php", {"token": token, "action": "add", "product": "0", "option1": "1"})
        c.post("controller.php", {"token": token, "action": "add", "product": "1"})
        titles = list(args.title)
        PayPalStub.calls.clear()
        c.post("checkoutpp.php", {"token": token}, follow=False)
        start = PayPalStub.calls[0] if PayPalStub.calls else {}
        names = [start.get("L_PAYMENTREQUEST_0_NAME%d" % i) for i in range(2)]
        check(names == titles, "Express Checkout is told the names %r" % names)
        check(all(utf8_bytes(v) <= 127 for k, v in start.items() if k.startswith("L_PAYMENTREQUEST_0_")),
              "an Express Checkout line field longer than 127 bytes")
        _, fields = form_fields(c.post("checkoutpps.php", {"token": token})[1], "paypal-form")
        check([fields.get("item_name_1"), fields.get("item_name_2")] == titles, "PayPal Standard is told %r" % fields)
        _, pairs = form_pairs(c.post("checkoutans.php", {"token": token})[1], "authnet-form")
        items = [value.split("<|>") for name, value in pairs if name == "x_line_item"]
        # A name longer than the field's 31 bytes is cut between words
        # (a word longer than the field inside it), the whole title in the
        # description.
        expected = [[reference, title, description, "1", price, "N"] for reference, title, description, price in
                    (("SB-TUL-10", titles[0], titles[0] + " (Colour: Red)", "8.95"),
                     ("SB-SUN", titles[1], titles[1], "3.49"))]
        check(len(items) == 2 and all(utf8_bytes(item[1]) <= 31 and item[1] != want[1] and cut_between_words(item[1], want[1]) and
                                      item[:1] + item[2:] == want[:1] + want[2:] for item, want in zip(items, expected)),
              "Authorize.Net is told %r" % items)
        check(not server.errors(), "PHP reported: %s" % server.errors()[:5])
    finally:
        server.stop()
        stub.shutdown()


def option_names(args):
    """The rose (named --name, "Red Rose" unless given) bought with options
    whose names (--title, the two) leave Express Checkout's description (127
    bytes) too little room for the chosen values (--value, the two; "Large"
    and "Terracotta" unless given) beside them: the values reach every
    provider whole, the names are cut between words, no more than the field
    needs; every field the providers are sent keeps to its limit in bytes of
    the UTF-8 sent, and no character reaches them cut."""
    stub, env = paypal_stub()
    server = PhpServer(args.site, env)
    try:
        size, pot = args.title
        large, terracotta = args.value or ["Large", "Terracotta"]
        title = args.name or "Red Rose"
        # A name is cut before a word that does not fit, so each of the two
        # leaves at most its longest word and a space of its share unused.
        longest = max(utf8_bytes(word) for word in (size + " " + pot).split())
        c = Customer(server.base)
        token = token_of(c.get("viewitem.php?productID=2")[1])
        c.post("controller.php", {"token": token, "action": "add", "product": "2", "option1": "1", "option2": "1"})
        PayPalStub.calls.clear()
        c.post("checkoutpp.php", {"token": token}, follow=False)
        start = PayPalStub.calls[0] if PayPalStub.calls else {}
        desc = start.get("L_PAYMENTREQUEST_0_DESC0", "")
        match = re.match(r"^(.*): %s / (.*): %s$" % (re.escape(large), re.escape(terracotta)), desc)
        check(match and 127 - 2 * (longest + 1) - 1 <= utf8_bytes(desc) <= 127 and match.group(1) != size and
              match.group(2) != pot and cut_between_words(match.group(1), size) and cut_between_words(match.group(2), pot),
              "Express Checkout describes the rose as %r (%d bytes)" % (desc, utf8_bytes(desc)))
        check(start.get("L_PAYMENTREQUEST_0_NAME0") == title, "Express Checkout names the rose %r" %
              start.get("L_PAYMENTREQUEST_0_NAME0"))
        check(all(utf8_bytes(v) <= 127 and "\ufffd" not in v for k, v in start.items() if k.startswith("L_PAYMENTREQUEST_0_")),
              "an Express Checkout line field over 127 bytes or with a character cut: %r" % start)
        _, fields = form_fields(c.post("checkoutpps.php", {"token": token})[1], "paypal-form")
        check([fields.get(k) for k in ("os0_1", "os1_1")] == [large, terracotta],
              "PayPal Standard is told the values %r" % [fields.get(k) for k in ("os0_1", "os1_1")])
        check(fields.get("item_name_1") == title and
              all(utf8_bytes(fields.get(k, "")) <= 64 and cut_between_words(fields.get(k, ""), whole)
                  for k, whole in (("on0_1", size), ("on1_1", pot))),
              "PayPal Standard is told the name %r and the options %r" %
              (fields.get("item_name_1"), [fields.get(k) for k in ("on0_1", "on1_1")]))
        _, pairs = form_pairs(c.post("checkoutans.php", {"token": token})[1], "authnet-form")
        items = [value.split("<|>") for name, value in pairs if name == "x_line_item"]
        described = "%s (%s: %s / %s: %s)" % (title, size, large, pot, terracotta)
        check(len(items) == 1 and utf8_bytes(items[0][1]) <= 31 and cut_between_words(items[0][1], title) and
              items[0][2] == described and utf8_bytes(described) <= 255,
              "Authorize.Net is told %r" % items)
        check(not server.errors(), "PHP reported: %s" % server.errors()[:5])
    finally:
        server.stop()
        stub.shutdown()


# What a page of a category the shop does not show says, in the shop's
# language, and what it must not say (that the shop has nothing).
GROUP_GONE = {"en": ("This category is not available.", ("All products", "There are no products here yet.")),
              "de": ("Diese Kategorie ist nicht verfügbar.", ("Alle Produkte", "Hier gibt es noch keine Produkte.")),
              "es": ("Esta categoría no está disponible.", ("Todos los productos", "Todavía no hay productos aquí."))}


def groups(args):
    """The categories of an old link (--page: one whose last product was
    taken out, one that never was) answer as a product no longer offered
    does: 404, a page of the shop in its language that says so and leads
    back, nothing of a shop without products; a category the shop shows
    (--title: its page and its name) answers with its products."""
    server = PhpServer(args.site, {})
    try:
        c = Customer(server.base)
        said, unsaid = GROUP_GONE[args.language]
        for path in args.page:
            status, page, headers = c.get(path)
            check(status == 404, "%s answers %s" % (path, status))
            shop_page(page, path, args.language, said)
            check(re.search(r"<title>%s" % re.escape(html.escape(said, quote=False)), page), "%s: not titled %r" % (path, said))
            for text in unsaid:
                check(html.escape(text, quote=False) not in page, "%s says %r" % (path, text))
            check(not missing_security_headers(headers), "%s lacks %s" % (path, missing_security_headers(headers)))
        shown, name = args.title
        status, page, _ = c.get(shown)
        check(status == 200 and html.escape(name, quote=False) in page and 'class="card"' in page and said not in page,
              "%s answers %s without %r and its products" % (shown, status, name))
        check(not server.errors(), "PHP reported: %s" % server.errors()[:5])
    finally:
        server.stop()


def utf8_bytes(text):
    """How much of a provider's field a text takes: the providers count their
    limits in bytes of the UTF-8 they are sent."""
    return len(text.encode("utf-8"))


def cut_between_words(value, whole):
    """Whether a provider's field holds a text whole, or its start cut
    between two words and marked with an ellipsis (a single word longer than
    the field is the only one cut inside)."""
    if value == whole:
        return True
    if not value.endswith("\u2026"):
        return False
    head = value[:-1]
    return whole.startswith(head) and (whole[len(head):len(head) + 1].isspace() or " " not in head.strip())


def long_order(args):
    """An order of every product of a shop with more lines than Authorize.Net
    takes (30) and an option longer than Express Checkout's field: every
    line reaches each provider within its fields' limits, nothing is cut
    inside a word or a name, and the lines the card's form has no room for
    are summed up in its last item, which names as many of them whole as its
    description holds and says in words how many others there are and for
    how much."""
    stub, env = paypal_stub()
    server = PhpServer(args.site, env)
    try:
        c = Customer(server.base)
        token = token_of(c.get("viewitem.php?productID=0")[1])
        for product in range(80):
            c.post("controller.php", {"token": token, "action": "add", "product": str(product), "option1": "1", "option2": "0"})
        lines = cart_lines(c.get("cart.php")[1])
        check(len(lines) > 35, "the cart holds only %d lines" % len(lines))
        # Every line, as PayPal Standard is told it (a field a line, room
        # enough here): the reference the order.
        _, fields = form_fields(c.post("checkoutpps.php", {"token": token})[1], "paypal-form")
        every = []
        n = 1
        while "item_name_%d" % n in fields:
            options = " / ".join("%s: %s" % (fields["on%d_%d" % (o, n)], fields.get("os%d_%d" % (o, n), ""))
                                 for o in range(2) if "on%d_%d" % (o, n) in fields)
            every.append({"title": fields["item_name_%d" % n], "reference": fields.get("item_number_%d" % n, ""),
                          "qty": fields.get("quantity_%d" % n, ""), "unit": fields.get("amount_%d" % n, ""),
                          "options": options})
            n += 1
        check(len(every) == len(lines), "PayPal Standard is told %d lines of %d" % (len(every), len(lines)))
        rose = [line for line in every if line["title"] == "Red Rose"]
        check(len(rose) == 1 and rose[0]["options"] == "Size: %s / Pot: Plastic" % args.title[0],
              "the rose's options reach PayPal Standard as %r" % (rose[0]["options"] if rose else None))

        # Authorize.Net: 29 lines of their own, the thirtieth for the rest.
        _, pairs = form_pairs(c.post("checkoutans.php", {"token": token})[1], "authnet-form")
        items = [value.split("<|>") for name, value in pairs if name == "x_line_item"]
        check(len(items) == 30 and all(len(item) == 6 for item in items), "Authorize.Net is told %d items" % len(items))
        for item, line in zip(items[:29], every):
            described = line["title"] + (" (%s)" % line["options"] if line["options"] else "")
            check(utf8_bytes(item[0]) <= 31 and utf8_bytes(item[1]) <= 31 and utf8_bytes(item[2]) <= 255 and
                  cut_between_words(item[0], line["reference"]) and cut_between_words(item[1], line["title"]) and
                  item[2] == described and item[3:] == [line["qty"], line["unit"], "N"],
                  "Authorize.Net's item %r for the line %r" % (item, line))
        rest = every[29:]
        cents = lambda line: round(float(line["unit"]) * 100) * int(line["qty"])
        # The words of the shop's language.
        more, more_for, money = {"en": ("%d more lines", "and %d more lines for %s", lambda c: "USD %.2f" % (c / 100)),
                                 "de": ("%d weitere Zeilen", "und %d weitere Zeilen für %s",
                                        lambda c: ("%.2f USD" % (c / 100)).replace(".", ","))}[args.language]
        last = items[-1] if items else [""] * 6
        check(last[1] == more % len(rest) and last[3] == "1" and
              last[4] == "%.2f" % (sum(cents(line) for line in rest) / 100),
              "Authorize.Net's last item %r stands for %d lines of %.2f" % (last[:2] + last[3:], len(rest),
                                                                         sum(cents(line) for line in rest) / 100))
        description = last[2]
        parts = description.split("; ")
        named = parts[:-1] if parts and parts[-1].startswith(more_for.split()[0] + " ") else parts
        whole = ["%s x %s%s [%s]" % (line["qty"], line["title"], " (%s)" % line["options"] if line["options"] else "",
                                     line["reference"]) for line in rest]
        others = rest[len(named):]
        summary = more_for % (len(others), money(sum(cents(line) for line in others)))
        check(utf8_bytes(description) <= 255 and named == whole[:len(named)] and 0 < len(named) < len(rest) and
              parts[-1] == summary, "Authorize.Net's last item describes %r (wanted the lines whole, then %r)" %
              (description, summary))

        # Express Checkout: the rose's long first option is shortened
        # between words, and the second option stands whole after it.
        PayPalStub.calls.clear()
        c.post("checkoutpp.php", {"token": token}, follow=False)
        start = PayPalStub.calls[0] if PayPalStub.calls else {}
        check(all(utf8_bytes(v) <= 127 for k, v in start.items() if k.startswith("L_PAYMENTREQUEST_0_")),
              "an Express Checkout line field longer than 127 bytes")
        sent = [start.get("L_PAYMENTREQUEST_0_NAME%d" % i) for i in range(len(every))]
        check(sent == [line["title"] for line in every], "Express Checkout is told the names %r" % sent)
        for i, line in enumerate(every):
            desc = start.get("L_PAYMENTREQUEST_0_DESC%d" % i, "")
            if line["title"] != "Red Rose":
                check(desc == line["options"], "Express Checkout describes %r as %r" % (line["title"], desc))
                continue
            match = re.match(r"^Size: (.*) / Pot: Plastic$", desc)
            check(utf8_bytes(desc) <= 127 and match and match.group(1) != args.title[0] and
                  cut_between_words(match.group(1), args.title[0]),
                  "Express Checkout describes the rose as %r" % desc)
        check(not server.errors(), "PHP reported: %s" % server.errors()[:5])
    finally:
        server.stop()
        stub.shutdown()


def choice_costs(base):
    """Each shipping option and each location says what it costs this cart
    before it is chosen: the amount the cart shows once it is."""
    c = Customer(base)
    token = token_of(c.get("viewitem.php?productID=0")[1])
    _, page, _ = c.post("controller.php", {"token": token, "action": "add", "product": "0"})
    for select, total in (("shipping", "shipping"), ("location", "tax")):
        # The labels of the cart as it stands (the shipping chosen last).
        page = c.get("cart.php")[1]
        listed = re.search(r'<select id="%s"[^>]*>(.*?)</select>' % select, page, re.S)
        options = re.findall(r'<option value="([^"]*)"[^>]*>([^<]*)</option>', listed.group(1) if listed else "")
        check(len(options) > 1, "the %s list offers %r" % (select, options))
        for value, label in options:
            label = html.unescape(label).replace("\xa0", " ")
            chosen = c.post("controller.php", {"token": token, "action": "settings", select: html.unescape(value)})[1]
            check(amount(chosen, total) is not None and label.endswith(": %s" % amount(chosen, total)),
                  "the %s %r: the cart then shows %s %r" % (select, label, total, amount(chosen, total)))


def republished(args):
    """The owner publishes while a customer's cart holds products: one no
    longer offered, another at a new price. The cart says which line left
    and which price changed, once; a review from before the publication
    hands nothing over."""
    site = tempfile.mkdtemp()
    shutil.copytree(args.site, site, dirs_exist_ok=True)
    stub, env = paypal_stub()
    server = PhpServer(site, env)
    try:
        c = Customer(server.base)
        token = token_of(c.get("viewitem.php?productID=0")[1])
        for product in ("0", "3"):
            c.post("controller.php", {"token": token, "action": "add", "product": product})
        review = c.post("checkoutpps.php", {"token": token})[1]
        data = os.path.join(site, "tbdata", "data", "data.php")
        with open(data, encoding="utf-8") as f:
            text = f.read()
        products = re.findall(r"<product>.*?</product>", text, re.S)
        lavender = [p for p in products if re.search(r"<internal>\s*<id>3</id>", p)]
        bulbs = [p for p in products if re.search(r"<internal>\s*<id>0</id>", p)]
        if not check(len(lavender) == 1 and len(bulbs) == 1, "the data file's products are not as expected"):
            return
        text = text.replace(lavender[0], "").replace(bulbs[0], bulbs[0].replace("<yourprice>8.95<", "<yourprice>9.95<")
                                                                   .replace("<yourprice>895<", "<yourprice>995<"))
        with open(data, "w", encoding="utf-8") as f:
            f.write(text)
        said = ["The price of Tulip Bulbs changed from USD 8.95 to USD 9.95.",
                "Lavender was taken out of your cart: the shop no longer offers it."]
        status, location, _ = hand_over(c, review, "paypal-form")
        _, page, _ = c.get("cart.php")
        check(status == 303 and [n.replace("\xa0", " ") for n in notices(page)] == said + [CART_CHANGED],
              "the review from before the publication: %s %r %r" % (status, location, notices(page)))
        check(cart_lines(page) == {0: 1} and amount(page, "subtotal") == "USD 9.95",
              "the cart after the publication holds %r for %r" % (cart_lines(page), amount(page, "subtotal")))
        _, page, _ = c.get("cart.php")
        check(notices(page) == [], "said again: %r" % notices(page))
        check(not server.errors(), "PHP reported: %s" % server.errors()[:5])
    finally:
        server.stop()
        stub.shutdown()
        shutil.rmtree(site, ignore_errors=True)


def quantities_said(base):
    """A quantity the shop changes is said on the cart page, with why, once;
    the quantity fields carry the limits."""
    c = Customer(base)
    token = token_of(c.get("viewitem.php?productID=7")[1])
    add = lambda product, quantity: c.post("controller.php", {"token": token, "action": "add", "product": str(product),
                                                               "quantity": str(quantity)})[1]
    page = add(7, 4)
    check(notices(page) == [] and cart_lines(page) == {7: 4}, "4 rakes: %r %r" % (notices(page), cart_lines(page)))
    cases = [
        ("4 + 4 rakes", lambda: add(7, 4), 7, 4, "Rake is sold 2 to 4 at a time: your cart holds 4."),
        ("12000 spades", lambda: add(6, 12000), 6, 9999, "Spade is sold 1 to 9999 at a time: your cart holds 9999."),
        ("9999 + 5 spades", lambda: add(6, 5), 6, 9999, "Spade is sold 1 to 9999 at a time: your cart holds 9999."),
        ("the watering can", lambda: add(8, 1), 8, 1, None),
        ("the watering can twice", lambda: add(8, 1), 8, 1,
         "Watering Can comes only in a quantity of 1: your cart holds 1."),
    ]
    for where, step, product, held, said in cases:
        page = step()
        check(cart_lines(page).get(product) == held, "%s: the cart holds %r" % (where, cart_lines(page).get(product)))
        check(notices(page) == ([said] if said else []), "%s: the cart says %r" % (where, notices(page)))
    # Said once: the next cart page says nothing.
    check(notices(c.get("cart.php")[1]) == [], "the notice stays after it was shown")
    # A product page's quantity field that could not be read (a browser
    # sends letters typed into it as nothing) adds nothing, and says so.
    other = Customer(base)
    other_token = token_of(other.get("viewitem.php?productID=6")[1])
    for typed in ("", "abc", "1.5"):
        page = other.post("controller.php", {"token": other_token, "action": "add", "product": "6", "quantity": typed})[1]
        check(cart_lines(page) == {} and notices(page) ==
              ["The quantity of Spade could not be read: please type a whole number. Nothing was added to your cart."],
              "a product page's quantity of %r: the cart holds %r and says %r" % (typed, cart_lines(page), notices(page)))
    # Nothing or less, sent past the field's check: nothing is added, to a
    # new line or to one the cart holds, whatever the product's rule, and
    # the customer is told.
    # The least quantity said is the product's own (the rake's range
    # starts at 2).
    other.post("controller.php", {"token": other_token, "action": "add", "product": "7", "quantity": "3"})
    for product, typed, title, least, shown in ((6, "0", "Spade", 1, "0"), (6, "-1", "Spade", 1, "-1"),
                                                (7, "0", "Rake", 2, "0"), (7, " -2 ", "Rake", 2, "-2"),
                                                (7, "-" + "9" * 20, "Rake", 2, "-" + "9" * 20),
                                                (8, "0", "Watering Can", 1, "0")):
        page = other.post("controller.php", {"token": other_token, "action": "add", "product": str(product),
                                             "quantity": typed})[1]
        check(cart_lines(page) == {7: 3} and notices(page) ==
              ["The quantity of %s must be %d or more, not %s. Nothing was added to your cart." % (title, least, shown)],
              "a product page's quantity of %r for %s: the cart holds %r and says %r" %
              (typed, title, cart_lines(page), notices(page)))
    # A whole number of more digits than the cart reads is a quantity too
    # large, held at the most the product is sold in, as any other.
    huge = "12345678901234567890"
    rake_line = re.search(r'name="line" value="(7:[^"]*)"', other.get("cart.php")[1])
    for where, fields, product, held, said in (
            ("added", {"action": "add", "product": "6"}, 6, 9999, "Spade is sold 1 to 9999 at a time: your cart holds 9999."),
            ("added to the rake", {"action": "add", "product": "7"}, 7, 4, "Rake is sold 2 to 4 at a time: your cart holds 4."),
            ("typed in the cart", {"action": "update", "line": rake_line.group(1) if rake_line else ""}, 7, 4,
             "Rake is sold 2 to 4 at a time: your cart holds 4.")):
        page = other.post("controller.php", dict(fields, token=other_token, quantity=huge))[1]
        check(cart_lines(page).get(product) == held and notices(page) == [said],
              "a quantity of 20 digits %s: the cart holds %r and says %r" % (where, cart_lines(page), notices(page)))
    line = re.search(r'name="line" value="(6:[^"]*)"', other.get("cart.php")[1])
    page = other.post("controller.php", {"token": other_token, "action": "update", "line": line.group(1) if line else "",
                                         "quantity": "-" + huge})[1]
    check(cart_lines(page).get(6) == 9999 and notices(page) ==
          ["The quantity of Spade cannot be below 0: your cart still holds 9999 (0 takes the line out of your cart)."],
          "a quantity of -20 digits typed in the cart: %r %r" % (cart_lines(page), notices(page)))
    _, page, _ = c.get("cart.php")
    line = re.search(r'name="line" value="(7:[^"]*)"', page)
    if check(line is not None, "no line of the rake"):
        _, page, _ = c.post("controller.php", {"token": token, "action": "update", "line": line.group(1), "quantity": "1"})
        check(notices(page) == ["Rake is sold 2 to 4 at a time: your cart holds 2."] and cart_lines(page).get(7) == 2,
              "the rake updated to 1: %r" % notices(page))
    # The fields take 0 (it takes the line out) up to the most a line
    # holds, and are never sent empty.
    fields = {int(p): f for p, f in re.findall(r'data-product="(\d+)">.*?(<input type="number"[^>]*>)', page, re.S)}
    for product, most in ((7, 4), (6, 9999)):
        field = fields.get(product, "")
        check('min="0"' in field and 'max="%d"' % most in field and "required" in field,
              "the quantity field of product %d: %r" % (product, field))
    # What the field's check lets through: 0 takes the line out, a quantity
    # that cannot be read changes nothing and says so.
    line = re.search(r'name="line" value="(6:[^"]*)"', page).group(1)
    for typed in ("", "abc", "1.5"):
        _, page, _ = c.post("controller.php", {"token": token, "action": "update", "line": line, "quantity": typed})
        check(cart_lines(page).get(6) == 9999 and notices(page) ==
              ["The quantity could not be read: please type a whole number (0 takes the line out of your cart)."],
              "a quantity of %r: the cart holds %r and says %r" % (typed, cart_lines(page), notices(page)))
    # Below 0, past the field's check: the line stays and the cart says
    # why; 0 takes it out, and the cart says so.
    for typed in ("-1", "-9999"):
        _, page, _ = c.post("controller.php", {"token": token, "action": "update", "line": line, "quantity": typed})
        check(cart_lines(page).get(6) == 9999 and notices(page) ==
              ["The quantity of Spade cannot be below 0: your cart still holds 9999 (0 takes the line out of your cart)."],
              "a quantity of %r: the cart holds %r and says %r" % (typed, cart_lines(page), notices(page)))
    _, page, _ = c.post("controller.php", {"token": token, "action": "update", "line": line, "quantity": "0"})
    check(6 not in cart_lines(page) and notices(page) == ["Spade was taken out of your cart: its quantity was set to 0."],
          "a quantity of 0: %r %r" % (cart_lines(page), notices(page)))


def stale_tab(base):
    """A cart page left open in a tab while another tab removed a line: its
    update (or removal) of that line says that the cart changed and shows
    the cart as it is."""
    c = Customer(base)
    token = token_of(c.get("viewitem.php?productID=6")[1])
    c.post("controller.php", {"token": token, "action": "add", "product": "6"})
    c.post("controller.php", {"token": token, "action": "add", "product": "3"})
    _, stale, _ = c.get("cart.php")
    line = re.search(r'name="line" value="(6:[^"]*)"', stale)
    if not check(line is not None, "no line of the spade"):
        return
    c.post("controller.php", {"token": token, "action": "remove", "line": line.group(1)})
    said = "Your cart changed in another window or tab. This is what it holds now."
    for action, fields in (("update", {"quantity": "3"}), ("remove", {})):
        status, page, _ = c.post("controller.php", dict({"token": token_of(stale), "action": action,
                                                         "line": line.group(1)}, **fields))
        check(status == 200 and notices(page) == [said] and cart_lines(page) == {3: 1},
              "a stale tab's %s: %s %r %r" % (action, status, notices(page), cart_lines(page)))
    # Another tab emptied the cart: the same, over the empty cart.
    lavender = re.search(r'name="line" value="(3:[^"]*)"', stale).group(1)
    c.post("controller.php", {"token": token, "action": "remove", "line": lavender})
    _, page, _ = c.post("controller.php", {"token": token, "action": "update", "line": lavender, "quantity": "2"})
    check("Your cart is empty." in page and notices(page) == [said], "a stale tab over an empty cart: %r" % notices(page))


def handoff_page(page, where):
    """The page that hands the order to a payment provider: a review step
    like the others, and the text that introduces the order stands before
    it."""
    review_step(page, where)
    lead, table = page.find("Your order:"), page.find('class="cart-table"')
    check(0 <= lead < table, "%s: \"Your order:\" at %d, the order at %d" % (where, lead, table))


# The files of an English shop's site that the pages include or read and
# that no customer calls: the engine, the payment add-ons, the data file and
# the page includes (each carries the stylesheet of a page).
ENGINE_FILES = [
    "tbdata/php/shop.php", "tbdata/php/payments.php", "tbdata/php/cart.php", "tbdata/php/headers.php",
    "tbdata/data/goppwps.inc.php", "tbdata/data/goauthnet.inc.php", "tbdata/data/resultauthnet.inc.php",
    "tbdata/data/data.php",
    "tbdata/data/index.inc.php", "tbdata/data/catpage.inc.php", "tbdata/data/group.inc.php",
    "tbdata/data/product.inc.php", "tbdata/data/about.inc.php", "tbdata/data/delivery.inc.php",
    "tbdata/data/cart.inc.php", "tbdata/data/cart_pp_1.inc.php", "tbdata/data/cart_pp_2.inc.php",
    "tbdata/data/cart_authnet_1.inc.php", "tbdata/data/paymentdetails.inc.php", "tbdata/data/paymentfinal.inc.php",
]


def php_files_under(site, folder):
    """The site's PHP files below the folder, as paths of the site."""
    found = []
    for root, _, files in os.walk(os.path.join(site, folder)):
        found += [os.path.relpath(os.path.join(root, f), site).replace(os.sep, "/") for f in files if f.endswith(".php")]
    return found


def engine_file_refused(c, path):
    status, page, headers = c.get(path)
    check(status == 404 and page.strip() == "", "%s answers %s with %r" % (path, status, page[:80]))
    missing = missing_security_headers(headers)
    check(not missing, "%s (%s) lacks %s" % (path, status, ", ".join(missing)))


# How many lines the first time ("2026-12-15 17:53 UTC") in the cart's
# notice of a held payment takes (0: no such notice or time).
TIME_LINES = """
(() => {
  const note = [...document.querySelectorAll('.notice')].find(n => n.textContent.includes('holds it for review'));
  if (!note) return 0;
  const walker = document.createTreeWalker(note, NodeFilter.SHOW_TEXT);
  for (let node = walker.nextNode(); node; node = walker.nextNode()) {
    const found = /\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d UTC/.exec(node.data);
    if (!found) continue;
    const range = document.createRange();
    range.setStart(node, found.index);
    range.setEnd(node, found.index + found[0].length);
    return new Set([...range.getClientRects()].map(r => Math.round(r.bottom))).size;
  }
  return 0;
})()
"""


def held_notice_on_phones(browser, base):
    """The browser's cart (a product in it) paid by card, which the
    provider holds for review: on a phone's screen of any width the time
    in the cart's notice stands on one line."""
    browser.navigate(base + "cart.php")
    browser.click("form[action='checkoutans.php'] button")
    wait_for(browser, "!!document.querySelector('#authnet-form button')")
    # The review's button, pressed without following the shop on to the
    # provider's site: the order is handed over in the browser's session.
    sent = browser.call("Runtime.evaluate", {"expression": """
        (async () => {
          const form = document.querySelector('#authnet-form');
          const pairs = [...new FormData(form)];
          await fetch(form.action, {method: 'POST', body: new URLSearchParams(pairs), redirect: 'manual'});
          return pairs;
        })()""", "awaitPromise": True, "returnByValue": True}, session=True)
    pairs = sent.get("result", {}).get("value") or []
    Customer(base).post("authnetrelay.php", dict([tuple(pair) for pair in pairs], x_response_code="4"))
    try:
        for width in range(280, 431, 10):
            emulate(browser, width, 800, 3)
            browser.navigate(base + "cart.php")
            lines = browser.evaluate(TIME_LINES)
            check(lines == 1, "browser: the held payment's time on a screen %d wide takes %r lines" % (width, lines))
    finally:
        browser.call("Emulation.clearDeviceMetricsOverride", {}, session=True)


def browser_walk(base, args):
    """Product page -> add to cart -> cart totals -> checkout form; a cart
    page of a session that ended, its ways to pay pressed."""
    profile = tempfile.mkdtemp()
    browser = Chromium(args.chromium, profile)
    try:
        browser.navigate(base + "viewitem.php?productID=2")
        check(browser.evaluate("document.title").startswith("Red Rose"), "browser: product page title")
        browser.screenshot(os.path.join(args.shots, "php-product.png"))
        browser.evaluate("document.querySelector('#option1').value = '1'")
        browser.click("form.buy button[type=submit]")
        # Red Rose 17.99, International (8.25% Plants), base shipping 4.95.
        total = browser.evaluate("document.getElementById('cart-total').textContent")
        check(total == "USD\xa024.42", "browser: cart total %r" % total)
        check(browser.evaluate("document.body.innerText.includes('Size: Large')"), "browser: option not shown")
        browser.screenshot(os.path.join(args.shots, "php-cart.png"))
        browser.click("form[action='checkoutpps.php'] button")
        business = browser.evaluate("document.querySelector('#paypal-form input[name=business]').value")
        check(business == "owner@garden.example", "browser: business %r" % business)
        browser.screenshot(os.path.join(args.shots, "php-checkout.png"))
        # The cart page kept open past the end of its session (the
        # browser's cookie gone): each of its ways to pay, pressed, says
        # that the form expired.
        for button in ("checkoutpps.php", "checkoutans.php", "checkoutpp.php"):
            browser.navigate(base + "cart.php")
            browser.call("Network.clearBrowserCookies", session=True)
            browser.click("form[action='%s'] button" % button)
            heading = browser.evaluate("(document.querySelector('main h1') || {}).textContent")
            check(heading == "This form has expired." and browser.evaluate("location.pathname") == "/" + button,
                  "browser: %s pressed on a cart page of a session that ended shows %r at %r" %
                  (button, heading, browser.evaluate("location.pathname")))
            browser.navigate(base + "viewitem.php?productID=2")
            browser.click("form.buy button[type=submit]")
        # A review kept open past the end of its session: its Pay button
        # says that the form expired, as the cart's do.
        for button, form in (("checkoutpps.php", "paypal-form"), ("checkoutans.php", "authnet-form")):
            browser.navigate(base + "cart.php")
            browser.click("form[action='%s'] button" % button)
            wait_for(browser, "!!document.querySelector('#%s button')" % form)
            browser.call("Network.clearBrowserCookies", session=True)
            browser.click("#%s button" % form)
            heading = browser.evaluate("(document.querySelector('main h1') || {}).textContent")
            check(heading == "This form has expired.",
                  "browser: the %s review's button pressed after its session ended shows %r" % (form, heading))
            browser.navigate(base + "viewitem.php?productID=2")
            browser.click("form.buy button[type=submit]")
        held_notice_on_phones(browser, base)
    finally:
        browser.close()


def spanish(base):
    """What the Spanish shop says of a cart and of a payment: a choice's
    cost, the thanks, the return again and a return it does not know."""
    c = Customer(base)
    token = token_of(c.get("viewitem.php?productID=0")[1])
    _, page, _ = c.post("controller.php", {"token": token, "action": "add", "product": "0"})
    check('<html lang="es"' in page and re.search(r'<label for="location">Destino para los impuestos</label>', page) and
          re.search(r"<option[^>]*>[^<]*: [0-9]+,[0-9]{2}(&nbsp;|\xa0)USD</option>", page),
          "the Spanish cart's choices: %r" % re.findall(r"<label[^>]*>[^<]*</label>|<option[^>]*>[^<]*</option>", page)[:4])
    review = c.post("checkoutpps.php", {"token": token})[1]
    _, fields = form_fields(review, "paypal-form")
    back = fields.get("return", "")[len(base):]
    said = notices(c.get(back)[1])
    check(said == ["Este pedido nunca se entregó a PayPal: no se pagó nada por él. Su carrito sigue como estaba."],
          "the Spanish return of an order never handed over says %r" % said)
    first = hand_over(c, review, "paypal-form")[0]
    again = hand_over(c, review, "paypal-form")[0]
    said = notices(c.get("cart.php")[1])
    check(first == 307 and again == 303 and len(said) == 1 and re.match(r"Este pedido se entregó a PayPal el \d{4}-\d\d-\d\d \d\d:\d\d UTC\. Si lo pagó, "
                                      r"el recibo de PayPal es el comprobante de su pago\.", said[0]),
          "the Spanish second hand-over says %r" % said)
    # The cart opened again (a new tab) still says so, and a new checkout's
    # review says that it is a new order.
    again_said = notices(c.get("cart.php")[1])
    new_said = notices(c.post("checkoutpps.php", {"token": token})[1])
    check(again_said == said and len(new_said) == 1 and
          re.match(r"Su carrito se entregó a PayPal el \d{4}-\d\d-\d\d \d\d:\d\d UTC\. Si lo pagó, el recibo de PayPal es el "
                   r"comprobante de su pago\. Este es un pedido nuevo: continúe solo si no pagó\.$", new_said[0]),
          "the Spanish cart again says %r, a new review %r" % (again_said, new_said))
    held = first_paragraph(Customer(base).post("authnetrelay.php", {"x_response_code": "4"})[1])
    check(held == "Authorize.Net recibió su pago con tarjeta y lo retiene para su revisión. Authorize.Net le avisará "
                  "cuando termine la revisión: no vuelva a pagar este pedido.", "the Spanish relay page of a payment held says %r" % held)
    # PayPal Standard tells the shop nothing of a payment: the return says
    # what the shop knows.
    said = first_paragraph(c.get(back)[1])
    check(re.match(r"Su pedido se entregó a PayPal el \d{4}-\d\d-\d\d \d\d:\d\d UTC\. Si lo pagó, el recibo de PayPal es "
                   r"el comprobante de su pago\.$", said or ""), "the Spanish thanks say %r" % said)
    said = notices(c.get(back)[1])
    check(len(said) == 1 and re.match(r"Su pedido se entregó a PayPal el \d{4}-\d\d-\d\d \d\d:\d\d UTC y usted volvió de "
                                      r"PayPal: el pedido ya no está en su carrito\. Si lo pagó, el recibo de PayPal es el "
                                      r"comprobante de su pago\.$", said[0]),
          "the Spanish return again says %r" % said)
    # A card order held for review, then paid with another card.
    headings, said, cart = paid_again_said(base, ("held", "paid"))
    check(headings == ["Este carrito se pagó dos veces"] and
          said == "Authorize.Net cobró un pago de este pedido y retiene otro para su revisión: este carrito se pagó dos "
                  "veces. Pida a la tienda que le devuelva uno de los pagos." and
          len(cart) == 1 and re.match(r"Authorize\.Net cobró un pago de su pedido, que pasó a Authorize\.Net el "
                                      r"\d{4}-\d\d-\d\d \d\d:\d\d UTC, y retiene otro para su revisión: este carrito se "
                                      r"pagó dos veces\. Pida a la tienda que le devuelva uno de los pagos\.$", cart[0]),
          "the Spanish order paid again: the relay page is headed %r and says %r, the cart %r" % (headings, said, cart))
    said = notices(Customer(base).get("checkoutpps.php?paid=" + "2" * 32)[1])
    check(said == ["Este pedido no está en este carrito. Si lo pagó, el recibo de PayPal es su comprobante del pago."],
          "the Spanish return of an unknown order says %r" % said)
    said = card_return_said(base)
    check(len(said) == 2 and
          re.match(r"Este pedido se entregó a Authorize\.Net el \d{4}-\d\d-\d\d \d\d:\d\d UTC, y Authorize\.Net todavía "
                   r"no ha informado a la tienda de ningún pago de este pedido\. Si lo pagó, el recibo de Authorize\.Net "
                   r"es el comprobante de su pago\.$", said[0]) and
          re.match(r"Este pedido se entregó a Authorize\.Net el \d{4}-\d\d-\d\d \d\d:\d\d UTC\. Si lo pagó", said[1]),
          "the Spanish card return opened before paying says %r" % said)


def paid_again_said(base, words):
    """A card order paid with each of words in turn ('paid', 'held'; the
    customer went Back to the provider's form between): the last relay
    page's heading and first paragraph, and what the cart says after."""
    c = Customer(base)
    token = token_of(c.get("viewitem.php?productID=3")[1])
    c.post("controller.php", {"token": token, "action": "add", "product": "3"})
    _, _, pairs = hand_over(c, c.post("checkoutans.php", {"token": token})[1], "authnet-form")
    page = ""
    for n, word in enumerate(words):
        page = Customer(base).post("authnetrelay.php", dict(pairs, x_response_code=RELAY_CODES[word],
                                                            x_trans_id=str(4000333 + n)))[1]
    return page_names(page)[1], first_paragraph(page), notices(c.get("cart.php")[1])


def card_return_said(base):
    """A card order handed over, its return address opened before the
    relay said anything: what the cart says then, and when shown again."""
    c = Customer(base)
    token = token_of(c.get("viewitem.php?productID=3")[1])
    c.post("controller.php", {"token": token, "action": "add", "product": "3"})
    _, _, pairs = hand_over(c, c.post("checkoutans.php", {"token": token})[1], "authnet-form")
    said = notices(c.get("checkoutans.php?paid=" + dict(pairs).get("order", ""))[1])
    return said + notices(c.get("cart.php")[1])


def every_text_translated(site, lang):
    """Every text the engine and its payment add-ons say through vs_t, as
    written in their source, has an entry in the shop's language file."""
    said = set()
    for path in php_files_under(site, "tbdata/php") + php_files_under(site, "tbdata/data"):
        if path.count("/") == 2 and not path.endswith("/data.php"):
            with open(os.path.join(site, path), encoding="utf-8") as f:
                said.update(re.findall(r"vs_t\('((?:[^'\\]|\\.)*)'\)", f.read()))
    with open(os.path.join(site, "tbdata", "data", lang, "language.dat.php"), encoding="utf-8") as f:
        known = set(re.findall(r"^\s*'((?:[^'\\]|\\.)*)' =>", f.read(), re.M))
    check(len(said) > 40, "the engine's texts were not found: %r" % sorted(said))
    missing = sorted(said - known)
    check(not missing, "texts the %s shop says in English: %r" % (lang, missing))


def language(args):
    every_text_translated(args.site, args.language)
    stub, env = paypal_stub()
    server = PhpServer(args.site, env)
    if args.language == "es":
        try:
            spanish(server.base)
            check(not server.errors(), "PHP reported: %s" % server.errors()[:5])
        finally:
            server.stop()
            stub.shutdown()
        return
    try:
        c = Customer(server.base)
        _, page, _ = c.get("index.php")
        check('<html lang="de"' in page and "Empfohlene Produkte" in page, "German home page is not German")
        _, page, _ = c.get("viewitem.php?productID=0")
        check("In den Warenkorb" in page, "German product page is not German")
        _, page, _ = c.post("controller.php", {"token": token_of(page), "action": "add", "product": "0"})
        for text in ["Zwischensumme", "Gesamt", "Versand", "Weiter einkaufen"]:
            check(text in page, "German cart lacks %r" % text)
        check(amount(page, "total") == "14,64 USD", "German cart amount %r" % amount(page, "total"))
        # What the shop says of the cart, in German too: a quantity it
        # changed, and a line that a stale tab no longer finds.
        token = token_of(page)
        _, page, _ = c.post("controller.php", {"token": token, "action": "add", "product": "7", "quantity": "9"})
        check(notices(page) == ["Rake gibt es in Mengen von 2 bis 4: Ihr Warenkorb enthält 4."],
              "the German cart says %r of the rake" % notices(page))
        _, said, _ = c.post("controller.php", {"token": token, "action": "add", "product": "6", "quantity": "abc"})
        check(notices(said) == ["Die Menge von Spade konnte nicht gelesen werden: Bitte geben Sie eine ganze Zahl ein. "
                                "Ihrem Warenkorb wurde nichts hinzugefügt."] and 6 not in cart_lines(said),
              "the German cart says %r of letters in a quantity" % notices(said))
        line = re.search(r'name="line" value="(7:[^"]*)"', page)
        c.post("controller.php", {"token": token, "action": "remove", "line": line.group(1) if line else ""})
        _, page, _ = c.post("controller.php", {"token": token, "action": "update", "line": line.group(1) if line else "",
                                               "quantity": "3"})
        check(notices(page) == ["Ihr Warenkorb wurde in einem anderen Fenster oder Tab geändert. Das ist sein jetziger Inhalt."],
              "the German cart says %r of a stale tab" % notices(page))
        # The checkout's end and the page of an expired form speak German too.
        found = dict(checkout_pages(c, token_of(page)))
        review = found.get("express review", "")
        for text in ["Lieferadresse", "Zurück zum Warenkorb", "Jetzt bezahlen", "Versandart: ", "Lieferort für die Steuer: "]:
            check(text in review, "the German review page lacks %r" % text)
        check(marked_steps(review) == ["Prüfen"], "German review page marks %r" % marked_steps(review))
        for name in ("express review", "paypal standard"):
            title = re.search(r"<title>([^<]*) \u2013 ", found.get(name, ""))
            heading = re.search(r"<h1[^>]*>([^<]*)</h1>", found.get(name, ""))
            check(title and title.group(1) == "Bestellung prüfen" and heading and heading.group(1) == "Bestellung prüfen",
                  "the German %s is named %r, %r" % (name, title and title.group(1), heading and heading.group(1)))
        for name in ("express paid", "back from paypal"):
            check(marked_steps(found.get(name, "")) == ["Fertig"], "German %s marks %r" % (name, marked_steps(found.get(name, ""))))
        # What the shop knows after the payment, in German.
        said = first_paragraph(found.get("express paid", ""))
        check(said == "Ihre Bestellung wurde an PayPal übergeben. PayPal bestätigt Ihnen die Zahlung: "
                      "Die Quittung ist Ihr Beleg dieser Bestellung.", "the German thanks after Express say %r" % said)
        # PayPal Standard tells the shop nothing of a payment.
        said = first_paragraph(found.get("back from paypal", ""))
        check(re.match(r"Ihre Bestellung wurde am \d{4}-\d\d-\d\d \d\d:\d\d UTC an PayPal übergeben\. Wenn Sie bezahlt "
                       r"haben, ist die Quittung von PayPal der Beleg Ihrer Zahlung\.$", said or ""),
              "the German thanks after PayPal Standard say %r" % said)
        # A card order held for review, then paid with another card.
        headings, said, cart = paid_again_said(server.base, ("held", "paid"))
        check(headings == ["Dieser Warenkorb wurde zweimal bezahlt"] and
              said == "Authorize.Net hat eine Zahlung für diese Bestellung angenommen und hält eine weitere zur Prüfung "
                      "zurück: Dieser Warenkorb wurde zweimal bezahlt. Bitte wenden Sie sich an den Shop, damit er eine "
                      "der Zahlungen zurückerstattet." and
              len(cart) == 1 and re.match(r"Authorize\.Net hat eine Zahlung für Ihre am \d{4}-\d\d-\d\d \d\d:\d\d UTC "
                                          r"übergebene Bestellung angenommen und hält eine weitere zur Prüfung zurück: "
                                          r"Dieser Warenkorb wurde zweimal bezahlt\. Bitte wenden Sie sich an den Shop, "
                                          r"damit er eine der Zahlungen zurückerstattet\.$", cart[0]),
              "the German order paid again: the relay page is headed %r and says %r, the cart %r" % (headings, said, cart))
        said = card_return_said(server.base)
        check(len(said) == 2 and
              re.match(r"Diese Bestellung wurde am \d{4}-\d\d-\d\d \d\d:\d\d UTC an Authorize\.Net übergeben, und "
                       r"Authorize\.Net hat dem Shop noch keine Zahlung dafür gemeldet\. Wenn Sie bezahlt haben, ist die "
                       r"Quittung von Authorize\.Net der Beleg Ihrer Zahlung\.$", said[0]) and
              re.match(r"Diese Bestellung wurde am \d{4}-\d\d-\d\d \d\d:\d\d UTC an Authorize\.Net übergeben\. Wenn Sie "
                       r"bezahlt haben, ist die Quittung von Authorize\.Net der Beleg Ihrer Zahlung\. Wenn nicht, können "
                       r"Sie den Inhalt Ihres Warenkorbs erneut als neue Bestellung aufgeben\.$", said[1]),
              "the German card return opened before paying says %r" % said)
        shop_page(found.get("expired form", ""), "the German expired form's page", "de", "Dieses Formular ist abgelaufen.")
        held = first_paragraph(Customer(server.base).post("authnetrelay.php", {"x_response_code": "4"})[1])
        check(held == "Authorize.Net hat Ihre Kartenzahlung erhalten und hält sie zur Prüfung zurück. Authorize.Net teilt "
                      "Ihnen mit, wenn die Prüfung abgeschlossen ist: Bitte bezahlen Sie diese Bestellung nicht noch einmal.",
              "the German relay page of a payment held says %r" % held)
        # The language folder's files, one level deeper than the others.
        for path in php_files_under(args.site, "tbdata/data/de"):
            engine_file_refused(c, path)
        check(len(php_files_under(args.site, "tbdata/data/de")) > 10, "the German includes are not in tbdata/data/de")
        check(not server.errors(), "PHP reported: %s" % server.errors()[:5])
    finally:
        server.stop()
        stub.shutdown()


def pages(args):
    stub, env = paypal_stub(standard=True)
    server = PhpServer(args.site, env)
    try:
        c = Customer(server.base)
        os.makedirs(args.save, exist_ok=True)

        def save(path, page):
            name = re.sub(r"[^A-Za-z0-9]+", "_", path).strip("_") + ".html"
            with open(os.path.join(args.save, name), "w", encoding="utf-8") as f:
                f.write(page)

        queue, seen = ["index.php"], set()
        while queue and len(seen) < 300:
            path = queue.pop(0)
            if path in seen:
                continue
            seen.add(path)
            status, page, _ = c.get(path)
            check(status == 200, "%s: status %s" % (path, status))
            save(path, page)
            for href in re.findall(r'href="([^"]*)"', page):
                parts = urllib.parse.urlsplit(html.unescape(href))
                if not parts.scheme and not parts.netloc and parts.path.endswith(".php"):
                    queue.append(parts.path + ("?" + parts.query if parts.query else ""))
        check(len(seen) > 10, "only %d pages reached" % len(seen))
        _, page, _ = c.get("viewitem.php?productID=0")
        status, page, _ = c.post("controller.php", {"token": token_of(page), "action": "add", "product": "0"})
        check(status == 200 and "Tulip Bulbs" in page, "the cart with a product: status %s" % status)
        save("cart with a product", page)
        # The checkout's pages on every path: handed to PayPal Standard and
        # back, Express Checkout's review and end, and a form that expired.
        for name, page in checkout_pages(c, token_of(page)):
            save(name, page)
        if args.chromium and os.path.exists(args.chromium):
            audit(server.base, args)
        check(not server.errors(), "PHP reported: %s" % server.errors()[:5])
        check(not server.missing(), "the pages asked for files the site doesn't have: %s" % server.missing()[:5])
    finally:
        server.stop()
        stub.shutdown()


def checkout_pages(c, token):
    """The pages at the checkout's end for a customer whose cart is filled,
    each (name, page) as the customer got it: Express Checkout's review and
    its end, PayPal Standard's hand-over and the return from it, the card's
    relay pages, Express Checkout's page of a refused payment, and the page
    of a form that expired."""
    found = []
    # PayPal's login page sends the customer back to the review.
    c.post("checkoutpp.php", {"token": token}, follow=False)
    status, page, _ = c.get("checkoutpp.php?token=EC-TEST123&PayerID=PAYER1")
    check(status == 200 and 'value="confirm"' in page, "express review: status %s" % status)
    found.append(("express review", page))
    status, page, _ = c.post("checkoutpp.php", form_fields(page, "express-form")[1])
    check(status == 200 and "cart-table" not in page, "express end: status %s" % status)
    found.append(("express paid", page))
    _, page, _ = c.get("viewitem.php?productID=0")
    c.post("controller.php", {"token": token, "action": "add", "product": "0"})
    _, page, _ = c.post("checkoutpps.php", {"token": token})
    found.append(("paypal standard", page))
    _, fields = form_fields(page, "paypal-form")
    hand_over(c, page, "paypal-form")
    status, page, _ = c.get(fields.get("return", "")[len(c.base):])
    check(status == 200, "back from PayPal Standard: status %s" % status)
    found.append(("back from paypal", page))
    # The card's relay page of a payment refused, refused as a duplicate and
    # held for review (its addresses, absolute for the provider's site,
    # made the site's again), and Express Checkout's page of a payment
    # PayPal refused.
    for name, result in (("card declined", {"x_response_code": "2",
                                            "x_response_reason_text": "This transaction has been declined."}),
                         ("card duplicate", {"x_response_code": "3", "x_response_reason_code": "11",
                                             "x_response_reason_text": "A duplicate transaction has been submitted."}),
                         ("card held", {"x_response_code": "4"})):
        status, page, _ = Customer(c.base).post("authnetrelay.php", result)
        check(status == 200, "the relay page of a %s: status %s" % (name, status))
        found.append((name, page.replace(c.base, "")))
    c.post("controller.php", {"token": token, "action": "add", "product": "0"})
    c.post("checkoutpp.php", {"token": token}, follow=False)
    review = c.get("checkoutpp.php?token=EC-TEST123&PayerID=PAYER1")[1]
    PayPalStub.refuse = ("DoExpressCheckoutPayment",)
    try:
        status, page, _ = c.post("checkoutpp.php", form_fields(review, "express-form")[1])
    finally:
        PayPalStub.refuse = ()
    check(status == 200 and "express-form" not in page, "express refused: status %s" % status)
    found.append(("express refused", page))
    status, page, _ = c.post("controller.php", {"action": "add", "product": "0"})
    check(status == 403, "a form without its token answers %s" % status)
    found.append(("expired form", page))
    return found


# Every element's own text against the colour behind it (the first opaque
# background up the tree; a gradient counts as its two ends), and every
# picture against the pixels of its file (naturalWidth: the file's width, or
# for a srcset the width the chosen file stands for); and the page no wider
# than the screen.
AUDIT = r"""
(() => {
  const rgb = s => (s.match(/[\d.]+/g) || []).map(Number);
  const lum = c => { const f = v => { v /= 255; return v <= 0.03928 ? v / 12.92 : Math.pow((v + 0.055) / 1.055, 2.4); };
                     return 0.2126 * f(c[0]) + 0.7152 * f(c[1]) + 0.0722 * f(c[2]); };
  const ratio = (a, b) => { const x = lum(a), y = lum(b); return (Math.max(x, y) + 0.05) / (Math.min(x, y) + 0.05); };
  const mix = (top, bottom) => { const a = top.length > 3 ? top[3] : 1; return [0, 1, 2].map(i => top[i] * a + bottom[i] * (1 - a)); };
  function backgrounds(e) {
    const layers = [];
    for (; e; e = e.parentElement) {
      const st = getComputedStyle(e);
      const image = st.backgroundImage;
      if (image && image.startsWith('linear-gradient')) {
        const stops = image.match(/rgba?\([^)]*\)/g) || [];
        return stops.map(s => layers.reduceRight((c, l) => mix(l, c), rgb(s)));
      }
      const c = rgb(st.backgroundColor);
      if (c.length >= 3 && (c.length < 4 || c[3] > 0)) {
        if (c.length < 4 || c[3] >= 1) return [layers.reduceRight((acc, l) => mix(l, acc), c.slice(0, 3))];
        layers.push(c);
      }
    }
    return [layers.reduceRight((acc, l) => mix(l, acc), [255, 255, 255])];
  }
  const problems = [];
  for (const e of document.querySelectorAll('body *')) {
    const own = [...e.childNodes].some(n => n.nodeType === 3 && n.textContent.trim());
    const st = getComputedStyle(e);
    if (!own || st.visibility === 'hidden' || st.display === 'none' || e.getClientRects().length === 0) continue;
    const box = e.getBoundingClientRect();
    if (box.right < 0 || box.bottom < 0) continue;  // moved out of sight (the skip link until focused)
    const size = parseFloat(st.fontSize), bold = parseInt(st.fontWeight) >= 700;
    const needed = size >= 24 || (bold && size >= 18.66) ? 3 : 4.5;
    let colour = rgb(st.color);
    const opacity = [...function* () { for (let x = e; x; x = x.parentElement) yield parseFloat(getComputedStyle(x).opacity); }()]
                    .reduce((a, b) => a * b, 1);
    for (const back of backgrounds(e)) {
      const c = mix([colour[0], colour[1], colour[2], (colour.length > 3 ? colour[3] : 1) * opacity], back);
      const r = ratio(c, back);
      if (r < needed) problems.push(`text "${e.textContent.trim().slice(0, 30)}" at ${r.toFixed(2)}:1 (needs ${needed})`);
    }
  }
  // The footer ends the page, and a page shorter than the screen too: no
  // strip of the page's colour below it.
  const footer = document.querySelector('footer');
  if (footer) {
    const gap = Math.max(document.documentElement.scrollHeight, window.innerHeight) -
                (footer.getBoundingClientRect().bottom + window.scrollY);
    if (gap > 1) problems.push(`a strip of ${Math.round(gap)}px below the footer`);
  }
  // The screen's width is the layout's (the page's viewport is the
  // device's): a phone's browser shows a wider page zoomed out, and the
  // window's width then grows with it.
  const screenWidth = document.documentElement.clientWidth;
  if (document.documentElement.scrollWidth > screenWidth)
    problems.push(`the page is ${document.documentElement.scrollWidth} wide on a screen of ${screenWidth}`);
  // A box that scrolls sideways hides what sticks out of it (the cart's
  // Remove button on a phone): everything fits inside.
  for (const e of document.querySelectorAll('body *')) {
    const st = getComputedStyle(e);
    if ((st.overflowX === 'auto' || st.overflowX === 'scroll') && e.scrollWidth > e.clientWidth + 1)
      problems.push(`${e.tagName.toLowerCase()}.${e.className} holds ${e.scrollWidth}px in ${e.clientWidth}px`);
  }
  for (const img of document.images) {
    if (!img.complete || img.naturalWidth === 0) { problems.push(`picture not loaded: ${img.getAttribute('src')}`); continue; }
    if (img.clientWidth > img.naturalWidth || img.clientHeight > img.naturalHeight)
      problems.push(`picture drawn at ${img.clientWidth}x${img.clientHeight}, larger than ${img.currentSrc} (${img.naturalWidth}x${img.naturalHeight})`);
  }
  return problems;
})()
"""


LOAD_ALL = """
Promise.race([new Promise(r => setTimeout(r, 5000)),
              Promise.all([...document.images].map(i => { i.loading = 'eager'; return i.decode().catch(() => 0); }))])
"""


# The cart's table on the screen: every heading and every cell's content
# apart from its neighbours' (no "Price" run into "Quantity", no "USD 8.95"
# against the quantity), an amount and a product's name on one line, each
# cell's content under its column's heading (or, where the headings are
# hidden and a line's cells stand under each other, named by its own label),
# and no column that stays empty on every line.
CART_TABLE = r"""
(() => {
  const table = document.querySelector('table.cart-table');
  if (!table) return ['no cart table'];
  const problems = [];
  const box = node => { const r = document.createRange(); r.selectNodeContents(node); return r; };
  const rects = node => [...box(node).getClientRects()].filter(r => r.width > 0 && r.height > 0);
  const lines = node => new Set(rects(node).map(r => Math.round(r.top))).size;
  const extent = node => { const rs = rects(node); if (!rs.length) return null;
    return {left: Math.min(...rs.map(r => r.left)), right: Math.max(...rs.map(r => r.right)),
            top: Math.min(...rs.map(r => r.top)), bottom: Math.max(...rs.map(r => r.bottom))}; };
  const label = node => node.textContent.trim().replace(/\s+/g, ' ').slice(0, 30);
  // The text a cell shows before its content (a CSS label).
  const cellLabel = cell => {
    const content = getComputedStyle(cell, '::before').content;
    const attr = /^attr\(([\w-]+)\)$/.exec(content);
    if (attr) return cell.getAttribute(attr[1]) || '';
    try { return content.startsWith('"') ? JSON.parse(content) : ''; } catch (e) { return ''; }
  };
  const apart = (cells, where) => {
    const spans = cells.map(c => [c, extent(c)]).filter(x => x[1]);
    for (let i = 1; i < spans.length; i++) {
      const [a, ra] = spans[i - 1], [b, rb] = spans[i];
      const sameRow = ra.top < rb.bottom && rb.top < ra.bottom;
      if (sameRow && rb.left - ra.right < 8)
        problems.push(`${where}: "${label(a)}" and "${label(b)}" are ${Math.round(rb.left - ra.right)}px apart`);
    }
  };
  const heads = [...table.tHead.rows[0].cells];
  const stacked = table.tHead.getBoundingClientRect().width <= 1;
  if (!stacked) apart(heads, 'headings');
  const columns = heads.map(() => 0);
  for (const row of table.tBodies[0].rows) {
    const cells = [...row.cells];
    apart(cells, 'line');
    cells.forEach((cell, i) => {
      const e = extent(cell);
      if (e) columns[i] += 1;
      const head = heads[i] && heads[i].getBoundingClientRect();
      if (stacked) {
        if (i > 0 && e && cellLabel(cell) !== label(heads[i]))
          problems.push(`"${label(cell)}" is named "${cellLabel(cell)}", not "${label(heads[i])}"`);
      } else if (e && head && (e.right < head.left || e.left > head.right))
        problems.push(`"${label(cell)}" does not stand under its heading "${label(heads[i])}"`);
    });
    // A product's name may wrap on a narrow screen; an amount never.
    for (const name of row.querySelectorAll('td.amount'))
      if (lines(name) > 1) problems.push(`"${label(name)}" breaks over ${lines(name)} lines`);
  }
  columns.forEach((n, i) => { if (!n) problems.push(`the column "${label(heads[i])}" stays empty`); });
  for (const cell of table.querySelectorAll('tfoot .amount, tfoot th'))
    if (lines(cell) > 1) problems.push(`"${label(cell)}" breaks over ${lines(cell)} lines`);
  return problems;
})()
"""

# The cart on a phone: every cell of its lines and totals (with its label)
# stands whole inside the cart's box and the screen, and nothing in the box
# or the page scrolls sideways. Returns the problems and, for the
# screenshot's sake, the widths measured.
CART_FITS = r"""
(() => {
  const table = document.querySelector('table.cart-table');
  if (!table) return ['no cart table'];
  const box = table.closest('.cart-box') || table.parentElement;
  const problems = [];
  const outer = box.getBoundingClientRect();
  // The screen's width as in AUDIT: the layout's, not the window's.
  const screenWidth = document.documentElement.clientWidth;
  const left = Math.max(0, outer.left + box.clientLeft), right = Math.min(screenWidth, outer.left + box.clientLeft + box.clientWidth);
  const label = node => node.textContent.trim().replace(/\s+/g, ' ').slice(0, 30);
  if (box.scrollWidth > box.clientWidth + 1)
    problems.push(`the cart's box holds ${box.scrollWidth}px in ${box.clientWidth}px: part of it needs a sideways scroll`);
  if (document.documentElement.scrollWidth > screenWidth)
    problems.push(`the page is ${document.documentElement.scrollWidth}px wide on a screen of ${screenWidth}px`);
  // (Headings kept for screen readers only, in a box of one pixel, are
  // not shown at all.)
  for (const e of box.querySelectorAll('*'))
    if (e.clientWidth > 1 && e.scrollWidth > e.clientWidth + 1 &&
        ['auto', 'scroll', 'hidden', 'clip'].includes(getComputedStyle(e).overflowX))
      problems.push(`${e.tagName.toLowerCase()}.${e.className} cuts ${e.scrollWidth}px to ${e.clientWidth}px`);
  const cells = [...table.querySelectorAll('tbody td, tfoot th, tfoot td')];
  for (const cell of cells) {
    const range = document.createRange();
    range.selectNodeContents(cell);
    const rects = [cell.getBoundingClientRect(), ...range.getClientRects()].filter(r => r.width > 0 && r.height > 0);
    for (const r of rects)
      if (r.left < left - 0.5 || r.right > right + 0.5) {
        problems.push(`"${label(cell)}" spans ${Math.round(r.left)}..${Math.round(r.right)}px, outside the ${Math.round(left)}..${Math.round(right)}px shown`);
        break;
      }
  }
  const total = document.getElementById('cart-total');
  if (!total || !total.textContent.trim()) problems.push('no total');
  return problems;
})()
"""

# The cart's quantity fields: each holds the largest quantity a line takes
# (four digits) uncut, in text of 16 px or more (a phone zooms into a
# smaller one when it takes the focus).
QUANTITY_FIELDS = r"""
(() => {
  const fields = [...document.querySelectorAll('table.cart-table input[type=number]')];
  if (!fields.length) return ['no quantity field in the cart'];
  const problems = [];
  for (const field of fields) {
    const size = parseFloat(getComputedStyle(field).fontSize);
    if (size < 16) problems.push(`a quantity field's text is ${size}px`);
    const kept = field.value;
    field.value = '9999';
    if (field.scrollWidth > field.clientWidth)
      problems.push(`"9999" takes ${field.scrollWidth}px in a quantity field of ${field.clientWidth}px`);
    field.value = kept;
  }
  return problems;
})()
"""

# Every step of the checkout (the cart, a review, the thanks, a page that
# says what went wrong) is laid out alike: the heading above the box that
# holds what the step says, and no empty band at the top of the box.
STEP_LAYOUT = r"""
(() => {
  const main = document.querySelector('main');
  const box = main && main.querySelector('.cart-box, .message-page');
  if (!box) return ['no box in the page'];
  const problems = [];
  const heading = main.querySelector('h1');
  if (!heading || box.contains(heading)) problems.push('the heading stands inside the box');
  else if (heading.getBoundingClientRect().bottom > box.getBoundingClientRect().top)
    problems.push('the heading does not stand above the box');
  const first = box.firstElementChild, st = getComputedStyle(box);
  if (first) {
    const band = first.getBoundingClientRect().top - box.getBoundingClientRect().top -
                 parseFloat(st.borderTopWidth) - parseFloat(st.paddingTop);
    if (band > 1) problems.push(`an empty band of ${Math.round(band)}px at the top of the box`);
  }
  return problems;
})()
"""

# The closed choice fields (the cart's shipping and location): the chosen
# option's text whole in the field, beside the field's arrow (20 px).
SELECTS_FIT = r"""
(() => {
  const problems = [];
  const measure = document.createElement('canvas').getContext('2d');
  for (const field of document.querySelectorAll('select')) {
    const st = getComputedStyle(field);
    measure.font = `${st.fontStyle} ${st.fontWeight} ${st.fontSize} ${st.fontFamily}`;
    const text = field.selectedIndex >= 0 ? field.options[field.selectedIndex].text : '';
    const room = field.clientWidth - parseFloat(st.paddingLeft) - parseFloat(st.paddingRight) - 20;
    const width = measure.measureText(text).width;
    if (width > room)
      problems.push(`the closed field #${field.id} cuts "${text}" (${Math.round(width)}px in ${Math.round(room)}px)`);
  }
  return problems;
})()
"""

# Records the page's layout shifts (those not caused by the customer) from
# the start of the document, with what moved, where from and when.
SHIFTS = """
window.__shifts = [];
new PerformanceObserver(list => {
  for (const entry of list.getEntries()) {
    if (entry.hadRecentInput) continue;
    const moved = (entry.sources || []).map(s => {
      const n = s.node, a = s.previousRect, b = s.currentRect;
      const name = n ? n.nodeName + (n.className ? '.' + n.className : '') + ' "' + (n.textContent || '').trim().slice(0, 30) + '"' : '?';
      return `${name} ${Math.round(a.x)},${Math.round(a.y)} -> ${Math.round(b.x)},${Math.round(b.y)}`;
    });
    window.__shifts.push({time: entry.startTime, value: entry.value, moved: moved});
  }
}).observe({type: 'layout-shift', buffered: true});
"""

# The shifts recorded from the given moment on: their sum and what moved.
SHIFTS_SINCE = """
(() => {
  const late = window.__shifts.filter(s => s.time >= %f);
  return [late.reduce((sum, s) => sum + s.value, 0), late.map(s => Math.round(s.time) + ' ms: ' + s.moved.join('; '))];
})()
"""

# Where the header's and the page's parts stand.
PLACES = """
[...document.querySelectorAll('.logo, .brand-name, .tagline, .main-nav, main, h1')]
  .map(e => { const r = e.getBoundingClientRect(); return [e.tagName + '.' + e.className, Math.round(r.left), Math.round(r.top),
                                                          Math.round(r.width), Math.round(r.height)].join(' '); })
"""

PAINTED = """
new Promise(done => {
  const ready = () => location.href !== 'about:blank' && document.readyState !== 'loading' && document.querySelector('footer');
  const wait = () => ready() ? requestAnimationFrame(() => requestAnimationFrame(() => setTimeout(done, 150))) : setTimeout(wait, 20);
  wait();
})
"""


def navigate_logo_late(browser, url, where):
    """Opens the page with the logo's file held back until the page has been
    laid out and painted without it, then lets it come: nothing may move
    (the places of the header's parts and the page's layout shift). Returns
    with the page loaded."""
    # Each page asks the server for the logo again: a copy kept from the
    # page before would come without a request to hold back.
    browser.call("Network.enable", session=True)
    browser.call("Network.setCacheDisabled", {"cacheDisabled": True}, session=True)
    browser.call("Fetch.enable", {"patterns": [{"urlPattern": "*/tbdata/images/logo.*", "requestStage": "Request"}]},
                 session=True)
    try:
        browser.events = []
        browser.call("Page.navigate", {"url": url}, session=True)
        paused = browser.wait_event("Fetch.requestPaused")
        for _ in range(100):
            try:
                browser.call("Runtime.evaluate", {"expression": PAINTED, "awaitPromise": True}, session=True)
                if browser.evaluate("location.href") == url:
                    break
            except RuntimeError:
                pass  # the page being left went away while it was asked
            time.sleep(0.05)
        early = browser.evaluate(PLACES)
        # A page read and drawn in parts on a busy machine may move as its
        # later parts come in (a row of cards grows with its tallest card):
        # what is checked is the page standing complete, then its logo.
        complete = browser.evaluate("performance.now()")
        browser.call("Fetch.continueRequest", {"requestId": paused["params"]["requestId"]}, session=True)
        browser.wait_load()
        browser.call("Runtime.evaluate", {"expression": PAINTED, "awaitPromise": True}, session=True)
        late = browser.evaluate(PLACES)
        check(browser.evaluate("document.querySelector('.logo').naturalWidth") > 0, "%s: the logo did not come" % where)
        check(early == late, "%s: the page moved when the logo came: %s -> %s" %
              (where, [p for p in early if p not in late], [p for p in late if p not in early]))
        shift, moved = browser.evaluate(SHIFTS_SINCE % complete)
        check(shift == 0, "%s: layout shift %s when the logo came: %s" % (where, shift, moved))
    finally:
        browser.call("Fetch.disable", session=True)


SCREENS = [(1366, 900, 1, ""), (390, 844, 3, "-phone")]


def emulate(browser, width, height, scale):
    browser.call("Emulation.setDeviceMetricsOverride",
                 {"width": width, "height": height, "deviceScaleFactor": scale, "mobile": scale > 1}, session=True)


def audit(base, args):
    profile = tempfile.mkdtemp()
    browser = Chromium(args.chromium, profile)
    try:
        browser.call("Page.addScriptToEvaluateOnNewDocument", {"source": SHIFTS}, session=True)
        for width, height, scale, suffix in SCREENS:
            emulate(browser, width, height, scale)
            for name, path in [("index", "index.php"), ("category", "category.php"), ("group", "viewcategory.php?groupID=0"),
                               ("product", "viewitem.php?productID=0"), ("cart", None)]:
                if path is None:
                    # The bulbs, bought as they come, and the rake, whose
                    # quantity the customer sets in the cart.
                    for product in (0, 7):
                        browser.navigate(base + "viewitem.php?productID=%d" % product)
                        browser.click("form.buy button[type=submit]")
                    path = "cart.php"
                navigate_logo_late(browser, base + path, name + suffix)
                # Lazy pictures load only near the screen: all of them now.
                browser.call("Runtime.evaluate", {"expression": LOAD_ALL, "awaitPromise": True}, session=True)
                for problem in browser.evaluate(AUDIT) or []:
                    check(False, "%s%s: %s" % (name, suffix, problem))
                if name == "cart":
                    for problem in (browser.evaluate(CART_TABLE) or []) + (browser.evaluate(QUANTITY_FIELDS) or []) + \
                            (browser.evaluate(STEP_LAYOUT) or []):
                        check(False, "%s%s: %s" % (name, suffix, problem))
                browser.screenshot(os.path.join(args.shots, "%s-%s%s.png" % (args.prefix, name, suffix)))
            # The checkout's end, reached as the customer reaches it from the
            # filled cart.
            for name in browser_checkout(browser, base):
                browser.call("Runtime.evaluate", {"expression": LOAD_ALL, "awaitPromise": True}, session=True)
                for problem in (browser.evaluate(AUDIT) or []) + (browser.evaluate(STEP_LAYOUT) or []):
                    check(False, "%s%s: %s" % (name, suffix, problem))
                browser.screenshot(os.path.join(args.shots, "%s-%s%s.png" % (args.prefix, name, suffix)), whole=True)
    finally:
        browser.close()


def wait_for(browser, expression, timeout=30):
    """Evaluates the expression until it is true (a page being left or
    loaded may not answer); its last value."""
    deadline = time.time() + timeout
    value = None
    while time.time() < deadline:
        try:
            value = browser.evaluate(expression)
        except RuntimeError:
            value = None
        if value:
            return value
        time.sleep(0.1)
    return value


ON_THE_CART = ("document.readyState === 'complete' && location.pathname === '/cart.php' && "
               "!!document.querySelector('main h1')")
# What the page shows: its address, its heading and whether it offers to pay.
SHOWN = ("JSON.stringify([location.pathname + location.search, (document.querySelector('h1') || {}).textContent, "
         "!!document.querySelector('#paypal-form, form[action=\"checkoutpp.php\"] input[value=confirm]'), "
         "document.body ? document.body.innerText.slice(0, 80) : ''])")


def back_never_pays_again(browser, base, shots, prefix):
    """After paying, the browser's Back leads to the cart, never to a page
    that offers to pay again (a review brought back from the back/forward
    cache) nor to a form to send again: after Express Checkout once, after
    PayPal Standard twice."""
    browser.navigate(base + "viewitem.php?productID=3")
    browser.click("form.buy button[type=submit]")
    browser.click("form[action='checkoutpp.php'] button")
    check(browser.evaluate("document.body.innerText.includes('Pay now')"), "phone: no express review")
    browser.click("form[action='checkoutpp.php'] button")
    check("Thank you" in (browser.evaluate("document.body.innerText") or ""), "phone: the express payment did not thank")
    browser.evaluate("history.back()")
    check(wait_for(browser, ON_THE_CART), "Back after paying with Express Checkout shows %s" % browser.evaluate(SHOWN))
    browser.screenshot(os.path.join(shots, "%s-back-after-express.png" % prefix))

    browser.navigate(base + "viewitem.php?productID=3")
    browser.click("form.buy button[type=submit]")
    token = browser.evaluate("document.querySelector('input[name=token]').value")
    browser.click("form[action='checkoutpps.php'] button")
    check(browser.evaluate("!!document.querySelector('#paypal-form')"), "phone: no PayPal Standard review")
    # Another tab adds the bulbs while this one shows the review: the order
    # reviewed is no longer the cart, and the shop does not hand it over.
    added = browser.call("Runtime.evaluate", {"expression": """fetch('controller.php', {method: 'POST', body: new URLSearchParams({
        token: %s, action: 'add', product: '0'})}).then(r => r.ok)""" % json.dumps(token),
                                              "awaitPromise": True, "returnByValue": True}, session=True)
    added = added.get("result", {}).get("value")
    browser.click("#paypal-form button")
    shown = browser.evaluate("document.body.innerText") or ""
    check(browser.evaluate("location.pathname") == "/cart.php" and CART_CHANGED in shown and "Thank you" not in shown,
          "phone: the review of a cart changed since says %r (the bulbs added: %r)" % (shown[:300], added))
    browser.screenshot(os.path.join(shots, "%s-review-of-a-changed-cart.png" % prefix), whole=True)
    browser.click("form[action='checkoutpps.php'] button")
    browser.click("#paypal-form button")
    shown = browser.evaluate("document.body.innerText") or ""
    check("Thank you" in shown and any(STANDARD_THANKS.match(line.strip()) for line in shown.splitlines()),
          "phone: the return from PayPal says %r" % shown[:300])
    browser.screenshot(os.path.join(shots, "%s-thanks.png" % prefix), whole=True)
    for step in ("once", "twice"):
        browser.evaluate("history.back()")
        check(wait_for(browser, ON_THE_CART),
              "Back %s after paying with PayPal Standard shows %s" % (step, browser.evaluate(SHOWN)))
        browser.screenshot(os.path.join(shots, "%s-back-%s-after-paypal.png" % (prefix, step)))


def type_quantity(browser, product, typed):
    """Types into the quantity field of a product's line in place of what
    it held: (the field's value, whether its check lets the form go, what
    it says)."""
    field = "document.querySelector('tr[data-product=\"%d\"] input[type=number]')" % product
    browser.evaluate("(() => { const f = %s; f.value = ''; f.focus(); })()" % field)
    for key in typed:
        browser.call("Input.insertText", {"text": key}, session=True)
    return browser.evaluate("(() => { const f = %s; return [f.value, f.checkValidity(), f.validationMessage]; })()" % field)


def typed_quantities(browser, base):
    """A line's quantity field as the customer types into it: 0 and Update
    take the line out; letters, which leave the field empty, are named by
    the field before anything is sent."""
    browser.navigate(base + "cart.php")
    value, valid, said = type_quantity(browser, 7, "0")
    if not check(value == "0" and valid, "0 in the rake's field: %r %r %r" % (value, valid, said)):
        return
    browser.click("tr[data-product='7'] form:has(input[name=action][value=update]) button")
    check(browser.evaluate("!document.querySelector('tr[data-product=\"7\"]') && location.pathname === '/cart.php'"),
          "0 and Update left the rake in the cart")
    value, valid, said = type_quantity(browser, 6, "abc")
    check(value == "" and not valid and said, "letters in the spade's field: %r %r %r" % (value, valid, said))
    # The same on the spade's own page, before anything goes to the cart.
    browser.navigate(base + "viewitem.php?productID=6")
    browser.evaluate("(() => { const f = document.querySelector('#quantity'); f.value = ''; f.focus(); })()")
    browser.call("Input.insertText", {"text": "abc"}, session=True)
    value, valid, said = browser.evaluate("(() => { const f = document.querySelector('#quantity'); "
                                          "return [f.value, f.checkValidity(), f.validationMessage]; })()")
    check(value == "" and not valid and said, "letters in the spade page's field: %r %r %r" % (value, valid, said))


def phone(args):
    """The cart on a phone's screen, 360 and 390 CSS pixels wide (three
    device pixels to one, a phone's browser), with 9999 of a product: every
    column and the total whole on the screen without a sideways scroll, the
    quantity fields refusing more than a line takes; then Back after paying
    never offers to pay again."""
    stub, env = paypal_stub(standard=True)
    card, card_env = authorize_net_stub()
    server = PhpServer(args.site, dict(env, **card_env))
    profile = tempfile.mkdtemp()
    browser = Chromium(args.chromium, profile)
    base = server.base
    try:
        emulate(browser, 390, 844, 3)
        # 9999 spades (the largest line total), four rakes, a rose with its
        # options and the bulbs.
        browser.navigate(base + "viewitem.php?productID=6")
        browser.evaluate("document.querySelector('#quantity').value = '9999'")
        browser.click("form.buy button[type=submit]")
        browser.navigate(base + "viewitem.php?productID=7")
        browser.evaluate("document.querySelector('#quantity').value = '4'")
        browser.click("form.buy button[type=submit]")
        for product in (2, 0):
            browser.navigate(base + "viewitem.php?productID=%d" % product)
            browser.click("form.buy button[type=submit]")
        for width, height in ((360, 740), (390, 844)):
            emulate(browser, width, height, 3)
            browser.navigate(base + "cart.php")
            where = "cart at %dpx" % width
            check(browser.evaluate("document.body.innerText.includes('9999') || "
                                   "[...document.querySelectorAll('input[type=number]')].some(f => f.value === '9999')"),
                  "%s: no line of 9999" % where)
            for problem in (browser.evaluate(CART_FITS) or []) + (browser.evaluate(CART_TABLE) or []) + \
                    (browser.evaluate(QUANTITY_FIELDS) or []) + (browser.evaluate(AUDIT) or []) + \
                    (browser.evaluate(SELECTS_FIT) or []):
                check(False, "%s: %s" % (where, problem))
            browser.screenshot(os.path.join(args.shots, "%s-cart-%d.png" % (args.prefix, width)), whole=True)
        # A quantity over what a line takes: the browser refuses it before
        # the form is sent.
        over = browser.evaluate("""(() => { const f = document.querySelector('tr[data-product="6"] input[type=number]');
                                          if (!f) return 'no field'; f.value = '12000';
                                          return f.checkValidity() ? 'accepted' : (f.validity.rangeOverflow ? 'over' : 'refused'); })()""")
        check(over == "over", "a quantity of 12000 in the field: %s" % over)
        typed_quantities(browser, base)
        browser.navigate(base + "cart.php")
        # Empty the cart for the walk through the checkout.
        while browser.evaluate("!!document.querySelector('form.inline input[name=action][value=remove]')"):
            browser.click("form.inline:has(input[name=action][value=remove]) button")
        back_never_pays_again(browser, base, args.shots, args.prefix)
        card_on_the_providers_site(browser, base, args.shots, args.prefix)
        refused_on_a_phone(browser, base, args.shots, args.prefix)
        paid_again_on_a_phone(browser, base, args.shots, args.prefix, card_env["VOSTRELL_AUTHORIZE_NET_URL"])
        check(not server.errors(), "PHP reported: %s" % server.errors()[:5])
    finally:
        browser.close()
        server.stop()
        stub.shutdown()
        card.shutdown()


def browser_checkout(browser, base):
    """Walks from the filled cart through Express Checkout (review, paid),
    then PayPal Standard (hand-over, back from PayPal), then to the page of a
    form that expired; yields each page's name once it is shown."""
    browser.click("form[action='checkoutpp.php'] button")
    check(browser.evaluate("document.body.innerText.includes('Pay now')"), "browser: no express review")
    yield "review"
    browser.click("form[action='checkoutpp.php'] button")
    yield "paid"
    browser.navigate(base + "viewitem.php?productID=0")
    browser.click("form.buy button[type=submit]")
    browser.click("form[action='checkoutpps.php'] button")
    yield "handoff"
    browser.click("#paypal-form button")
    check(browser.evaluate("location.pathname") == "/checkoutpps.php", "browser: not back from PayPal")
    yield "thanks"
    browser.events = []
    browser.evaluate("""(() => { const f = document.createElement('form'); f.method = 'post'; f.action = 'controller.php';
                                 const i = document.createElement('input'); i.type = 'hidden'; i.name = 'action'; i.value = 'add';
                                 f.append(i); document.body.append(f); f.submit(); })()""")
    browser.wait_load()
    yield "expired"


# The product cards' titles: none taller than three lines; one whose text
# goes on shows an ellipsis (a line clamp, or a single line cut with
# text-overflow); no word cut at the card's side; the cards of a row one
# height; the link's text the whole title. The titles cut here, for the
# caller to count.
CARD_TITLES = r"""
((titles) => {
  const problems = [], clamped = [], found = [];
  const norm = s => s.replace(/\s+/g, ' ').trim();
  const cards = [...document.querySelectorAll('.card')];
  for (const card of cards) {
    const title = card.querySelector('.card-title'), link = card.querySelector('.card-link');
    if (!title || !link) { problems.push('a card without its title link'); continue; }
    const st = getComputedStyle(title), text = norm(title.textContent);
    const lines = Math.round(title.clientHeight / parseFloat(st.lineHeight));
    if (lines > 3) problems.push(`"${text.slice(0, 30)}" shows ${lines} lines`);
    // (Chromium reports a clamped box's display as flow-root.)
    const clamp = ['-webkit-box', 'flow-root'].includes(st.display) && st.webkitBoxOrient === 'vertical' &&
                  st.webkitLineClamp === String(lines) && st.overflow === 'hidden';
    const oneLine = st.textOverflow === 'ellipsis' && st.whiteSpace === 'nowrap' && st.overflow === 'hidden';
    if (title.scrollHeight > title.clientHeight + 1) {
      clamped.push(text);
      if (!clamp) problems.push(`"${text.slice(0, 30)}" is cut after ${lines} lines without an ellipsis`);
    }
    if (title.scrollWidth > title.clientWidth + 1 && !oneLine)
      problems.push(`"${text.slice(0, 30)}" is cut at the side (${title.scrollWidth}px in ${title.clientWidth}px)`);
    const box = title.getBoundingClientRect(), outer = card.getBoundingClientRect();
    if (box.left < outer.left || box.right > outer.right) problems.push(`"${text.slice(0, 30)}" sticks out of its card`);
    for (const whole of titles) if (norm(link.textContent) === whole) found.push(whole);
  }
  const rows = {};
  for (const card of cards) {
    const r = card.getBoundingClientRect();
    (rows[Math.round(r.top)] = rows[Math.round(r.top)] || []).push(Math.round(r.height));
  }
  for (const [top, heights] of Object.entries(rows))
    if (Math.max(...heights) - Math.min(...heights) > 1) problems.push(`the cards of the row at ${top} are ${heights.join(', ')} high`);
  return {problems, clamped, found};
})(%s)
"""


def link_names(browser):
    """The names of the page's links as a screen reader gets them."""
    browser.call("Accessibility.enable", session=True)
    nodes = browser.call("Accessibility.getFullAXTree", session=True)["nodes"]
    return [" ".join(str(n.get("name", {}).get("value", "")).split()) for n in nodes
            if n.get("role", {}).get("value") == "link"]


def check_shown_page(browser, where, script, titles, what):
    """The page the browser shows, its pictures loaded: the page checks of
    "pages" (AUDIT) and the script (a check of `what`) given the titles,
    each problem a failed check named after `where`. The script's result."""
    browser.call("Runtime.evaluate", {"expression": LOAD_ALL, "awaitPromise": True}, session=True)
    for problem in browser.evaluate(AUDIT) or []:
        check(False, "%s: %s" % (where, problem))
    result = browser.evaluate(script % json.dumps(titles)) or {}
    for problem in result.get("problems", ["the %s check did not run" % what]):
        check(False, "%s: %s" % (where, problem))
    return result


def cards(args):
    """The given pages of a site with long product titles (--title, each
    whole), on a laptop's and a phone's screen: the card titles as
    CARD_TITLES wants them, each long title a link's whole name for a
    screen reader, cut on some card; and the page checks of "pages" (contrast,
    no page wider than the screen, pictures, nothing moving when the logo
    comes). --php serves the site with `php -S`, else as static files;
    --save keeps the pages as served, for the HTML checks."""
    _, base, stop = serve_site(args.site, args.php)
    profile = tempfile.mkdtemp()
    browser = Chromium(args.chromium, profile)
    try:
        if args.save:
            os.makedirs(args.save, exist_ok=True)
            c = Customer(base)
            for page in args.page:
                status, text, _ = c.get(page)
                check(status == 200, "%s: status %s" % (page, status))
                with open(os.path.join(args.save, re.sub(r"[^A-Za-z0-9]+", "_", page).strip("_") + ".html"), "w",
                          encoding="utf-8") as f:
                    f.write(text)
        browser.call("Page.addScriptToEvaluateOnNewDocument", {"source": SHIFTS}, session=True)
        found, clamped = set(), set()
        for width, height, scale, suffix in SCREENS:
            emulate(browser, width, height, scale)
            for page in args.page:
                where = page + suffix
                navigate_logo_late(browser, base + page, where)
                result = check_shown_page(browser, where, CARD_TITLES, args.title, "card")
                found.update(result.get("found", []))
                clamped.update(result.get("clamped", []))
                names = link_names(browser)
                for title in result.get("found", []):
                    check(title in names, "%s: no link is named \"%s\" for a screen reader" % (where, title))
                name = re.sub(r"[^A-Za-z0-9]+", "-", page.rsplit(".", 1)[0]).strip("-")
                browser.screenshot(os.path.join(args.shots, "%s-%s%s.png" % (args.prefix, name, suffix)))
        for title in args.title:
            check(title in found, "no card shows \"%s\"" % title)
        check(set(args.title) & clamped, "no long title was cut on any card: %r" % sorted(clamped))
    finally:
        browser.close()
        stop()


# The screens a product page with long option texts must fit: the narrowest
# phones and a common one (three device pixels to one), and a laptop's.
OPTION_SCREENS = [(320, 640, 3), (360, 740, 3), (390, 844, 3), (1366, 900, 1)]

# A product page's form to buy on the screen: "Add to cart" whole and in
# sight, every option's name and every choice inside the screen (a choice
# of a closed list may be cut there, the list holding its whole text; a
# choice shown as text wraps). The problems, and the choices of the given
# texts found whole in the page.
OPTIONS_FIT = r"""
((texts) => {
  const problems = [], found = [];
  // The screen's width as in AUDIT (which checks the page's).
  const screen = document.documentElement.clientWidth;
  const norm = s => s.replace(/[\u2066-\u2069]/g, '').replace(/\s+/g, ' ').trim();
  const rects = node => { const r = document.createRange(); r.selectNodeContents(node);
                          return [...r.getClientRects()].filter(b => b.width > 0 && b.height > 0); };
  const inside = (box, what) => {
    if (box.left < -0.5 || box.right > screen + 0.5)
      problems.push(`${what} spans ${Math.round(box.left)}..${Math.round(box.right)}px on a screen of ${screen}px`);
  };
  const form = document.querySelector('form.buy');
  if (!form) return {problems: ['no form to buy'], found};
  inside(form.getBoundingClientRect(), 'the form to buy');
  const button = form.querySelector('button[type=submit]');
  if (!button) problems.push('no button to add to the cart');
  else {
    inside(button.getBoundingClientRect(), `"${norm(button.textContent)}"`);
    if (button.scrollWidth > button.clientWidth + 1) problems.push(`"${norm(button.textContent)}" is cut`);
  }
  for (const name of form.querySelectorAll('.field > label, legend'))
    for (const box of rects(name)) inside(box, `the name "${norm(name.textContent).slice(0, 30)}"`);
  for (const select of form.querySelectorAll('select')) {
    inside(select.getBoundingClientRect(), `the list ${select.name}`);
    for (const option of select.options) if (texts.includes(norm(option.text))) found.push(norm(option.text));
  }
  for (const choice of form.querySelectorAll('input[type=radio]')) {
    const label = choice.closest('label');
    if (!label) { problems.push(`the choice ${choice.value} of ${choice.name} has no text`); continue; }
    const text = norm(label.textContent);
    if (texts.includes(text)) found.push(text);
    inside(choice.getBoundingClientRect(), `the button of "${text.slice(0, 30)}"`);
    for (const box of rects(label)) inside(box, `the choice "${text.slice(0, 30)}"`);
  }
  return {problems, found};
})(%s)
"""

# The texts of the cart's chosen options, as shown.
CART_OPTIONS = r"""
[...document.querySelectorAll('.cart-option')].map(e => e.textContent.replace(/[\u2066-\u2069]/g, '').replace(/\s+/g, ' ').trim())
"""


def options(args):
    """Product pages whose options have choices too long for a phone's line
    (--title: each such text whole; --page: the pages), at 320, 360 and 390
    CSS pixels and a laptop's 1366: the page no wider than the screen,
    "Add to cart" in sight, every name and choice inside the screen and each
    text whole in the page (OPTIONS_FIT), with the page checks of "pages".
    With --php, the live shop: each product put into the cart with its long
    choice, and the cart fits the phones too, each choice whole in it."""
    server, base, stop = serve_site(args.site, args.php)
    profile = tempfile.mkdtemp()
    browser = Chromium(args.chromium, profile)
    try:
        found = set()
        for width, height, scale in OPTION_SCREENS:
            emulate(browser, width, height, scale)
            for page in args.page:
                where = "%s at %dpx" % (page, width)
                browser.navigate(base + page)
                result = check_shown_page(browser, where, OPTIONS_FIT, args.title, "option")
                check(result.get("found"), "%s: no long choice in the page" % where)
                found.update(result.get("found", []))
                name = re.sub(r"[^A-Za-z0-9]+", "-", re.sub(r"\.(html|php)", "", page)).strip("-")
                browser.screenshot(os.path.join(args.shots, "%s-%s-%d.png" % (args.prefix, name, width)), whole=True)
        for text in args.title:
            check(text in found, "no page shows the choice \"%s\" whole" % text)
        if args.php:
            # Each product with its long choice (the second of its first
            # option), as the customer picks it.
            for page in args.page:
                browser.navigate(base + page)
                browser.evaluate("""(() => { const form = document.querySelector('form.buy');
                                            const button = form.querySelector('input[type=radio][name=option1][value="1"]');
                                            if (button) button.checked = true;
                                            const list = form.querySelector('select[name=option1]');
                                            if (list) list.value = '1'; })()""")
                browser.click("form.buy button[type=submit]")
            for width, height, scale in OPTION_SCREENS:
                emulate(browser, width, height, scale)
                browser.navigate(base + "cart.php")
                where = "the cart at %dpx" % width
                for problem in (browser.evaluate(CART_FITS) or []) + (browser.evaluate(AUDIT) or []):
                    check(False, "%s: %s" % (where, problem))
                shown = browser.evaluate(CART_OPTIONS) or []
                for text in args.title:
                    check("Size: " + text in shown, "%s: no line shows \"Size: %s\"" % (where, text))
                browser.screenshot(os.path.join(args.shots, "%s-cart-%d.png" % (args.prefix, width)), whole=True)
            check(not server.errors(), "PHP reported: %s" % server.errors()[:5])
        if args.save:
            # The pages as served, for the HTML checks: the products' and
            # (with --php) the cart holding every long choice.
            os.makedirs(args.save, exist_ok=True)
            c = Customer(base)
            pages = []
            for page in args.page:
                status, text, _ = c.get(page)
                check(status == 200, "%s: status %s" % (page, status))
                pages.append(text)
            if args.php:
                pages.append("<!DOCTYPE html>\n" + browser.evaluate("document.documentElement.outerHTML"))
            for n, text in enumerate(pages):
                with open(os.path.join(args.save, "page%02d.html" % n), "w", encoding="utf-8") as f:
                    f.write(text)
    finally:
        browser.close()
        stop()


class QuietFiles(SimpleHTTPRequestHandler):
    def log_message(self, *args):
        pass


def serve_site(site, php):
    """The site on loopback: with php by `php -S` (the live shop), else as
    static files. (The PhpServer, whose errors the caller reads, or None;
    the site's address; what stops the server.)"""
    if php:
        server = PhpServer(site, {})
        return server, server.base, server.stop
    static = ThreadingHTTPServer(("127.0.0.1", 0), functools.partial(QuietFiles, directory=site))
    threading.Thread(target=static.serve_forever, daemon=True).start()
    return None, "http://127.0.0.1:%d/" % static.server_address[1], static.shutdown


def shift(args):
    """The static pages of a generated site, served over loopback HTTP: each
    page on a laptop's and a phone's screen, with its logo coming late."""
    _, base, stop = serve_site(args.site, False)
    profile = tempfile.mkdtemp()
    browser = Chromium(args.chromium, profile)
    try:
        browser.call("Page.addScriptToEvaluateOnNewDocument", {"source": SHIFTS}, session=True)
        for width, height, scale, suffix in SCREENS:
            emulate(browser, width, height, scale)
            for page in args.page:
                navigate_logo_late(browser, base + page, page + suffix)
    finally:
        browser.close()
        stop()


# Where the browser drew each letter and digit of the elements that show one
# of the titles (isolates left out of the comparison): the problems found and
# the titles seen.
TYPED_ORDER = r"""
(function (titles) {
  const isolates = /[\u2066-\u2069]/g;
  const rtl = /[\u0590-\u08FF\uFB1D-\uFDFF\uFE70-\uFEFC]/;
  const word = /[\p{L}\p{N}]/u;
  const problems = [], found = [];
  for (const el of document.querySelectorAll('body *')) {
    const shown = el.textContent.replace(isolates, '').trim();
    if (!titles.includes(shown)) continue;
    // The innermost element that holds the whole title.
    if ([...el.children].some(c => c.textContent.replace(isolates, '').trim() === shown)) continue;
    const where = el.tagName.toLowerCase() + (el.className ? '.' + el.className : '');
    const marks = [];
    const walker = document.createTreeWalker(el, NodeFilter.SHOW_TEXT);
    for (let node = walker.nextNode(); node; node = walker.nextNode()) {
      const text = node.data;
      for (let i = 0; i < text.length; ) {
        const ch = String.fromCodePoint(text.codePointAt(i));
        const range = document.createRange();
        range.setStart(node, i);
        range.setEnd(node, i + ch.length);
        const box = range.getBoundingClientRect();
        if (word.test(ch) && box.width > 0) marks.push({ch: ch, x: box.left + box.width / 2, y: Math.round(box.top), rtl: rtl.test(ch)});
        i += ch.length;
      }
    }
    if (!marks.length) { problems.push(where + ': "' + shown + '" has no drawn letters'); continue; }
    if (marks.some(m => m.y !== marks[0].y)) continue;  // wrapped: the order of lines is another matter
    found.push(shown);
    // A right-to-left run: from its first right-to-left letter to its last,
    // with the digits between; inside, the browser orders by the bidi rules.
    let run = 0;
    for (let k = 0; k < marks.length; ) {
      if (!marks[k].rtl) { marks[k].run = 0; ++k; continue; }
      let last = k;
      for (let m = k; m < marks.length && (marks[m].rtl || /\p{Nd}/u.test(marks[m].ch)); ++m) if (marks[m].rtl) last = m;
      ++run;
      for (let m = k; m <= last; ++m) marks[m].run = run;
      k = last + 1;
    }
    for (let i = 0; i < marks.length; ++i) {
      for (let j = i + 1; j < marks.length; ++j) {
        const a = marks[i], b = marks[j];
        if (a.run && a.run === b.run) {
          if (j === i + 1 && a.rtl && b.rtl && !(a.x > b.x)) problems.push(where + ': "' + a.ch + b.ch + '" of "' + shown + '" not drawn right to left');
        } else if (!(a.x < b.x)) {
          problems.push(where + ': "' + a.ch + '" typed before "' + b.ch + '" but drawn right of it in "' + shown + '"');
        }
      }
    }
  }
  return {problems: problems, found: found};
})(%s)
"""


def order(args):
    """The given pages (served as static files, or with --php by `php -S`)
    on a laptop's screen: every element that shows one of the titles (texts
    that read left to right, some with right-to-left words) draws its
    letters and digits in the order typed, TYPED_ORDER."""
    _, base, stop = serve_site(args.site, args.php)
    profile = tempfile.mkdtemp()
    browser = Chromium(args.chromium, profile)
    try:
        found = set()
        for page in args.page:
            browser.navigate(base + page)
            result = browser.evaluate(TYPED_ORDER % json.dumps(args.title)) or {"problems": ["the check did not run"]}
            for problem in result.get("problems", []):
                check(False, "%s: %s" % (page, problem))
            check(result.get("found"), "%s: no element shows one of the titles" % page)
            found.update(result.get("found", []))
            name = re.sub(r"[^A-Za-z0-9]+", "-", page.rsplit(".", 1)[0]).strip("-")
            browser.screenshot(os.path.join(args.shots, "%s-%s.png" % (args.prefix, name)))
        for title in args.title:
            check(title in found, "no element shows \"%s\" on one line" % title)
    finally:
        browser.close()
        stop()


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("command", choices=["walk", "language", "pages", "shift", "cards", "phone", "order", "limits",
                                            "long-order", "option-names", "groups",
                                            "options"])
    parser.add_argument("--site", required=True)
    parser.add_argument("--language", default="en")
    parser.add_argument("--secret", action="append", default=[])
    parser.add_argument("--chromium")
    parser.add_argument("--shots", default=".")
    parser.add_argument("--save")
    parser.add_argument("--prefix", default="php")
    parser.add_argument("--page", action="append", default=[])
    parser.add_argument("--title", action="append", default=[])
    parser.add_argument("--value", action="append", default=[])
    parser.add_argument("--name")
    parser.add_argument("--php", action="store_true")
    args = parser.parse_args()
    {"walk": walk, "language": language, "pages": pages, "shift": shift, "cards": cards, "phone": phone, "order": order,
     "limits": limits, "long-order": long_order, "option-names": option_names,
     "groups": groups, "options": options}[args.command](args)
    for failure in FAILURES:
        print("FAIL:", failure)
    if FAILURES:
        sys.exit(1)
    print(args.command, "passed")


if __name__ == "__main__":
    main()
