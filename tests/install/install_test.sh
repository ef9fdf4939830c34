#!/usr/bin/env bash
# A clean install into a fresh prefix, checked as a desktop would use it: both programs in
# bin/ and working, a valid menu entry whose program, icon and file type are all installed,
# and *.kes2 files known as that type.
# Usage: install_test.sh CMAKE BUILD_DIR
set -euo pipefail
cmake=$1
build=$2

fail() { echo "FAIL: $*" >&2; exit 1; }
for tool in desktop-file-validate update-mime-database; do
  command -v "$tool" >/dev/null || fail "$tool is missing (scripts/install-deps.sh installs it)"
done

prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT
"$cmake" --install "$build" --prefix "$prefix" >/dev/null

share=$prefix/share
desktop=$share/applications/kestower2.desktop
for program in kestower2 kes2; do
  [ -x "$prefix/bin/$program" ] || fail "bin/$program is not installed"
done
[ -f "$desktop" ] || fail "share/applications/kestower2.desktop is not installed"

# Every finding counts, hints included: the entry is ours to keep clean.
findings=$(desktop-file-validate "$desktop" 2>&1) || fail "desktop-file-validate: $findings"
[ -z "$findings" ] || fail "desktop-file-validate: $findings"

key() { sed -n "s/^$1=//p" "$desktop"; }
exec_program=$(key Exec | cut -d' ' -f1)
[ -x "$prefix/bin/$exec_program" ] || fail "Exec names $exec_program, not an installed program"
key Exec | grep -q ' %[fFuU]' || fail "Exec takes no file, so opening a scene file would not open it"
icon=$(key Icon)
[ -f "$share/icons/hicolor/scalable/apps/$icon.svg" ] || fail "Icon $icon is not in hicolor/scalable/apps"
grep -q '<svg' "$share/icons/hicolor/scalable/apps/$icon.svg" || fail "the icon is not an SVG picture"

# The file type the entry declares is the one the MIME package defines for *.kes2.
mime_type=$(key MimeType | cut -d';' -f1)
package=$share/mime/packages/kestower2.xml
[ -f "$package" ] || fail "share/mime/packages/kestower2.xml is not installed"
grep -q "type=\"$mime_type\"" "$package" || fail "MimeType $mime_type is not defined in $package"
update-mime-database "$share/mime" || fail "update-mime-database refused $package"
grep -qx "[0-9]*:$mime_type:\*\.kes2" "$share/mime/globs2" || fail "*.kes2 is not known as $mime_type"

# The manual page and the bash completion, both made from kes2's command table.
manual=$share/man/man1/kes2.1
[ -f "$manual" ] || fail "share/man/man1/kes2.1 is not installed"
command -v man >/dev/null || fail "man is missing (scripts/install-deps.sh installs man-db)"
page=$(MANWIDTH=80 man -l "$manual" 2>&1) || fail "man -l refused kes2.1: $page"
for text in "kes2 - run, inspect" "kes2 movie FILE" "--no-clobber, -n" "EXIT STATUS"; do
  grep -qF -- "$text" <<<"$page" || fail "the manual page lacks '$text'"
done
! grep -q 'warning' <<<"$page" || fail "man -l warned: $page"
completion=$share/bash-completion/completions/kes2
[ -f "$completion" ] || fail "share/bash-completion/completions/kes2 is not installed"
head -1 "$share/zsh/vendor-completions/_kes2" | grep -qx '#compdef kes2' ||
  fail "share/zsh/vendor-completions/_kes2 is not a zsh completion of kes2"
# Words the completion offers after the given command line.
offered() {
  bash -c 'source "$0"; COMP_WORDS=("${@}"); COMP_CWORD=$(($# - 1)); _kes2; echo "${COMPREPLY[*]}"' \
    "$completion" "$@"
}
bash -c 'source "$0"; complete -p kes2' "$completion" | grep -q -- '-F _kes2 kes2$' ||
  fail "the completion does not complete kes2"
[ "$(offered kes2 r)" = "run render" ] || fail "kes2 r offers '$(offered kes2 r)'"
[ "$(offered kes2 run x --form)" = "--formula" ] || fail "--form offers '$(offered kes2 run x --form)'"
[ "$(offered kes2 run x --formula '')" = "E PE PES" ] || fail "--formula offers '$(offered kes2 run x --formula '')'"
[ "$(offered kes2 movie x --format '')" = "mp4 webm" ] || fail "--format offers '$(offered kes2 movie x --format '')'"
[ "$(offered kes2 help ex)" = "export" ] || fail "kes2 help ex offers '$(offered kes2 help ex)'"

# The installed programs run on their own, away from the build tree.
cd "$prefix"
"$prefix/bin/kes2" figure square --out square.kes2 || fail "the installed kes2 cannot write a scene"
"$prefix/bin/kes2" info square.kes2 | grep -q '^taons present: 4$' || fail "the installed kes2 cannot read it"
version=$(QT_QPA_PLATFORM=offscreen "$prefix/bin/kestower2" --version) || fail "kestower2 --version failed"
[[ $version == "kestower2 "[0-9]* ]] || fail "kestower2 --version said '$version'"

# The Python module, when this build has one: importable by Debian's python3 from the
# prefix alone, and working away from the build tree.
if [ -d "$build/python/kestower2" ]; then
  module=$(find "$prefix/lib" -path '*/kestower2/__init__.py' | head -1)
  [ -n "$module" ] || fail "the Python module kestower2 is not installed under lib/"
  site=$(dirname "$(dirname "$module")")
  case $site in
    "$prefix"/lib/python3.*/dist-packages) ;;
    *) fail "kestower2 is installed in $site, not in lib/python3.X/dist-packages" ;;
  esac
  env -u PYTHONPATH PYTHONPATH="$site" PYTHONDONTWRITEBYTECODE=1 /usr/bin/python3 -c '
import kestower2 as k2
scene = k2.Scene.load("square.kes2")
scene.run(10)
assert scene.step_number == 10 and scene.render().png.startswith(b"\x89PNG")
' || fail "the installed Python module does not work"
fi
echo "installed and checked in a fresh prefix"
