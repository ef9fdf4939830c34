#!/usr/bin/env bash
# make TARGET... after installing what the build needs, make among it, so that a system
# with nothing but bash and apt-get can run the README's commands.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
command -v make >/dev/null || {
  echo "make is missing: install it, or leave KES_NO_INSTALL unset to have it installed." >&2
  exit 1
}
exec make "$@"
