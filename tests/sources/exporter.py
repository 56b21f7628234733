#!/usr/bin/env python3
"""An HTTP server of the source tests' own.

exporter.py PORT MODE INSTANCES

  exporter  serves /metrics in Prometheus' text format for INSTANCES made-up
            machines (instance="machine-NNN"), for a Prometheus that scrapes
            it with honor_labels, and one series whose value is NaN
  slow      answers every request after 5 s
  error500  answers every request with 500
"""
import http.server
import sys
import time

port, mode, instances = int(sys.argv[1]), sys.argv[2], int(sys.argv[3])


class Handler(http.server.BaseHTTPRequestHandler):
    def log_message(self, *args):
        pass

    def do_GET(self):
        if mode == "slow":
            time.sleep(5)
        if mode == "error500":
            self.send_error(500, "Internal Server Error")
            return
        now = time.time()
        lines = ["# TYPE synthetic_value gauge"]
        for i in range(instances):
            lines.append('synthetic_value{instance="machine-%03d"} %d' % (i, i))
        lines.append("# TYPE synthetic_clock gauge")
        lines.append("synthetic_clock %.3f" % now)
        lines.append("# TYPE synthetic_nan gauge")
        lines.append("synthetic_nan NaN")
        body = ("\n".join(lines) + "\n").encode()
        self.send_response(200)
        self.send_header("Content-Type", "text/plain; version=0.0.4")
        self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        self.wfile.write(body)


http.server.ThreadingHTTPServer.daemon_threads = True
http.server.ThreadingHTTPServer(("127.0.0.1", port), Handler).serve_forever()
