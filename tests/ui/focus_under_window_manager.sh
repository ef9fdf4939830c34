#!/usr/bin/env bash
# The window under a real window manager (openbox on Xvfb), driven by real keys (xdotool):
# after every dialog closes the main window has the keyboard again and its F-key shortcuts
# work. Usage: focus_under_window_manager.sh KESTOWER2 KES2. Exits 77 (skipped) when Xvfb,
# openbox or xdotool is missing.
set -euo pipefail

app=$1
kes2=$2
for tool in Xvfb openbox xdotool; do
  command -v "$tool" >/dev/null || { echo "skipped: $tool is missing"; exit 77; }
done

work=$(mktemp -d)
pids=()
cleanup() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  wait 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

exec 3>"$work/display"
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
pids+=($!)
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
export DISPLAY=":$(head -n1 "$work/display")"
openbox --sm-disable >"$work/openbox.log" 2>&1 &
pids+=($!)

export HOME=$work/home
mkdir -p "$HOME/.config/KesTower2"
"$kes2" figure square --out "$work/sq.kes2" >/dev/null
printf '%s' "$work/sq.kes2" >"$HOME/.config/KesTower2/Start.zel2"
unset QT_QPA_PLATFORM
"$app" >"$work/app.log" 2>&1 &
pids+=($!)

failures=0
fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}
active() { xdotool getactivewindow getwindowname 2>/dev/null || true; }
# Waits up to 5 s for the active window's title to match (or, with !, to differ from) a
# pattern.
wait_active() {
  local want=$1
  for _ in $(seq 50); do
    local now
    now=$(active)
    if [ "${want:0:1}" = "!" ]; then
      [ -n "$now" ] && [[ ! "$now" =~ ${want:1} ]] && return 0
    else
      [[ "$now" =~ $want ]] && return 0
    fi
    sleep 0.1
  done
  return 1
}
key() { xdotool key --clearmodifiers "$@"; }
main_has_keyboard() {
  local after=$1
  wait_active '^Zelvo$' || { fail "after $after the active window is '$(active)'"; return; }
  # F3 must open the file dialog, and Escape close it again.
  key F3
  wait_active '!^Zelvo$' || { fail "after $after F3 was ignored"; return; }
  key Escape
  wait_active '^Zelvo$' || fail "after $after the open dialog did not give the keyboard back"
}

wait_active '^Zelvo$' || { fail "the window never became active"; exit 1; }
main_has_keyboard "the start"

key F2  # the taon editor, closed with Escape (Cancel)
wait_active 'Editing' || fail "F2 did not open the editor"
key Escape
main_has_keyboard "the editor"

key F9  # the history window, closed by the window manager
wait_active '^History$' || fail "F9 did not open History"
key alt+F4
main_has_keyboard "History"

key F1  # the help window
wait_active 'Help' || fail "F1 did not open the help"
key alt+F4
main_has_keyboard "the help"

key alt+h a  # About, closed with Enter
wait_active '^About$' || fail "Help > About did not open"
key Return
main_has_keyboard "About"

key F3  # an error box: a file that does not exist
wait_active '!^Zelvo$' || fail "F3 was ignored"
xdotool type --delay 20 "$work/missing.kes2"
key Return
wait_active '^KesTower2$' || fail "no error box for a missing file (active: '$(active)')"
key Return
main_has_keyboard "the error box"

# A click on a button of the window: the middle of the pad (DaoStop, at 44,131 in the
# control panel, which lies at 363,1 in the bottom panel of 182 pixels), which takes no focus.
eval "$(xdotool search --name '^Zelvo$' getwindowgeometry --shell | grep -E '^(X|Y|HEIGHT)=')"
xdotool mousemove $((X + 363 + 44 + 11)) $((Y + HEIGHT - 182 + 1 + 131 + 11)) click 1
sleep 0.3
main_has_keyboard "a click in the window"

[ "$failures" -eq 0 ] && echo "every shortcut works after every dialog"
exit $(( failures > 0 ))
