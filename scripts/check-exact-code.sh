#!/usr/bin/env bash
# Checks that code computing exact results can only give the same bits everywhere: it
# imports no exponential, logarithm or power function from the C library, and contains
# none of the x87 instructions whose last bits differ between processors. Usage:
# scripts/check-exact-code.sh FILE... (our static libraries, programs and modules; a
# program's imports are those of its own code, the shared libraries it loads are not ours).
set -euo pipefail
[ $# -gt 0 ] || { echo "usage: $0 FILE..." >&2; exit 2; }

functions='^_*(exp|exp2|exp10|expm1|log|log2|log10|log1p|pow|pow10)(f|l|f32|f64|f128|f32x|f64x)?(_finite)?$'
instructions='f2xm1|fyl2x|fyl2xp1|fsin|fcos|fsincos|fptan|fpatan'

failed=0
for file in "$@"; do
  [ -f "$file" ] || { echo "$file: missing; build it first" >&2; exit 2; }
  case $file in
    *.a) undefined=$(nm -u "$file") ;;
    *) undefined=$(nm -D --undefined-only "$file") ;;
  esac
  imported=$(awk 'NF >= 2 { sub(/@.*/, "", $NF); print $NF }' <<< "$undefined" |
    grep -E "$functions" | sort -u || true)
  if [ -n "$imported" ]; then
    echo "$file imports from the C library: $(tr '\n' ' ' <<< "$imported")"
    failed=1
  fi
  # Each hit with the function holding it, so that it can be found.
  found=$(objdump -d --no-show-raw-insn "$file" | awk -v pattern="^($instructions)\$" '
    /^[0-9a-f]+ <.*>:$/ { name = $2 }
    $2 ~ pattern { print name " " $2 }' | sort -u || true)
  if [ -n "$found" ]; then
    echo "$file contains x87 instructions that differ between processors:"
    sed 's/^/  /' <<< "$found"
    failed=1
  fi
done
if [ $failed -ne 0 ]; then
  echo "check-exact-code: the exact code above can give other bits on another processor" >&2
  exit 1
fi
echo "check-exact-code: $# files, no processor-dependent functions or instructions"
