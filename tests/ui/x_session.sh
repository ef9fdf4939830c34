# Sourced by the tests that drive the program with real keys under a real window manager:
# starts Xvfb and openbox (exits 77, skipped, when Xvfb, openbox or xdotool is missing),
# gives a fresh HOME, and defines the helpers. Everything started is ended at exit.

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
export HOME=$work/home
mkdir -p "$HOME/.config/KesTower2"

exec 3>"$work/display"
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
pids+=($!)
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
export DISPLAY=":$(head -n1 "$work/display")"
openbox --sm-disable >"$work/openbox.log" 2>&1 &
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
# Starts the program (its path in $app) with the arguments given.
start_program() {
  unset QT_QPA_PLATFORM
  "$app" "$@" >"$work/app.log" 2>&1 &
  pids+=($!)
}
