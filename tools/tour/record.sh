#!/usr/bin/env bash
# Records the tour: every script of this folder run headless with its trace, the shots and
# the traces written into OUT (one subfolder per script).
#   tools/tour/record.sh OUT [BINARY]      (BINARY: build/stromrichter)
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
out=${1:?usage: record.sh OUT [BINARY]}
bin=$(realpath "${2:-$here/../../build/stromrichter}")
rm -rf "$out"
mkdir -p "$out"
for script in "$here"/*.keys; do
  name=$(basename "$script" .keys)
  mkdir -p "$out/$name"
  (cd "$out/$name" && "$bin" --headless --script "$script" --trace trace.txt) ||
    { echo "record.sh: $name failed" >&2; exit 1; }
done
echo "recorded $(find "$out" -name '*.png' | wc -l) shots and $(ls "$here"/*.keys | wc -l) traces in $out"
