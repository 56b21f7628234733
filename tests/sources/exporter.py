#!/usr/bin/env python3
"""An HTTP server of the source tests' own.

exporter.py PORT MODE INSTANCES

  exporter  serves /metrics in Prometheus' text format for INSTANCES made-up
            machines (instance="machine-NNN"), for a Prometheus that scrapes
            it with honor_labels, and one series whose value is NaN
  nodes     serves node_exporter's metrics (the ones CorvaneFleet shows)
            for INSTANCES made-up machines, each busy in its own way
  slow      answers every request after 5 s
  error500  answers every request with 500
"""
import http.server
import math
import sys
import time

port, mode, instances = int(sys.argv[1]), sys.argv[2], int(sys.argv[3])


START = time.time()


def node_metrics(now):
    """Counters that grow at rates which wander with time, per machine."""
    t = now - START
    lines = []
    families = {
        "node_cpu_seconds_total": "counter",
        "node_memory_MemTotal_bytes": "gauge",
        "node_memory_MemAvailable_bytes": "gauge",
        "node_disk_io_time_seconds_total": "counter",
        "node_network_receive_bytes_total": "counter",
        "node_network_transmit_bytes_total": "counter",
        "node_load1": "gauge",
    }
    rows = {name: [] for name in families}
    for i in range(instances):
        inst = "machine-%03d" % i
        phase = i * 0.7
        busy = 0.5 + 0.45 * math.sin(t / 20.0 + phase)
        cpus = 4
        # Integral of busy over time, so that rate() gives busy back.
        busy_int = 0.5 * t - 0.45 * 20.0 * (math.cos(t / 20.0 + phase) - math.cos(phase))
        for cpu in range(cpus):
            rows["node_cpu_seconds_total"].append(
                '{instance="%s",cpu="%d",mode="idle"} %.3f' % (inst, cpu, t - busy_int + 1000))
            rows["node_cpu_seconds_total"].append(
                '{instance="%s",cpu="%d",mode="user"} %.3f' % (inst, cpu, busy_int + 1000))
        total = 16 * 1024 ** 3
        used = 0.3 + 0.25 * (1 + math.sin(t / 45.0 + phase)) / 2 + 0.02 * (i % 10)
        rows["node_memory_MemTotal_bytes"].append('{instance="%s"} %d' % (inst, total))
        rows["node_memory_MemAvailable_bytes"].append('{instance="%s"} %d' % (inst, total * (1 - used)))
        rows["node_disk_io_time_seconds_total"].append(
            '{instance="%s",device="sda"} %.3f' % (inst, 0.2 * t + 0.15 * 30.0 * (1 - math.cos(t / 30.0 + phase))))
        rate_in = 200e3 * (1 + i % 5)
        rows["node_network_receive_bytes_total"].append(
            '{instance="%s",device="eth0"} %d' % (inst, rate_in * t + 1e9))
        rows["node_network_transmit_bytes_total"].append(
            '{instance="%s",device="eth0"} %d' % (inst, 0.4 * rate_in * t + 1e9))
        rows["node_load1"].append('{instance="%s"} %.2f' % (inst, cpus * busy * 1.1))
    for name, kind in families.items():
        lines.append("# TYPE %s %s" % (name, kind))
        lines.extend(name + row for row in rows[name])
    return lines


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
        if mode == "nodes":
            body = ("\n".join(node_metrics(now)) + "\n").encode()
            self.send_response(200)
            self.send_header("Content-Type", "text/plain; version=0.0.4")
            self.send_header("Content-Length", str(len(body)))
            self.end_headers()
            self.wfile.write(body)
            return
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
