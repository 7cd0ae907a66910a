#!/usr/bin/env bash
# `cmake --install` into a staging prefix, as a package build does it, and a look at what
# lands there: the program (stripped), its desktop entry (accepted by desktop-file-validate,
# naming the installed program and icon), the icons where the desktop looks for them, the
# manual page (no groff warnings, every option of --help in it, the recipes' folder of the
# installation it belongs to, also for a prefix given at install time) and the key scripts of
# examples/; the program's size as the README gives it; and the uninstall target, which leaves nothing.
#   usage: tests/install_check.sh BUILD_DIR SOURCE_DIR
set -euo pipefail
build=$(cd "$1" && pwd)
source=$(cd "$2" && pwd)
fail() { echo "install check: $*" >&2; exit 1; }

stage=$(mktemp -d)
# The build's record of its last installation is put back as it was: the staged installs
# below must not take the place of a real one that `uninstall` would remove.
manifest=$build/install_manifest.txt
[ -f "$manifest" ] && cp "$manifest" "$stage/.manifest"
restore() {
  if [ -f "$stage/.manifest" ]; then cp "$stage/.manifest" "$manifest"; else rm -f "$manifest"; fi
  rm -rf "$stage"
}
trap restore EXIT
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

# The size the README gives for the installed program is its size, give or take a fifth, in
# the build the README's commands make (RelWithDebInfo, without the sanitizers).
said=$(grep -o 'installed without its debugging symbols (about [0-9]* KB)' "$source/README.md" |
  grep -o '[0-9]*' || true)
[ -n "$said" ] || fail "the README gives no size of the installed program"
if grep -q '^CMAKE_BUILD_TYPE:STRING=RelWithDebInfo$' "$build/CMakeCache.txt" &&
   ! grep -q '^STROMRICHTER_SANITIZE:BOOL=ON$' "$build/CMakeCache.txt"; then
  kb=$(( $(stat -c %s "$bin") / 1024 ))
  [ $((kb * 5)) -ge $((said * 4)) ] && [ $((kb * 5)) -le $((said * 6)) ] ||
    fail "the installed program is $kb KB; the README says about $said KB"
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
# Its formulas as a reader sees them (a troff escape takes exactly two characters).
if command -v man >/dev/null; then
  shown=$(MANWIDTH=100 LC_ALL=C.UTF-8 man -l "$man" 2>/dev/null | col -b 2>/dev/null || true)
  grep -qF "Udiα = Udi·cos α" <<<"$shown" ||
    fail "man -l does not show 'Udiα = Udi·cos α': $(grep -o 'Udiα = [^,]*' <<<"$shown")"
fi

# The key scripts of examples/ for teachers.
for keys in "$source"/examples/*.keys; do
  [ -f "$root/share/doc/stromrichter/examples/$(basename "$keys")" ] ||
    fail "examples/$(basename "$keys") not installed"
done

echo "install check: $(cd "$stage/usr" && find . -type f | sort | tr '\n' ' ')"

# Uninstalling the last of them (the own prefix) leaves no file there, and no folder of the
# program's name.
cmake --build "$build" --target uninstall >/dev/null || fail "the uninstall target fails"
left=$(find "$own" \( -type f -o -name 'stromrichter*' \) -print)
[ -z "$left" ] || fail "uninstall leaves: $left"

