#!/usr/bin/python3
# The SFTP server of the transfer tests' sshd: OpenSSH's sftp-server behind a
# relay that lets a test make a folder misbehave as servers in the field do,
# by a marker file in it (as ftp_server.py does for FTP):
#   .stall-store   uploads into the folder stop being passed on after their
#                  first write (the session stands still, neither reading
#                  nor closing); a marker that names files, one a line,
#                  stalls only uploads under one of those names
#   .drop-after-delete   a deletion in the folder is carried out and
#                  answered, then the session's connection breaks off at the
#                  client's next request, which is neither carried out nor
#                  answered (a server gone right after the deletion; the
#                  answer has reached the client by then)
#   .drop-in-delete  a deletion in the folder breaks the session's
#                  connection off without being carried out or answered
#   .drop-in-rename-over a rename onto a file that is there removes that
#                  file, then the session's connection breaks off without
#                  the rename (as rclone's server replaces a file: by
#                  removing and renaming it, gone in between)
#   .drop-rename-answer  a rename into the folder is carried out (over a
#                  file that is there too, which OpenSSH's server refuses),
#                  then the connection breaks off before the answer; a
#                  marker that names files, one a line, acts only on renames
#                  onto one of those names
#   .hold-in-rename-over a rename onto a file that is there removes that
#                  file, then waits unanswered for as long as the marker is
#                  there; once it is gone the rename is carried out (also
#                  when the client has left meanwhile) and answered
# Without markers it passes every packet on as it came.
#   sftp_server.py [sftp-server arguments]
import os
import signal
import struct
import subprocess
import sys
import threading
import time

SERVER = "/usr/lib/openssh/sftp-server"
OPEN, WRITE, REMOVE, RENAME, STATUS, HANDLE = 3, 6, 13, 18, 101, 102


def read_exact(fd, count):
    data = bytearray()
    while len(data) < count:
        chunk = os.read(fd, count - len(data))
        if not chunk:
            return None
        data += chunk
    return bytes(data)


def packets(fd):
    while True:
        head = read_exact(fd, 4)
        if head is None:
            return
        body = read_exact(fd, struct.unpack(">I", head)[0])
        if body is None:
            return
        yield head + body, body


def write_all(fd, data):
    view = memoryview(data)
    while view:
        view = view[os.write(fd, view):]


def request_id(body):
    return struct.unpack(">I", body[1:5])[0]


def string_at(body, offset):
    length = struct.unpack(">I", body[offset:offset + 4])[0]
    return body[offset + 4:offset + 4 + length]


def marked(path, marker):
    return os.path.exists(os.path.join(os.path.dirname(path), marker))


def names_marked(path, marker):
    # Whether the folder's marker is there and, when it names files, names
    # this one.
    try:
        with open(os.path.join(os.path.dirname(path), marker), "rb") as file:
            names = file.read().split()
    except OSError:
        return False
    return not names or os.path.basename(path) in names


def stalls(path):
    return names_marked(path, b".stall-store")


def break_off(server):
    # The session's sshd goes with it: the connection breaks off, as when
    # the server's machine went down.
    server.kill()
    os.kill(os.getppid(), signal.SIGKILL)
    os._exit(0)


def main():
    # Run by "exec" from the session's shell: the parent is the session's sshd.
    session = os.getppid()
    server = subprocess.Popen([SERVER] + sys.argv[1:], stdin=subprocess.PIPE, stdout=subprocess.PIPE, bufsize=0)
    to_server, from_server = server.stdin.fileno(), server.stdout.fileno()
    opening, handles = {}, {}
    lock = threading.Lock()

    def answers():
        for packet, body in packets(from_server):
            kind = body[0]
            with lock:
                if kind == HANDLE:
                    name = opening.pop(request_id(body), None)
                    if name is not None:
                        # Whether writes to the file stall, as the folder's
                        # marker said when it was opened.
                        handles[string_at(body, 5)] = stalls(name)
                elif kind == STATUS:
                    opening.pop(request_id(body), None)
            write_all(1, packet)
        os._exit(0)

    threading.Thread(target=answers, daemon=True).start()
    drop_next = False
    for packet, body in packets(0):
        if drop_next:
            break_off(server)
        kind = body[0]
        stall = False
        with lock:
            if kind == OPEN:
                opening[request_id(body)] = string_at(body, 5)
            elif kind == REMOVE:
                name = string_at(body, 5)
                if marked(name, b".drop-in-delete"):
                    break_off(server)
                drop_next = marked(name, b".drop-after-delete")
            elif kind == WRITE:
                stall = handles.get(string_at(body, 5), False)
            elif kind == RENAME:
                source = string_at(body, 5)
                target = string_at(body, 9 + len(source))
                if marked(target, b".drop-in-rename-over") and os.path.isfile(target):
                    os.remove(target)
                    break_off(server)
                if marked(target, b".hold-in-rename-over") and os.path.isfile(target):
                    os.remove(target)
                    # Nothing else is read meanwhile: the session stands
                    # inside the rename, whatever the client does.
                    while marked(target, b".hold-in-rename-over"):
                        time.sleep(0.05)
                if names_marked(target, b".drop-rename-answer"):
                    os.replace(source, target)
                    break_off(server)
        write_all(to_server, packet)
        if stall:
            # Reads nothing more: the upload stands still until the session
            # ends (its sshd gone, killed or given up by the client).
            while os.getppid() == session:
                time.sleep(0.2)
            server.kill()
            os._exit(0)
    server.stdin.close()
    server.wait()


if __name__ == "__main__":
    main()
