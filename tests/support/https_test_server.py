#!/usr/bin/env python3
"""HTTPS file server on 127.0.0.1 for the updater tests.

Serves the files of one folder as /<mode>/<name>; the mode shapes the answer:
  file      the file with its length
  nolength  the file without a length (the connection closes after it)
  stall     the length and the first half of the file, then nothing more
  status    an empty answer with the status code <name>
Every request is appended to the log as one JSON line {"path", "headers"}. Prints its port, then serves
until it is killed or its lifetime runs out.
"""
import argparse
import http.server
import json
import os
import ssl
import threading
import time


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--root", required=True)
    parser.add_argument("--cert", required=True)
    parser.add_argument("--key", required=True)
    parser.add_argument("--log", required=True)
    parser.add_argument("--lifetime", type=float, default=120.0)
    args = parser.parse_args()
    log_lock = threading.Lock()

    class Handler(http.server.BaseHTTPRequestHandler):
        protocol_version = "HTTP/1.1"

        def log_message(self, *unused):
            pass

        def answer_empty(self, status):
            self.send_response(status)
            self.send_header("Content-Length", "0")
            self.end_headers()

        def do_GET(self):
            with log_lock, open(args.log, "a") as log:
                log.write(json.dumps({"path": self.path, "headers": dict(self.headers.items())}) + "\n")

            parts = self.path.split("?", 1)[0].strip("/").split("/", 1)
            mode = parts[0]
            name = os.path.basename(parts[1]) if len(parts) > 1 else ""
            if mode == "status":
                self.answer_empty(int(name))
                return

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

            if mode == "stall":
                self.wfile.write(data[: len(data) // 2])
                self.wfile.flush()
                time.sleep(args.lifetime)
                return
            self.wfile.write(data)

    context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
    context.load_cert_chain(args.cert, args.key)
    server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Handler)
    server.daemon_threads = True
    server.socket = context.wrap_socket(server.socket, server_side=True)

    threading.Timer(args.lifetime, lambda: os._exit(0)).start()
    print(server.server_address[1], flush=True)
    server.serve_forever()


if __name__ == "__main__":
    main()
