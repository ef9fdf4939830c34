#!/usr/bin/env bash
# Installs the Debian 12 packages the build and the tests need, when any is missing.
# KES_NO_INSTALL=1 skips this step, for a system set up by other means (the README lists
# what the build needs). Either every missing package is installed or none is: whatever can
# fail is checked before anything changes.
set -euo pipefail

if [ -n "${KES_NO_INSTALL:-}" ] && [ "$KES_NO_INSTALL" != 0 ]; then
  exit 0
fi

packages=(
  build-essential make cmake pkg-config
  qt6-base-dev qt6-svg-dev libgl-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  xvfb xauth util-linux fonts-liberation2 openbox xdotool
  clang libclang-rt-14-dev clang-format
  fonts-dejavu-core
  desktop-file-utils shared-mime-info man-db
  pybind11-dev python3-dev python3-numpy python3-pytest python3-distributed python3-matplotlib
  python3-pandas python3-tqdm python3-mypy python3-venv python3-pip python3-setuptools
  python3-cryptography
  libavcodec-dev libavformat-dev libswscale-dev libavutil-dev
  libmpfr-dev qemu-user
)

if ! command -v dpkg-query >/dev/null; then
  {
    echo "Cannot check the packages the build needs: this is not a Debian system (no dpkg-query)."
    echo "Install what the README lists under \"What the build needs\" (the Debian names: ${packages[*]});"
    echo "then run again with KES_NO_INSTALL=1 set."
  } >&2
  exit 1
fi

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

skip_hint="with everything the build needs installed another way, run again with KES_NO_INSTALL=1 set"
cannot_install() {
  {
    echo "Missing packages: ${missing[*]}"
    echo "They cannot be installed here: $1. Nothing was installed."
    echo "Install them as root (apt-get install ${missing[*]}); or, $skip_hint."
  } >&2
  exit 1
}

command -v apt-get >/dev/null || cannot_install "apt-get is missing"
as_root=()
if [ "$(id -u)" -ne 0 ]; then
  command -v sudo >/dev/null || cannot_install "not running as root, and sudo is missing"
  sudo -v || cannot_install "sudo refused"
  as_root=(sudo)
fi
apt_get=("${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get -y -qq)

"${apt_get[@]}" update || cannot_install "apt-get update failed"
# A dry run first: a package the archive lacks or a conflict stops here, before any change.
# apt-get then fetches every archive before it unpacks the first.
simulation=$("${apt_get[@]}" --simulate --no-install-recommends install "${missing[@]}" 2>&1) ||
  { echo "$simulation" >&2; cannot_install "apt-get cannot install them all"; }
echo "Installing: ${missing[*]}"
"${apt_get[@]}" --no-install-recommends install "${missing[@]}"
