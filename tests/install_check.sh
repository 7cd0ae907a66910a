#!/usr/bin/env bash
# `cmake --install` into a staging prefix, as a package build does it, and a look at what
# lands there: the program (stripped), its desktop entry (accepted by desktop-file-validate,
# naming the installed program and icon), the icons where the desktop looks for them, the
# manual page (no groff warnings, every option of --help in it, the recipes' folder of the
# installation it belongs to, also for a prefix given at install time) and the key scripts of
# examples/.
#   usage: tests/install_check.sh BUILD_DIR SOURCE_DIR
set -euo pipefail
build=$(cd "$1" && pwd)
source=$(cd "$2" && pwd)
fail() { echo "install check: $*" >&2; exit 1; }

stage=$(mktemp -d)
trap 'rm -rf "$stage"' EXIT
DESTDIR="$stage" cmake --install "$build" --prefix /usr >/dev/null
root=$stage/usr

bin=$root/bin/stromrichter
desktop=$root/share/applications/stromrichter.desktop
man=$root/share/man/man1/stromrichter.1
[ -x "$bin" ] || fail "no program at bin/stromrichter"
[ -f "$desktop" ] || fail "no desktop entry at share/applications/stromrichter.desktop"
[ -f "$man" ] || fail "no manual page at share/man/man1/stromrichter.1"

# The desktop entry.
command -v desktop-file-validate >/dev/null || fail "desktop-file-validate is missing (desktop-file-utils)"
desktop-file-validate "$desktop" || fail "desktop-file-validate rejects the entry"
exec_name=$(sed -n 's/^Exec=\([^ ]*\).*/\1/p' "$desktop")
[ -x "$root/bin/$exec_name" ] || fail "Exec names '$exec_name', which is not installed in bin/"
icon=$(sed -n 's/^Icon=//p' "$desktop")
[ -n "$icon" ] || fail "the entry names no icon"

# The icons: hicolor/NxN/apps/ICON.png, RGBA PNGs of N x N pixels.
found=0
for png in "$root"/share/icons/hicolor/*/apps/"$icon".png; do
  [ -f "$png" ] || continue
  size=$(basename "$(dirname "$(dirname "$png")")")
  n=${size%%x*}
  header=$(od -An -tx1 -j0 -N26 "$png" | tr -d ' \n')
  [ "${header:0:16}" = 89504e470d0a1a0a ] || fail "$size icon is no PNG"
  width=$((16#${header:32:8})) height=$((16#${header:40:8})) type=$((16#${header:50:2}))
  [ "$width" -eq "$n" ] && [ "$height" -eq "$n" ] || fail "$size icon is $width x $height"
  [ "$type" -eq 6 ] || fail "$size icon is not RGBA (colour type $type)"
  found=$((found + 1))
done
[ "$found" -ge 1 ] || fail "no icon '$icon' under share/icons/hicolor"

# The installed program carries no symbols (the build's does, for debugging).
if readelf -S "$bin" | grep -q '\.symtab\|\.debug_info'; then
  fail "the installed program is not stripped ($(stat -c %s "$bin") bytes)"
fi

# The manual page names the recipes where the installation put them, also for a prefix of
# one's own given only at install time (the README's `--prefix ~/.local`).
grep -qF "/usr/share/doc/stromrichter/examples/" "$man" ||
  fail "the manual page does not name /usr/share/doc/stromrichter/examples/"
own=$stage/own/.local
cmake --install "$build" --prefix "$own" >/dev/null
grep -qF "$own/share/doc/stromrichter/examples/" "$own/share/man/man1/stromrichter.1" ||
  fail "installed with --prefix $own, the manual page names another folder"
[ -f "$own/share/doc/stromrichter/examples/b2-figures.keys" ] ||
  fail "installed with --prefix $own, the recipes are not in $own/share/doc/stromrichter/examples"

# The installed program runs and gives the build's version; the manual page names it.
version=$("$bin" --version)
[ "$version" = "$("$build/stromrichter" --version)" ] || fail "installed program says '$version'"
grep -q "^\.TH STROMRICHTER 1 .*\"$version\"" "$man" || fail "the manual page does not name '$version'"

# The manual page: clean for groff, and every option of --help in it.
if command -v groff >/dev/null; then
  warnings=$(groff -man -ww -z "$man" 2>&1)
  [ -z "$warnings" ] || fail "groff warns about the manual page: $warnings"
  text=$(groff -man -Tutf8 -P-cbou "$man" 2>/dev/null)
  for option in $("$bin" --help | grep -o -- '--[a-z]*' | sort -u); do
    grep -q -- "$option" <<<"$text" || fail "the manual page does not describe $option"
  done
fi

# The key scripts of examples/ for teachers.
for keys in "$source"/examples/*.keys; do
  [ -f "$root/share/doc/stromrichter/examples/$(basename "$keys")" ] ||
    fail "examples/$(basename "$keys") not installed"
done

echo "install check: $(cd "$stage/usr" && find . -type f | sort | tr '\n' ' ')"
