#!/bin/sh
# The window program started with no display at all: nothing on stdout,
# one line on stderr saying what to do instead, and exit status 1.
program=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$program" >"$work/out" 2>"$work/err"
status=$?
failed=0
[ "$status" -eq 1 ] || { echo "exit status $status, not 1"; failed=1; }
[ ! -s "$work/out" ] || { echo "stdout: $(cat "$work/out")"; failed=1; }
[ "$(wc -l <"$work/err")" -eq 1 ] || { echo "stderr is not one line: $(cat "$work/err")"; failed=1; }
grep -q '^solitaire: no display.*xvfb-run make run.*solitaire-solve$' "$work/err" ||
  { echo "stderr: $(cat "$work/err")"; failed=1; }
exit $failed
