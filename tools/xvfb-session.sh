# Sourced by the screenshot scripts: a private Xvfb screen for one program
# run, with everything it made removed on exit.
#
#   script_name=NAME; source tools/xvfb-session.sh
#   require_tools Xvfb xdotool import
#   start_xvfb WIDTHxHEIGHT       sets DISPLAY; $work is a fresh folder
#   wait_for TENTHS COMMAND...    polls COMMAND for at most TENTHS / 10 s
#   find_window TITLE             waits for the program's window; sets win
#   size_window WIDTH HEIGHT      resizes it, as dragging its frame would
#   geometry                      its X, Y, WIDTH and HEIGHT as shell lines
# The script sets app_pid to the program it starts, so that it is ended too.

fail() {
  echo "$script_name: $*" >&2
  exit 1
}

require_tools() {
  local tool
  for tool in "$@"; do
    command -v "$tool" >/dev/null 2>&1 ||
      fail "$tool is missing; scripts/install-deps.sh installs it (make test runs it)"
  done
}

work="$(mktemp -d)"
xvfb_pid=""
app_pid=""
cleanup() {
  if [ -n "$app_pid" ]; then kill "$app_pid" 2>/dev/null || true; wait "$app_pid" 2>/dev/null || true; fi
  if [ -n "$xvfb_pid" ]; then kill "$xvfb_pid" 2>/dev/null || true; wait "$xvfb_pid" 2>/dev/null || true; fi
  rm -rf "$work"
}
trap cleanup EXIT

# Polls a command until it succeeds, for at most the given tenths of a second.
wait_for() {
  local tenths="$1"
  shift
  local i
  for ((i = 0; i < tenths; i++)); do
    if "$@"; then return 0; fi
    sleep 0.1
  done
  return 1
}

# A free display: Xvfb picks the number and writes it to file descriptor 3.
start_xvfb() {
  Xvfb -displayfd 3 -screen 0 "$1x24" -nolisten tcp 3>"$work/display" >"$work/xvfb.log" 2>&1 &
  xvfb_pid=$!
  display_known() { [ -s "$work/display" ]; }
  wait_for 100 display_known || fail "Xvfb did not start: $(cat "$work/xvfb.log")"
  export DISPLAY=":$(tr -d '[:space:]' <"$work/display")"
}

# The program's shown window whose title is exactly TITLE, in $win.
find_window() {
  local title="$1"
  win=""
  window_shown() {
    kill -0 "$app_pid" 2>/dev/null || fail "the program ended: $(cat "$work/app.log")"
    win="$(xdotool search --onlyvisible --name "^${title}\$" 2>/dev/null | head -n 1)"
    [ -n "$win" ]
  }
  wait_for 150 window_shown || fail "the program's window did not appear: $(cat "$work/app.log")"
}

geometry() { xdotool getwindowgeometry --shell "$win"; }

# Without a window manager the window is resized directly.
size_window() {
  local w="$1" h="$2"
  xdotool windowsize "$win" "$w" "$h"
  sized() { geometry | grep -qx "WIDTH=$w" && geometry | grep -qx "HEIGHT=$h"; }
  wait_for 50 sized || fail "the window did not take the size ${w}x${h}"
}
