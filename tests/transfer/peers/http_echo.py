#!/usr/bin/env python3
"""A small HTTP endpoint for the transfer tests, on 127.0.0.1 only.

GET /hello       -> "Hello from the echo endpoint"
GET /redirect    -> 302 to /hello
GET /missing     -> 404
POST /echo       -> the request body, unchanged
Anything else    -> 404
"""
import sys
from http.server import BaseHTTPRequestHandler, ThreadingHTTPServer


class Handler(BaseHTTPRequestHandler):
    def _send(self, code, body=b"", headers=None):
        self.send_response(code)
        for key, value in (headers or {}).items():
            self.send_header(key, value)
        self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        if self.command != "HEAD":
            self.wfile.write(body)

    def do_GET(self):
        path = self.path.split("?")[0]
        if path == "/hello":
            query = self.path.partition("?")[2]
            self._send(200, ("Hello from the echo endpoint" + (" " + query if query else "")).encode())
        elif path == "/redirect":
            self._send(302, b"moved", {"Location": "/hello"})
        else:
            self._send(404, b"not here")

    def do_POST(self):
        length = int(self.headers.get("Content-Length", "0"))
        body = self.rfile.read(length)
        if self.path.startswith("/echo"):
            self._send(200, body)
        else:
            self._send(404, b"not here")

    def log_message(self, *args):
        pass


if __name__ == "__main__":
    ThreadingHTTPServer(("127.0.0.1", int(sys.argv[1])), Handler).serve_forever()
