#!/usr/bin/env bash
# Runs a command on the current X display with a window manager, so that
# window placement, frames and close requests behave as on a desktop.
set -u
openbox --sm-disable >/dev/null 2>&1 &
wm=$!
# Give the window manager a moment to take the display.
for _ in $(seq 1 50); do
  xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break
  sleep 0.1
done
"$@"
rc=$?
kill $wm 2>/dev/null
wait $wm 2>/dev/null
exit $rc
