#!/usr/bin/env python3
"""HTTPS file server on 127.0.0.1 for the updater tests, with a plain HTTP twin on another port.

Serves the files of one folder as /<mode>/<name>; the mode shapes the answer:
  file      the file with its length
  nolength  the file without a length (the connection closes after it)
  stall     the length and the first half of the file, then nothing more
  truncate  the length and the first half of the file, then the connection closes
  trickle   the length, then one byte of the file every 50 ms
  endless   no length, then random bytes for as long as the client reads
  status    an empty answer with the status code <name>
  redirect  /redirect/<code>/<percent-encoded Location>: that status with that Location
Every request is appended to the log as one JSON line {"scheme", "path", "headers"}. Prints its two
ports (https, then http) on one line, then serves until it is killed or its lifetime runs out.
"""
import argparse
import http.server
import json
import os
import ssl
import threading
import time
import urllib.parse


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--root", required=True)
    parser.add_argument("--cert", required=True)
    parser.add_argument("--key", required=True)
    parser.add_argument("--log", required=True)
    parser.add_argument("--lifetime", type=float, default=120.0)
    args = parser.parse_args()
    log_lock = threading.Lock()

    def make_handler(scheme):
        class Handler(http.server.BaseHTTPRequestHandler):
            protocol_version = "HTTP/1.1"

            def log_message(self, *unused):
                pass

            def answer_empty(self, status, headers=()):
                self.send_response(status)
                for key, value in headers:
                    self.send_header(key, value)
                self.send_header("Content-Length", "0")
                self.end_headers()

            def do_GET(self):
                with log_lock, open(args.log, "a") as log:
                    log.write(json.dumps({"scheme": scheme, "path": self.path,
                                          "headers": dict(self.headers.items())}) + "\n")

                parts = self.path.split("?", 1)[0].strip("/").split("/", 1)
                mode = parts[0]
                rest = parts[1] if len(parts) > 1 else ""
                if mode == "status":
                    self.answer_empty(int(rest))
                    return
                if mode == "redirect":
                    code, target = rest.split("/", 1)
                    self.answer_empty(int(code), [("Location", urllib.parse.unquote(target))])
                    return
                if mode == "endless":
                    self.send_response(200)
                    self.send_header("Connection", "close")
                    self.close_connection = True
                    self.end_headers()
                    chunk = os.urandom(65536)
                    end = time.time() + args.lifetime
                    try:
                        while time.time() < end:
                            self.wfile.write(chunk)
                    except OSError:
                        pass
                    return

                name = os.path.basename(rest)
                path = os.path.join(args.root, name)
                if not name or not os.path.isfile(path):
                    self.answer_empty(404)
                    return
                with open(path, "rb") as f:
                    data = f.read()

                self.send_response(200)
                self.send_header("Content-Type", "application/octet-stream")
                if mode == "nolength":
                    self.send_header("Connection", "close")
                    self.close_connection = True
                else:
                    self.send_header("Content-Length", str(len(data)))
                self.end_headers()

                try:
                    if mode in ("stall", "truncate"):
                        self.wfile.write(data[: len(data) // 2])
                        self.wfile.flush()
                        if mode == "stall":
                            time.sleep(args.lifetime)
                        self.close_connection = True
                        return
                    if mode == "trickle":
                        for i in range(len(data)):
                            self.wfile.write(data[i:i + 1])
                            self.wfile.flush()
                            time.sleep(0.05)
                        return
                    self.wfile.write(data)
                except OSError:
                    pass

        return Handler

    context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
    context.load_cert_chain(args.cert, args.key)
    secure = http.server.ThreadingHTTPServer(("127.0.0.1", 0), make_handler("https"))
    secure.daemon_threads = True
    secure.socket = context.wrap_socket(secure.socket, server_side=True)
    plain = http.server.ThreadingHTTPServer(("127.0.0.1", 0), make_handler("http"))
    plain.daemon_threads = True

    threading.Timer(args.lifetime, lambda: os._exit(0)).start()
    threading.Thread(target=plain.serve_forever, daemon=True).start()
    print(secure.server_address[1], plain.server_address[1], flush=True)
    secure.serve_forever()


if __name__ == "__main__":
    main()
