#!/usr/bin/env bash
# Opens a set of SVG shots in the programs teachers put figures into, Inkscape and
# LibreOffice Draw, from the command line: each draws every SVG as a PNG, and every line
# either writes on stderr is a finding. The PNGs stay in OUT to be looked at beside the
# program's own shots.
#   tools/check_svg_apps.sh [BINARY] [OUT]      (BINARY: build/stromrichter, OUT: a new folder)
# Exit 0 when both opened every SVG without a word, 1 with the findings listed; a program
# that is not installed is skipped with a message (they are too large for the test machine:
# apt-get install inkscape libreoffice-draw).
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
bin=$(realpath "${1:-$here/../build/stromrichter}")
out=${2:-$(mktemp -d /tmp/stromrichter-svg-apps.XXXXXX)}
mkdir -p "$out"
out=$(realpath "$out")

# The shots: name and the keys up to it. Every chapter page with every load, in the print
# colours and the full ones, and a region of a page.
shots=(
  "menu|f w wait:1"
  "help|f s wait:1 F1 wait:1"
  "m1c|f s 1 wait:2 Right wait:0.05 Right*29 wait:1"
  "b2c|f s 2 wait:2"
  "b2c-current|f s 2 wait:2 F5 wait:1"
  "b2c-machine|f s 2 wait:2 F5 wait:1 F5 wait:1"
  "b2h-current|f w 2 wait:2 Down wait:1 F5 wait:1"
  "m3c|f s 4 wait:3"
  "m3c-current|f s 4 wait:3 F5 wait:1"
  "m3c-machine|f s 4 wait:3 F5 wait:1 F5 wait:1"
  "b6c|f w 6 wait:3"
  "b6c-current|f s 6 wait:3 F5 wait:1"
  "b6c-machine|f s 6 wait:3 F5 wait:1 F5 wait:1"
)
for s in "${shots[@]}"; do
  name=${s%%|*}
  keys=${s#*|}
  "$bin" --headless --keys "$keys shot:$out/$name.png wait:0 shot:$out/$name.svg" ||
    { echo "check_svg_apps.sh: the shot $name failed" >&2; exit 1; }
done
"$bin" --headless --keys "f s 4 wait:3 shot@lower:$out/m3c-lower.png wait:0 shot@lower:$out/m3c-lower.svg" ||
  { echo "check_svg_apps.sh: the region shot failed" >&2; exit 1; }
svgs=("$out"/*.svg)
echo "${#svgs[@]} SVG shots in $out"

# A document of one rectangle: what a program says for it is about its own setting (no
# display, no Java), not about the shots, and is left out of the findings.
mkdir -p "$out/baseline"
minimal="$out/baseline/minimal.svg"
cat >"$minimal" <<'SVG'
<?xml version="1.0" encoding="UTF-8"?>
<svg xmlns="http://www.w3.org/2000/svg" version="1.1" width="10" height="10" viewBox="0 0 10 10"><rect x="0" y="0" width="10" height="10" fill="#000000"/></svg>
SVG

# A program's stderr without what changes from run to run (process numbers, times) and
# without empty lines.
normal() { sed -E 's/\(([a-z]+):[0-9]+\)/(\1)/; s/[0-9]{2}:[0-9]{2}:[0-9]{2}\.[0-9]+: //' "$1" | grep -v '^\s*$'; }

findings=0
# What a program wrote on stderr for one file beyond what it writes for the minimal
# document: each line a finding.
report() {   # report PROGRAM FILE ERRFILE BASELINE
  local said
  said=$(normal "$3" | grep -vxFf <(normal "$4"; echo "\0"))
  [ -z "$said" ] && return
  sed "s|^|$1: $(basename "$2"): |" <<<"$said"
  findings=$((findings + $(wc -l <<<"$said")))
}

if command -v inkscape >/dev/null; then
  mkdir -p "$out/inkscape"
  # Its own settings in the folder, so that nothing of the user's is read or changed.
  draw() { HOME="$out/inkscape" inkscape --export-type=png --export-filename="$2" "$1" >/dev/null; }
  draw "$minimal" "$out/inkscape/minimal.png" 2>"$out/inkscape/baseline.txt"
  for f in "${svgs[@]}"; do
    png="$out/inkscape/$(basename "$f" .svg).png"
    draw "$f" "$png" 2>"$out/inkscape/err.txt"
    [ -s "$png" ] || echo "no PNG written" >>"$out/inkscape/err.txt"
    report inkscape "$f" "$out/inkscape/err.txt" "$out/inkscape/baseline.txt"
  done
  rm -f "$out/inkscape/err.txt" "$out/inkscape/baseline.txt" "$out/inkscape/minimal.png"
else
  echo "inkscape is not installed: skipped (apt-get install inkscape)"
fi

if command -v soffice >/dev/null; then
  mkdir -p "$out/libreoffice"
  convert() {
    soffice -env:UserInstallation="file://$out/libreoffice/profile" --headless \
      --convert-to png --outdir "$out/libreoffice" "$1" >/dev/null
  }
  convert "$minimal" 2>"$out/libreoffice/baseline.txt"
  for f in "${svgs[@]}"; do
    convert "$f" 2>"$out/libreoffice/err.txt"
    [ -s "$out/libreoffice/$(basename "$f" .svg).png" ] ||
      echo "no PNG written" >>"$out/libreoffice/err.txt"
    report libreoffice "$f" "$out/libreoffice/err.txt" "$out/libreoffice/baseline.txt"
  done
  rm -rf "$out/libreoffice/err.txt" "$out/libreoffice/baseline.txt" \
    "$out/libreoffice/minimal.png" "$out/libreoffice/profile"
else
  echo "soffice (LibreOffice) is not installed: skipped (apt-get install libreoffice-draw)"
fi

if [ "$findings" -gt 0 ]; then
  echo "$findings lines of warnings; the drawings are in $out"
  exit 1
fi
echo "no warnings; the drawings are in $out"
