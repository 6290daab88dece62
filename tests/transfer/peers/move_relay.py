#!/usr/bin/python3
# A relay in front of a WebDAV server on 127.0.0.1 that lets a test break a
# MOVE off as servers in the field may, by a marker file in the folder of the
# MOVE's destination (as ftp_server.py and sftp_server.py do):
#   .drop-in-move-over   a MOVE onto a file that is there removes that file,
#                  then the relay goes away without the move (WebDAV servers
#                  move over a file by removing it first: a server gone in
#                  between)
#   .drop-move-answer    a MOVE into the folder is passed on and carried out,
#                  then the relay goes away before its answer
#   .hold-in-move-over   a MOVE onto a file that is there removes that file,
#                  then waits unanswered for as long as the marker is there;
#                  once it is gone the MOVE is passed on and carried out
#                  (also when the client has left meanwhile), and its answer
#                  passed back
# Gone, the relay takes every connection with it and accepts none (libcurl
# would send a MOVE again over a new connection): the test starts it anew.
# Without markers it passes every request and answer on as they came.
#   move_relay.py PORT SERVER_PORT ROOT PREFIX
# ROOT is the folder on this machine that the server shows at the path
# PREFIX ("/" for its whole tree).
import os
import socket
import sys
import threading
import time
import urllib.parse


class Closed(Exception):
    pass


def marked(folder, marker):
    return os.path.exists(os.path.join(folder, marker))


def local_path(destination, root, prefix):
    path = urllib.parse.unquote(urllib.parse.urlsplit(destination).path)
    if not path.startswith(prefix):
        return None
    return os.path.join(root, path[len(prefix):])


def relay(client, server_port, root, prefix):
    server = socket.create_connection(("127.0.0.1", server_port))
    dropping = threading.Event()

    def close_both():
        for end in (client, server):
            try:
                end.shutdown(socket.SHUT_RDWR)
            except OSError:
                pass
            end.close()

    answered = threading.Event()

    def answers():
        try:
            while True:
                data = server.recv(65536)
                if not data:
                    break
                answered.set()
                # The answer to a MOVE that is to go unanswered: the client
                # sends nothing more before it, so these bytes are its.
                if dropping.is_set():
                    os._exit(0)
                client.sendall(data)
        except OSError:
            pass
        close_both()

    threading.Thread(target=answers, daemon=True).start()
    pending = b""

    def receive(limit):
        data = client.recv(limit)
        if not data:
            raise Closed()
        return data

    try:
        while True:
            while b"\r\n\r\n" not in pending:
                pending += receive(65536)
            head, _, pending = pending.partition(b"\r\n\r\n")
            lines = head.split(b"\r\n")
            method = lines[0].split(b" ")[0]
            headers = {}
            for line in lines[1:]:
                name, _, value = line.partition(b":")
                headers[name.strip().lower()] = value.strip()
            length = int(headers.get(b"content-length", b"0"))
            if method == b"MOVE":
                target = local_path(headers.get(b"destination", b"").decode("utf-8"), root, prefix)
                folder = os.path.dirname(target) if target else None
                if folder and marked(folder, ".drop-in-move-over") and os.path.isfile(target):
                    os.remove(target)
                    os._exit(0)
                if folder and marked(folder, ".hold-in-move-over") and os.path.isfile(target):
                    os.remove(target)
                    while marked(folder, ".hold-in-move-over"):
                        time.sleep(0.05)
                    # Carried out once the server has answered, whether or
                    # not the client still listens.
                    answered.clear()
                    server.sendall(head + b"\r\n\r\n")
                    answered.wait(30)
                    continue
                if folder and marked(folder, ".drop-move-answer"):
                    dropping.set()
            server.sendall(head + b"\r\n\r\n")
            # The body as it comes: an upload may wait for "100 Continue".
            while length > 0:
                if not pending:
                    pending = receive(min(65536, length))
                chunk, pending = pending[:length], pending[length:]
                server.sendall(chunk)
                length -= len(chunk)
    except (OSError, Closed):
        pass
    close_both()


def main():
    port, server_port, root, prefix = int(sys.argv[1]), int(sys.argv[2]), sys.argv[3], sys.argv[4]
    listener = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
    listener.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
    listener.bind(("127.0.0.1", port))
    listener.listen(16)
    while True:
        client, _ = listener.accept()
        threading.Thread(target=relay, args=(client, server_port, root, prefix), daemon=True).start()


if __name__ == "__main__":
    main()
