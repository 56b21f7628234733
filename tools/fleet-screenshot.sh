#!/usr/bin/env bash
# Takes the README's screenshot of CorvaneFleet.
#
#   tools/fleet-screenshot.sh [CORVANEFLEET [OUTPUT.png]]
#
# CORVANEFLEET defaults to build/examples/fleet/CorvaneFleet and OUTPUT to
# docs/fleet.png, both in the repository. Builds nothing. Runs a copy of the
# program in a temporary folder (so it starts without settings) on a private
# Xvfb screen without a window manager, against a local Prometheus that
# scrapes this machine's node_exporter and six made-up machines
# (examples/fleet/run-local.sh), waits until the histories have filled, and
# captures the window.
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
exe="${1:-$root/build/examples/fleet/CorvaneFleet}"
out="${2:-$root/docs/fleet.png}"

width=900
height=480
fill_seconds=30

script_name=fleet-screenshot.sh
# shellcheck source=tools/xvfb-session.sh
source "$root/tools/xvfb-session.sh"

require_tools Xvfb xdotool import prometheus prometheus-node-exporter python3
[ -x "$exe" ] || fail "no program at $exe; build it first (make build)"
case "$out" in /*) ;; *) out="$PWD/$out" ;; esac
mkdir -p "$(dirname "$out")"

start_xvfb 1024x768

cp "$exe" "$work/CorvaneFleet"
mkdir -m 700 "$work/runtime"
mkdir "$work/config"
(
  cd "$work"
  exec env -u QT_QPA_PLATFORM -u QT_QPA_PLATFORMTHEME -u WAYLAND_DISPLAY -u QT_FONT_DPI -u QT_SCALE_FACTOR \
    XDG_RUNTIME_DIR="$work/runtime" XDG_CONFIG_HOME="$work/config" LC_ALL=C.UTF-8 FLEET_MACHINES=6 \
    bash "$root/examples/fleet/run-local.sh" ./CorvaneFleet
) >"$work/app.log" 2>&1 &
app_pid=$!

find_window "Corvane fleet"
size_window "$width" "$height"
xdotool mousemove 1000 750
sleep "$fill_seconds"

kill -0 "$app_pid" 2>/dev/null || fail "the program ended: $(cat "$work/app.log")"
eval "$(geometry)"
import -window root -crop "${WIDTH}x${HEIGHT}+${X}+${Y}" +repage "$work/shot.png"
mv "$work/shot.png" "$out"
echo "fleet-screenshot.sh: wrote $out (${WIDTH}x${HEIGHT})"

# The program first (the script waits for it), then the script stops the
# servers it started.
for pid in $(pgrep -P "$app_pid" -x CorvaneFleet || true); do kill "$pid"; done
wait "$app_pid" 2>/dev/null || true
app_pid=""
