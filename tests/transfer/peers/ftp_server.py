#!/usr/bin/python3
# An FTP server (pyftpdlib) for the transfer tests, on 127.0.0.1:
#   ftp_server.py PORT ROOT USER PASSWORD [nlst-needs-argument|mlsd-only]
# Like inetutils' ftpd and others in the wild it answers the listing of an
# empty folder with "550 No files found." instead of an empty listing. With
# "nlst-needs-argument" it also refuses a name listing without an argument,
# as Twisted's FTP server does (the argument is optional in RFC 959). With
# "mlsd-only" it answers LIST and NLST with "502 Command not implemented."
# and lists folders by MLSD only (offered in FEAT as "MLST", RFC 3659). (Its
# FTPS breaks off the data connections with this system's OpenSSL, so it
# serves plain FTP only.)
#
# A test makes a folder misbehave as servers in the field do by putting a
# marker file into it:
#   .refuse-list   listings of the folder are refused (451)
#   .drop-list     a listing of the folder drops the connection
#   .refuse-store  uploads into the folder are refused (552, as when the
#                  quota is used up); the file named is not touched
#   .slow-store    uploads into the folder arrive at 64 KB a second
#   .stall-store   uploads into the folder stop being read after the first
#                  bytes (a data connection that stands still); a marker
#                  that names files, one a line, stalls only uploads that
#                  store under one of those names (so that a test can hold
#                  one file's transfer open until it kills the server)
#   .refuse-rename renames in the folder are refused (550, as on servers
#                  that allow no renaming); deletions are allowed
#   .refuse-rename-over  a rename onto a file that is there is refused
#                  (550, as by servers on systems that rename over no file);
#                  other renames are allowed
#   .drop-after-delete   a deletion in the folder is carried out and
#                  answered, then the connection is dropped (a connection
#                  lost right after it)
#   .drop-in-delete  a deletion in the folder drops the connection without
#                  carrying it out or answering (a server gone under it)
#   .drop-in-rename-over a rename onto a file that is there removes that
#                  file, then drops the connection without renaming or
#                  answering (a server that replaces a file by removing and
#                  renaming it, gone in between)
#   .drop-rename-answer  a rename in the folder is carried out (over a file
#                  that is there too), then the connection is dropped before
#                  the answer; a marker that names files, one a line, acts
#                  only on renames onto one of those names
#   .hold-in-rename-over a rename onto a file that is there removes that
#                  file, then waits unanswered for as long as the marker is
#                  there; once it is gone the rename is carried out (also
#                  when the client has left meanwhile) and answered (a
#                  server that replaces a file by removing and renaming it,
#                  held up in between)
#   .refuse-delete deletions in the folder are refused for want of
#                  permission (550)
#   .unreadable    deletions in the folder are refused ("550 Operation not
#                  permitted.") and its listings answered "550 Can't open
#                  directory.", as by a server that may not read the folder
#   .empty-list-a  "LIST -a" of the folder answers an empty listing, as
#                  tnftpd does (it takes "-a" for a name); LIST and NLST
#                  without it list the folder
import os
import sys

from pyftpdlib.authorizers import DummyAuthorizer
from pyftpdlib.handlers import FTPHandler, ThrottledDTPHandler
from pyftpdlib.servers import FTPServer


def marked(folder, marker):
    return os.path.exists(os.path.join(folder, marker))


def names_marked(file, marker):
    # Whether the folder's marker is there and, when it names files, names
    # this one.
    try:
        with open(os.path.join(os.path.dirname(file), marker)) as names_file:
            names = names_file.read().split()
    except OSError:
        return False
    return not names or os.path.basename(file) in names


def stalls(file):
    return names_marked(file, ".stall-store")


class SlowableDTPHandler(ThrottledDTPHandler):
    @property
    def read_limit(self):
        return 65536 if getattr(self.cmd_channel, "slow_store", False) else 0

    def recv(self, buffer_size):
        chunk = super().recv(buffer_size)
        if getattr(self.cmd_channel, "stall_store", False):
            # Reads nothing more, answers nothing: the upload stands still.
            self.del_channel()
        return chunk


