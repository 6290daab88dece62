#!/usr/bin/python3
# A relay in front of a web server of the transfer tests (Apache): it passes
# every request and every answer on as they come, and holds an upload on cue
# by a marker file in the folder of the upload's target (as sftp_server.py
# does for SFTP), so that a test can take the server down at a moment the
# relay keeps for it, however busy the machine:
#   .hold-body   the body of a PUT to a file of the folder (one the marker
#                names, one a line; any file when it names none) is passed
#                on but for its last bytes. Then the relay removes the marker
#                (the sign a test waits for) and reads nothing more from that
#                client: the request stands unfinished until the server
#                closes the connection (killed), and the relay closes the
#                client's then.
# Requests with a body of unknown length (chunked) are passed on whole.
#   http_relay.py <port> <server port> <folder the server serves>
import os
import socket
import sys
import threading
import urllib.parse

HELD_BYTES = 1024
MARKER = b".hold-body"


def marker_for(root, target):
    """The marker that holds a PUT to the target, or None."""
    path = urllib.parse.urlsplit(target).path
    path = os.path.normpath(urllib.parse.unquote_to_bytes(path)).lstrip(b"/")
    if path.startswith(b".."):
        return None
    marker = os.path.join(root, os.path.dirname(path), MARKER)
    try:
        with open(marker, "rb") as file:
            names = file.read().split()
    except OSError:
        return None
    return marker if not names or os.path.basename(path) in names else None


def close(sock):
    try:
        sock.shutdown(socket.SHUT_RDWR)
    except OSError:
        pass
    sock.close()


class Link:
    def __init__(self, client, server, root):
        self.client, self.server, self.root = client, server, root
        self.server_gone = threading.Event()

    def answers(self):
        # The server's side as it comes; when it ends, so does the client's.
        try:
            while True:
                data = self.server.recv(65536)
                if not data:
                    break
                self.client.sendall(data)
        except OSError:
            pass
        self.server_gone.set()
        close(self.client)
        close(self.server)

    def requests(self):
        pending = b""
        try:
            while True:
                while b"\r\n\r\n" not in pending:
                    data = self.client.recv(65536)
                    if not data:
                        return
                    pending += data
                end = pending.index(b"\r\n\r\n") + 4
                head, pending = pending[:end], pending[end:]
                lines = head.split(b"\r\n")
                words = lines[0].split(b" ")
                length, chunked = 0, False
                for line in lines[1:]:
                    name, _, value = line.partition(b":")
                    name = name.strip().lower()
                    if name == b"content-length":
                        length = int(value.strip())
                    elif name == b"transfer-encoding" and b"chunked" in value.lower():
                        chunked = True
                self.server.sendall(head)
                if chunked:
                    # Passed on as it comes, to the end of the connection.
                    self.server.sendall(pending)
                    while True:
                        data = self.client.recv(65536)
                        if not data:
                            return
                        self.server.sendall(data)
                marker = None
                if len(words) >= 2 and words[0] == b"PUT" and length > HELD_BYTES:
                    marker = marker_for(self.root, words[1].decode("latin-1"))
                passing = length - HELD_BYTES if marker else length
                while passing > 0:
                    if not pending:
                        pending = self.client.recv(min(65536, passing))
                        if not pending:
                            return
                    part, pending = pending[:passing], pending[passing:]
                    self.server.sendall(part)
                    passing -= len(part)
                if marker:
                    os.remove(marker)
                    # Until the server is gone; the last bytes are never
                    # passed on.
                    self.server_gone.wait()
                    return
                # What came beyond the body is the next request's.
        except OSError:
            pass
        finally:
            # The client is done or gone: the server hears of it.
            try:
                self.server.shutdown(socket.SHUT_WR)
            except OSError:
                pass


def serve(port, server_port, root):
    listener = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
    listener.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
    listener.bind(("127.0.0.1", port))
    listener.listen(64)
    while True:
        client, _ = listener.accept()
        try:
            server = socket.create_connection(("127.0.0.1", server_port))
        except OSError:
            # The server is down: the client's connection ends at once, as
            # it would at the server's machine.
            close(client)
            continue
        link = Link(client, server, root)
        threading.Thread(target=link.answers, daemon=True).start()
        threading.Thread(target=link.requests, daemon=True).start()


if __name__ == "__main__":
    serve(int(sys.argv[1]), int(sys.argv[2]), os.fsencode(sys.argv[3]))
