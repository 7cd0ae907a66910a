#!/usr/bin/env bash
# The sources keep the project's format (.clang-format): clang-format would change nothing.
# Run by the suite; a file it names is put right with `clang-format -i FILE`.
#   usage: tests/format_check.sh [SOURCE_DIR]
set -euo pipefail
cd "${1:-$(dirname "$0")/..}"
format=$(command -v clang-format || command -v clang-format-14) ||
  { echo "format check: clang-format not found" >&2; exit 1; }
mapfile -d '' files < <(find app base bench chapters diagrams graphics platform shell tests tools \
                          \( -name '*.cpp' -o -name '*.h' \) -not -path '*/node_modules/*' -print0 |
                        sort -z)
[ ${#files[@]} -gt 0 ] || { echo "format check: no sources found" >&2; exit 1; }
"$format" --dry-run --Werror "${files[@]}"
echo "format check: ${#files[@]} files as .clang-format has them"
