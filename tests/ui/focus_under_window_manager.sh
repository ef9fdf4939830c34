#!/usr/bin/env bash
# The window under a real window manager (openbox on Xvfb), driven by real keys (xdotool):
# after every dialog closes the main window has the keyboard again and its F-key shortcuts
# work. Usage: focus_under_window_manager.sh KESTOWER2 KES2. Exits 77 (skipped) when Xvfb,
# openbox or xdotool is missing.
set -euo pipefail

app=$1
kes2=$2
# shellcheck source=x_session.sh
source "$(dirname "$0")/x_session.sh"

"$kes2" figure square --out "$work/sq.kes2" >/dev/null
printf '%s' "$work/sq.kes2" >"$HOME/.config/KesTower2/Start.zel2"
start_program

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
