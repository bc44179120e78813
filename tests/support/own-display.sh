#!/usr/bin/env bash
# Runs a command on a virtual X display of its own (Xvfb with Mesa's software
# GL), so window tests of different programs run side by side instead of
# taking turns on one display. Without Xvfb the command runs as it is (window
# tests then skip, or use the DISPLAY already set).
set -u
if ! command -v Xvfb >/dev/null 2>&1; then exec "$@"; fi
fifo_dir=$(mktemp -d)
mkfifo "$fifo_dir/fd"
# Xvfb chooses a free display number itself and writes it to fd 3.
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$fifo_dir/fd" 2>"$fifo_dir/log" &
server=$!
display=""
read -r -t 30 display <"$fifo_dir/fd" || true
if [ -z "$display" ]; then
  echo "own-display.sh: Xvfb did not start:" >&2
  cat "$fifo_dir/log" >&2
  kill "$server" 2>/dev/null
  rm -rf "$fifo_dir"
  exit 1
fi
export DISPLAY=":$display"
"$@"
status=$?
kill "$server" 2>/dev/null
wait "$server" 2>/dev/null
rm -rf "$fifo_dir"
exit $status
