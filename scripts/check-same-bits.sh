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

# Each check runs natively at once and is queued for the emulator (the long side), each
# side in its own folder, leaving NAME.stdout, NAME.stderr, NAME.status and the NAME.kes2
# a run writes. The emulated runs go nproc at a time.
names=()
parallel=$(nproc)
run_in() {
  local where=$1 name=$2
  shift 2
  local prefix=()
  [ "$where" = emulated ] && prefix=(qemu-x86_64)
  (
    set +e
    cd "$work/$where"
    "${prefix[@]}" "$@" > "$name.stdout" 2> "$name.stderr"
    echo $? > "$name.status"
  )
}
both() {
  names+=("$1")
  run_in native "$@"
  while [ "$(jobs -rp | wc -l)" -ge "$parallel" ]; do wait -n || true; done
  run_in emulated "$@" &
}

began=$SECONDS
# 1000 passes of each formula in stretches of 250, each started from the native run's file
# where the stretch before ended: the stretches are emulated side by side on every core,
# and if each ends on the same bytes, so does the whole run (a run resumed from its file
# goes on bit for bit, which the determinism tests check).
for formula in PES PE E; do
  input=$work/sixty.kes2
  for first in 1 251 501 751; do
    name=$formula-$first-$((first + 249))
    both "$name" "$kes2" run "$input" --steps 250 --formula "$formula" --quiet --out "$name.kes2"
    input=$work/native/$name.kes2
  done
done
both determinism "$engine_tests" --gtest_filter='Formulas/DeterminismTest.*'
both fault "$kes2" run "$work/collide.kes2" --steps 10 --formula PES --t1-off --t2-off --t3-off \
  --quiet --out fault.kes2
wait

failed=0
for name in "${names[@]}"; do
  native=$work/native/$name
  emulated=$work/emulated/$name
  differs=()
  # The test report's timings differ, and nothing else may.
  for report in "$native" "$emulated"; do
    sed -Ei 's/ \([0-9]+ ms( total)?\)//' "$report.stdout"
  done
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
