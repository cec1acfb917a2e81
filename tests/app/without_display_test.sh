#!/bin/sh
# The window program started with no display at all, and with a display
# that is set but has no server: nothing on stdout, one line on stderr
# saying what is wrong, and exit status 1 rather than a toolkit abort.
# Asked for its version, it answers there all the same.
program=$1 version=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failed=0

# A display number with no X server: no socket and no lock file.
free=55
while [ -e "/tmp/.X11-unix/X$free" ] || [ -e "/tmp/.X$free-lock" ]; do free=$((free + 1)); done

check() {
  what=$1 pattern=$2
  shift 2
  env "$@" "$program" >"$work/out" 2>"$work/err"
  status=$?
  [ "$status" -eq 1 ] || { echo "$what: exit status $status, not 1"; failed=1; }
  [ ! -s "$work/out" ] || { echo "$what: stdout: $(cat "$work/out")"; failed=1; }
  [ "$(wc -l <"$work/err")" -eq 1 ] || { echo "$what: stderr is not one line: $(cat "$work/err")"; failed=1; }
  grep -q "$pattern" "$work/err" || { echo "$what: stderr: $(cat "$work/err")"; failed=1; }
}

check "no display" '^solitaire: no display.*xvfb-run make run.*solitaire-solve$' \
  -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM
check "unreachable display" "^solitaire: cannot connect to the display :$free (DISPLAY).*xvfb-run" \
  -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM DISPLAY=:$free
check "unreachable display, xcb chosen" "^solitaire: cannot connect to the display :$free (DISPLAY)" \
  -u WAYLAND_DISPLAY QT_QPA_PLATFORM=xcb DISPLAY=:$free
out=$(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$program" --version 2>"$work/err")
status=$?
[ "$status" -eq 0 ] || { echo "--version: exit status $status, not 0"; failed=1; }
[ "$out" = "solitaire $version" ] || { echo "--version: stdout: '$out', not 'solitaire $version'"; failed=1; }
[ ! -s "$work/err" ] || { echo "--version: stderr: $(cat "$work/err")"; failed=1; }
exit $failed
