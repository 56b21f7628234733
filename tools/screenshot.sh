#!/usr/bin/env bash
# Takes the README's screenshots of the demonstration program.
#
#   tools/screenshot.sh [--scale N] [--dark] [CORVANESHOW [OUTPUT.png]]
#
#   --scale N  runs the program with QT_SCALE_FACTOR=N (a whole number from
#              1 to 4) on a screen N times as large, and captures the window
#              at N times its size in pixels
#   --dark     gives the program a dark desktop colour scheme, through Qt's
#              own KDE theme reading a kdeglobals file made for the run
#
# CORVANESHOW defaults to build/demo/CorvaneShow and OUTPUT to
# docs/screenshot.png (docs/screenshot-scale2.png, docs/screenshot-dark.png
# and so on with the options), both in the repository. Builds nothing. Runs a copy
# of the program in a temporary folder, with a settings file of its own
# next to it (so the build folder's settings stay as they are), on a private
# Xvfb screen without a window manager, and drives it with xdotool as a
# person would: "Create data", "Create 1", "Create 2", "Random", a few
# seconds for the graphs to fill; then captures the window.
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"

script_name=screenshot.sh
# shellcheck source=tools/xvfb-session.sh
source "$root/tools/xvfb-session.sh"

scale=1
dark=0
while [ $# -gt 0 ]; do
  case "$1" in
    --scale)
      [ $# -ge 2 ] || fail "--scale needs a number"
      scale="$2"
      shift 2
      ;;
    --dark)
      dark=1
      shift
      ;;
    --) shift; break ;;
    -*) fail "unknown option $1" ;;
    *) break ;;
  esac
done
case "$scale" in
  [1-4]) ;;
  *) fail "--scale takes a whole number from 1 to 4, not '$scale'" ;;
esac

suffix=""
[ "$scale" = 1 ] || suffix="$suffix-scale$scale"
[ "$dark" = 0 ] || suffix="$suffix-dark"
exe="${1:-$root/build/demo/CorvaneShow}"
out="${2:-$root/docs/screenshot$suffix.png}"

# The window's size in the picture (in the program's own pixels; the
# screen's are `scale` times as many), and how long the random walk runs.
width=640
height=480
fill_seconds=4

require_tools Xvfb xdotool import
[ -x "$exe" ] || fail "no program at $exe; build it first (make build)"
case "$out" in /*) ;; *) out="$PWD/$out" ;; esac
mkdir -p "$(dirname "$out")"

start_xvfb "$((1024 * scale))x$((768 * scale))"

cp "$exe" "$work/CorvaneShow"
# Both areas with bars, graphs, grids and labels; item 2 (2.0 to 10.0) on a
# scale that fits it.
cat >"$work/CorvaneShow.ini" <<'EOF'
[ValueData]
Options1=0 200 25 11111101
Options2=0.0 10.0 1.0 11111101
[Area1]
Items=0.1 0.2 1.2 1.1
[Area2]
Items=0.2 0.1
EOF

mkdir -m 700 "$work/runtime"
mkdir "$work/config"
theme=()
if [ "$dark" = 1 ]; then
  # A dark colour scheme as a KDE desktop writes it; Qt's built-in KDE
  # theme turns it into the application's palette.
  cat >"$work/config/kdeglobals" <<'EOF'
[Colors:Button]
BackgroundNormal=53,53,53
ForegroundNormal=238,238,238

[Colors:Selection]
BackgroundNormal=42,130,218
ForegroundNormal=255,255,255

[Colors:Tooltip]
BackgroundNormal=53,53,53
ForegroundNormal=238,238,238

[Colors:View]
BackgroundNormal=42,42,42
ForegroundNormal=238,238,238

[Colors:Window]
BackgroundNormal=53,53,53
ForegroundNormal=238,238,238
EOF
  theme=(QT_QPA_PLATFORMTHEME=kde KDE_SESSION_VERSION=5)
fi
(
  cd "$work"
  exec env -u QT_QPA_PLATFORM -u QT_QPA_PLATFORMTHEME -u WAYLAND_DISPLAY -u QT_FONT_DPI -u QT_SCALE_FACTOR \
    -u QT_SCALE_FACTOR_ROUNDING_POLICY -u QT_ENABLE_HIGHDPI_SCALING -u QT_SCREEN_SCALE_FACTORS -u KDE_SESSION_VERSION \
    XDG_RUNTIME_DIR="$work/runtime" XDG_CONFIG_HOME="$work/config" LC_ALL=C.UTF-8 \
    QT_SCALE_FACTOR="$scale" "${theme[@]}" \
    ./CorvaneShow
) >"$work/app.log" 2>&1 &
app_pid=$!

find_window "Corvane demo"
# The screen counts `scale` pixels for each of the program's.
size_window "$((width * scale))" "$((height * scale))"

# The buttons sit in the bottom panel (71 pixels), 8 pixels below its top,
# 25 high; their left edges are 4, 71, 138, 205 and 272, 65 wide.
button_y=$(((height - 71 + 8 + 12) * scale))
click_button() {
  xdotool mousemove --window "$win" "$(($1 * scale))" "$button_y" click 1
  sleep 0.3
}
click_button 36   # Create data
click_button 237  # Create 1
click_button 304  # Create 2
click_button 170  # Random
# The pointer leaves the window, so that no button shows its hover state
# or a hint in the picture.
xdotool mousemove "$((1000 * scale))" "$((750 * scale))"
sleep "$fill_seconds"

kill -0 "$app_pid" 2>/dev/null || fail "the program ended: $(cat "$work/app.log")"
eval "$(geometry)"
import -window root -crop "${WIDTH}x${HEIGHT}+${X}+${Y}" +repage "$work/shot.png"
mv "$work/shot.png" "$out"
echo "screenshot.sh: wrote $out (${WIDTH}x${HEIGHT})"

# No window manager is there to ask the program to close its window, so it
# is ended with a signal; the copy's settings are thrown away with it.
kill "$app_pid"
wait "$app_pid" 2>/dev/null || true
app_pid=""
