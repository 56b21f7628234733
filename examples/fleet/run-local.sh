#!/usr/bin/env bash
# Starts a local Prometheus scraping this machine's node_exporter (and,
# with FLEET_MACHINES=N, a made-up fleet of N more machines from the tests'
# exporter), each on a free port in a temporary folder, then CorvaneFleet
# against it; stops them all when the program ends.
#   examples/fleet/run-local.sh PATH/TO/CorvaneFleet [ARGS...]
set -euo pipefail
program=${1:?usage: run-local.sh PATH/TO/CorvaneFleet [ARGS...]}
shift
here=$(cd "$(dirname "$0")" && pwd)
machines=${FLEET_MACHINES:-0}
work=$(mktemp -d)
pids=()
cleanup() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  wait 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

free_port() {
  python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1]); s.close()'
}
wait_port() {
  for _ in $(seq 200); do
    if python3 -c "import socket, sys; socket.create_connection(('127.0.0.1', $1), 0.2)" 2>/dev/null; then return 0; fi
    sleep 0.1
  done
  echo "run-local.sh: nothing answers on port $1" >&2
  return 1
}

node_port=$(free_port)
prometheus-node-exporter --web.listen-address="127.0.0.1:$node_port" >"$work/node.log" 2>&1 &
pids+=($!)
targets="'127.0.0.1:$node_port'"
synthetic=""
if [ "$machines" -gt 0 ]; then
  synthetic_port=$(free_port)
  python3 "$here/../../tests/sources/exporter.py" "$synthetic_port" nodes "$machines" >"$work/synthetic.log" 2>&1 &
  pids+=($!)
  synthetic="  - job_name: made-up
    honor_labels: true
    static_configs:
      - targets: ['127.0.0.1:$synthetic_port']"
fi
cat >"$work/prometheus.yml" <<YAML
global:
  scrape_interval: 1s
scrape_configs:
  - job_name: node
    static_configs:
      - targets: [$targets]
$synthetic
YAML
prom_port=$(free_port)
prometheus --config.file="$work/prometheus.yml" --storage.tsdb.path="$work/data" \
  --web.listen-address="127.0.0.1:$prom_port" --log.level=warn >"$work/prometheus.log" 2>&1 &
pids+=($!)
wait_port "$node_port"
wait_port "$prom_port"
echo "Prometheus on http://127.0.0.1:$prom_port, node_exporter on 127.0.0.1:$node_port"
"$program" --url "http://127.0.0.1:$prom_port" --interval 1 "$@"
