#!/usr/bin/env bash
# The file commands under a real window manager (openbox on Xvfb), driven by real keys and
# clicks (xdotool): a remembered scene that cannot be read is never written over, and Save
# while History shows pass 0 writes the scene's own pass. Usage:
# files_under_window_manager.sh KESTOWER2 KES2. Exits 77 (skipped) without Xvfb, openbox or
# xdotool.
set -euo pipefail

app=$1
kes2=$2
# shellcheck source=x_session.sh
source "$(dirname "$0")/x_session.sh"

start_file=$HOME/.config/KesTower2/Start.zel2
"$kes2" figure square --out "$work/square.kes2" >/dev/null

# Ends the program with Alt+X and waits for it.
end_program() {
  key alt+x
  for _ in $(seq 50); do
    kill -0 "${pids[-1]}" 2>/dev/null || return 0
    sleep 0.1
  done
  fail "the program did not end"
}
# Clicks at x,y relative to the window with that title.
click_in() {
  local X Y WIDTH HEIGHT
  eval "$(xdotool search --name "$1" getwindowgeometry --shell | grep -E '^(X|Y|WIDTH|HEIGHT)=')"
  xdotool mousemove $((X + $2)) $((Y + $3)) click 1
}

# 1. A remembered scene cut short: the error box, then Save asks for a name.
head -c 2000 "$work/square.kes2" >"$work/cut.kes2"
cp "$work/cut.kes2" "$work/cut-before"
printf '%s' "$work/cut.kes2" >"$start_file"
start_program
wait_active '^KesTower2$' || fail "no error box for the cut scene (active: '$(active)')"
key Return
wait_active '^Zelvo$' || fail "the window did not come back after the error box"
key ctrl+s
if wait_active '!^Zelvo$'; then key Escape; else fail "Save wrote without asking for a name"; fi
wait_active '^Zelvo$' || true
cmp -s "$work/cut.kes2" "$work/cut-before" || fail "the cut scene was written over"
end_program

# 3. Run, Stop, History at pass 0, Save: the file holds the last pass, not pass 0; after
# "Go back here" at pass 0 Save writes pass 0, the scene as stored (which shows that the
# keys did reach pass 0).
cp "$work/square.kes2" "$work/run.kes2"
printf '%s' "$work/run.kes2" >"$start_file"
start_program
wait_active '^Zelvo$' || fail "the window never became active"
# Go and Stop (Alt+G, Alt+S) until a saved file shows that the taons moved.
for _ in 1 2 3; do
  key alt+g
  sleep 1
  key alt+s
  sleep 0.5
  key ctrl+s
  sleep 0.5
  cmp -s "$work/run.kes2" "$work/square.kes2" || break
done
cmp -s "$work/run.kes2" "$work/square.kes2" && fail "the run did not start"
key F9
wait_active '^History$' || fail "F9 did not open History"
key Home  # the slider has the keyboard
sleep 0.3
click_in '^Zelvo$' 200 150  # the scene area
wait_active '^Zelvo$' || fail "the window did not take the keyboard back"
key ctrl+s
sleep 0.5
cmp -s "$work/run.kes2" "$work/square.kes2" && fail "Save wrote pass 0 while History showed it"
# Save brought History back to the scene's own pass: to pass 0 again, and take it with
# "Go back here", five controls after the slider.
xdotool search --name '^History$' windowactivate --sync
wait_active '^History$' || fail "History did not take the keyboard"
key Home Tab Tab Tab Tab Tab space
sleep 0.3
click_in '^Zelvo$' 200 150
wait_active '^Zelvo$' || fail "the window did not take the keyboard back"
key ctrl+s
sleep 0.5
cmp -s "$work/run.kes2" "$work/square.kes2" || fail "after Go back here Save did not write pass 0"
end_program

[ "$failures" -eq 0 ] && echo "no file was written with a state it did not hold"
exit $((failures > 0))
