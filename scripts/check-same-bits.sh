#!/usr/bin/env bash
# Runs the engine's determinism tests and a few kes2 runs natively and under qemu-x86_64,
# and fails unless both give the same bytes. The emulator's x87 exp/log instructions round
# differently from real processors', so any exact result that still depends on the
# processor shows here. Usage: scripts/check-same-bits.sh [BUILD_DIR] (default build).
set -euo pipefail
cd "$(dirname "$0")/.."
build=$(realpath "${1:-build}")
kes2=$build/cli/kes2
engine_tests=$build/tests/engine_tests
python=/usr/bin/python3
for program in "$kes2" "$engine_tests"; do
  [ -x "$program" ] || { echo "check-same-bits: $program is missing; build first." >&2; exit 2; }
done
command -v qemu-x86_64 >/dev/null || {
  echo "check-same-bits: qemu-x86_64 is missing (Debian package qemu-user)." >&2
  exit 2
}

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# Each side works in its own folder under the same file names, so that messages naming a
# file compare equal too.
mkdir "$work/native" "$work/emulated"

# Sixty taons in a ball of radius 3, at least 0.3 apart, short decimals so that the scene
# is the same whatever reads it: a run of thousands of passes without a fault.
"$python" - > "$work/sixty.json" <<'EOF'
import json, random
rng = random.Random(2026)
def number(v): return {"dec": repr(round(v, 6))}
parameters = {n: number(rng.uniform(0.5, 3))
              for n in ("A1", "B1", "C1", "D1", "F1", "A2", "B2", "C2", "D2", "F2")}
placed, slots = [], []
for k in range(1, 61):
    while True:
        p = [round(rng.uniform(-3, 3), 6) for _ in range(3)]
        if sum(c * c for c in p) <= 9 and \
           all(sum((a - b) ** 2 for a, b in zip(p, q)) >= 0.09 for q in placed):
            break
    placed.append(p)
    u = [rng.uniform(-0.1, 0.1) for _ in range(3)]
    slots.append({"taon": k, "presence": 1, "x": number(p[0]), "y": number(p[1]),
                  "z": number(p[2]), "ux": number(u[0]), "uy": number(u[1]), "uz": number(u[2])})
json.dump({"format": "KesTower2 scene", "version": 1, "dt": {"dec": "0.001"},
           "parameters": parameters, "slots": slots}, __import__("sys").stdout, indent=1)
EOF
"$kes2" import "$work/sixty.json" --out "$work/sixty.kes2"
"$kes2" import docs/examples/collide.json --out "$work/collide.kes2"

# name, then the command after the program: run natively and emulated, side by side (the
# emulated runs are the long ones), each leaving its output file, messages and status.
runs=()
start() {
  local name=$1
  shift
  runs+=("$name")
  for where in native emulated; do
    local prefix=()
    [ "$where" = emulated ] && prefix=(qemu-x86_64)
    (
      set +e
      cd "$work/$where"
      "${prefix[@]}" "$@" --out "$name.kes2" > "$name.stdout" 2> "$name.stderr"
      echo $? > "$name.status"
    ) &
  done
}
# The determinism tests write their own files; their report, timings left out, is compared.
start_tests() {
  runs+=(determinism)
  for where in native emulated; do
    local prefix=()
    [ "$where" = emulated ] && prefix=(qemu-x86_64)
    (
      set +e
      cd "$work/$where"
      "${prefix[@]}" "$engine_tests" --gtest_filter='Formulas/DeterminismTest.*' > raw 2>&1
      echo $? > determinism.status
      sed -E 's/ \([0-9]+ ms( total)?\)//' raw > determinism.stdout
      : > determinism.stderr
    ) &
  done
}

began=$SECONDS
start_tests
for formula in E PE PES; do
  start "run-$formula" "$kes2" run "$work/sixty.kes2" --steps 1000 --formula "$formula" --quiet
done
start fault "$kes2" run "$work/collide.kes2" --steps 10 --formula PES --t1-off --t2-off --t3-off \
  --quiet
wait

failed=0
for name in "${runs[@]}"; do
  native=$work/native/$name
  emulated=$work/emulated/$name
  differs=()
  for part in status stdout stderr kes2; do
    [ -e "$native.$part" ] || [ -e "$emulated.$part" ] || continue
    cmp -s "$native.$part" "$emulated.$part" || differs+=("$part")
  done
  expected=0
  [ "$name" = fault ] && expected=3  # a fault of the law
  if [ "$(cat "$native.status")" != "$expected" ]; then
    echo "$name: exit status $(cat "$native.status") natively, expected $expected:"
    cat "$native.stdout" "$native.stderr" | tail -20
    failed=1
  elif [ ${#differs[@]} -gt 0 ]; then
    echo "$name: native and emulated differ in: ${differs[*]}"
    [ -e "$native.kes2" ] && cmp "$native.kes2" "$emulated.kes2" || true
    if [[ " ${differs[*]} " == *" stdout "* ]]; then
      diff "$native.stdout" "$emulated.stdout" | head -20 || true
    fi
    if [[ " ${differs[*]} " == *" stderr "* ]]; then
      diff "$native.stderr" "$emulated.stderr" | head -20 || true
    fi
    failed=1
  else
    echo "$name: the same bytes natively and emulated"
  fi
done
echo "check-same-bits: $((SECONDS - began)) s"
if [ $failed -ne 0 ]; then
  echo "check-same-bits: results depend on the processor" >&2
  exit 1
fi
