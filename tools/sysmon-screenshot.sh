#!/usr/bin/env bash
# Takes the README's screenshot of the system monitor.
#
#   tools/sysmon-screenshot.sh [CORVANESYSMON [OUTPUT.png]]
#
# CORVANESYSMON defaults to build/examples/sysmon/CorvaneSysmon and OUTPUT to
# docs/sysmon.png, both in the repository. Builds nothing. Runs a copy of
# the program in a temporary folder (so it starts with its first layout and
# the build folder's settings stay as they are) on a private Xvfb screen
# without a window manager, looking at this machine's /proc twice a second,
# waits until the histories have filled, and captures the window.
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
exe="${1:-$root/build/examples/sysmon/CorvaneSysmon}"
out="${2:-$root/docs/sysmon.png}"

width=800
height=560
interval=0.5
fill_seconds=14

script_name=sysmon-screenshot.sh
# shellcheck source=tools/xvfb-session.sh
source "$root/tools/xvfb-session.sh"

require_tools Xvfb xdotool import
[ -x "$exe" ] || fail "no program at $exe; build it first (make build)"
case "$out" in /*) ;; *) out="$PWD/$out" ;; esac
mkdir -p "$(dirname "$out")"

start_xvfb 1024x768

cp "$exe" "$work/CorvaneSysmon"
mkdir -m 700 "$work/runtime"
mkdir "$work/config"
(
  cd "$work"
  exec env -u QT_QPA_PLATFORM -u QT_QPA_PLATFORMTHEME -u WAYLAND_DISPLAY -u QT_FONT_DPI -u QT_SCALE_FACTOR \
    XDG_RUNTIME_DIR="$work/runtime" XDG_CONFIG_HOME="$work/config" LC_ALL=C.UTF-8 \
    ./CorvaneSysmon --interval "$interval"
) >"$work/app.log" 2>&1 &
app_pid=$!

find_window "Corvane system monitor"
size_window "$width" "$height"
xdotool mousemove 1000 750
sleep "$fill_seconds"

kill -0 "$app_pid" 2>/dev/null || fail "the program ended: $(cat "$work/app.log")"
eval "$(geometry)"
import -window root -crop "${WIDTH}x${HEIGHT}+${X}+${Y}" +repage "$work/shot.png"
mv "$work/shot.png" "$out"
echo "sysmon-screenshot.sh: wrote $out (${WIDTH}x${HEIGHT})"

kill "$app_pid"
wait "$app_pid" 2>/dev/null || true
app_pid=""