def with_markers(base):
    class Handler(base):
        def listing_refused(self, path):
            if marked(path, ".unreadable"):
                self.respond("550 Can't open directory.")
                return True
            if marked(path, ".refuse-list"):
                self.respond("451 Requested action aborted: local error in processing.")
                return True
            if marked(path, ".drop-list"):
                self.close()
                return True
            return False

        def pre_process_command(self, line, cmd, arg):
            self.hidden_listing = cmd == "LIST" and arg.strip().lower().startswith("-a")
            return base.pre_process_command(self, line, cmd, arg)

        def ftp_LIST(self, path):
            if self.listing_refused(path):
                return None
            if getattr(self, "hidden_listing", False) and marked(path, ".empty-list-a"):
                self.push_dtp_data(b"", cmd="LIST")
                return path
            return base.ftp_LIST(self, path)

        def ftp_DELE(self, path):
            if marked(os.path.dirname(path), ".refuse-delete"):
                self.respond("550 Permission denied.")
                return None
            if marked(os.path.dirname(path), ".unreadable"):
                self.respond("550 Operation not permitted.")
                return None
            if marked(os.path.dirname(path), ".drop-in-delete"):
                self.close()
                return None
            deleted = base.ftp_DELE(self, path)
            if deleted and marked(os.path.dirname(path), ".drop-after-delete"):
                self.close_when_done()
            return deleted

        def ftp_NLST(self, path):
            if self.listing_refused(path):
                return None
            return base.ftp_NLST(self, path)

        def ftp_MLSD(self, path):
            if self.listing_refused(path):
                return None
            return base.ftp_MLSD(self, path)

        def ftp_RNFR(self, path):
            if marked(os.path.dirname(path), ".refuse-rename"):
                self.respond("550 Renaming is not allowed here.")
                return None
            return base.ftp_RNFR(self, path)

        def ftp_RNTO(self, path):
            source = getattr(self, "_rnfr", None)
            if source and marked(os.path.dirname(path), ".drop-in-rename-over") and os.path.isfile(path):
                self._rnfr = None
                os.remove(path)
                self.close()
                return None
            if source and marked(os.path.dirname(path), ".hold-in-rename-over") and os.path.isfile(path):
                self._rnfr = None
                os.remove(path)
                self.hold_rename(source, path, os.path.join(os.path.dirname(path), ".hold-in-rename-over"))
                return None
            if source and names_marked(path, ".drop-rename-answer"):
                self._rnfr = None
                os.replace(source, path)
                self.close()
                return None
            if marked(os.path.dirname(path), ".refuse-rename-over") and os.path.exists(path):
                self._rnfr = None
                self.respond("550 Cannot rename over an existing file.")
                return None
            return base.ftp_RNTO(self, path)

        def hold_rename(self, source, target, marker):
            def release():
                if os.path.exists(marker):
                    return
                waiting.cancel()
                os.replace(source, target)
                if self.connected and not self._closed:
                    self.respond("250 Renaming ok.")

            waiting = self.ioloop.call_every(0.05, release)

        def ftp_STOR(self, file, mode="w"):
            folder = os.path.dirname(file)
            if marked(folder, ".refuse-store"):
                self.respond("552 Requested file action aborted. Exceeded storage allocation.")
                return None
            self.slow_store = marked(folder, ".slow-store")
            self.stall_store = stalls(file)
            return base.ftp_STOR(self, file, mode)

    return Handler


def empty_folder(path):
    try:
        return os.path.isdir(path) and not os.listdir(path)
    except OSError:
        return False


def with_empty_550(base):
    class Handler(base):
        def ftp_LIST(self, path):
            if empty_folder(path):
                self.respond("550 No files found.")
                return None
            return base.ftp_LIST(self, path)

        def ftp_NLST(self, path):
            if empty_folder(path):
                self.respond("550 No files found.")
                return None
            return base.ftp_NLST(self, path)

    return Handler


def with_nlst_argument(base):
    class Handler(base):
        def pre_process_command(self, line, cmd, arg):
            if cmd == "NLST" and not arg:
                self.respond("500 Syntax error: NLST requires an argument.")
                return None
            return base.pre_process_command(self, line, cmd, arg)

    return Handler


def with_mlsd_only(base):
    class Handler(base):
        def pre_process_command(self, line, cmd, arg):
            if cmd in ("LIST", "NLST"):
                self.respond("502 Command not implemented.")
                return None
            return base.pre_process_command(self, line, cmd, arg)

    return Handler


def main():
    port, root, user, password = int(sys.argv[1]), sys.argv[2], sys.argv[3], sys.argv[4]
    authorizer = DummyAuthorizer()
    authorizer.add_user(user, password, root, perm="elradfmwMT")
    handler = with_markers(with_empty_550(FTPHandler))
    handler.dtp_handler = SlowableDTPHandler
    if sys.argv[5:] == ["nlst-needs-argument"]:
        handler = with_nlst_argument(handler)
    elif sys.argv[5:] == ["mlsd-only"]:
        handler = with_mlsd_only(handler)
    handler.authorizer = authorizer
    server = FTPServer(("127.0.0.1", port), handler)
    server.serve_forever()


if __name__ == "__main__":
    main()
