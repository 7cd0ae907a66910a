#!/usr/bin/env bash
# Compares two recorded tours byte for byte: every shot and trace of one is in the other and
# equal. Exit 0 when they are the same, 1 with the differing files named.
#   tools/tour/compare.sh BEFORE AFTER
set -euo pipefail
a=${1:?usage: compare.sh BEFORE AFTER}
b=${2:?usage: compare.sh BEFORE AFTER}
if diff -rq "$a" "$b"; then
  echo "same: $(find "$a" -type f | wc -l) files"
else
  exit 1
fi
