#!/usr/bin/env bash
# The road of a new user: `./build.sh run`, then `./build.sh test`. In a fresh copy of the
# sources, `run` configures build/ for the program alone; `test` must then build and run the
# whole suite (as many tests as the given reference build lists) and leave behind what the
# README names: the layout tests and the benchmark program. Called by `./build.sh test`.
#   usage: tests/build_sequence.sh REFERENCE_BUILD_DIR
set -euo pipefail
cd "$(dirname "$0")/.."
ref=$(cd "$1" && pwd)
fail() { echo "build sequence: $*" >&2; exit 1; }

listing=$(ctest --test-dir "$ref" -N)
expected=$(sed -n 's/^Total Tests: //p' <<<"$listing")
[ "${expected:-0}" -gt 0 ] || fail "the reference build $ref lists no tests"
# Every test name is readable: no parameter shown as the bytes of its memory.
if grep -q 'byte object\|GetParam' <<<"$listing"; then
  grep 'byte object\|GetParam' <<<"$listing" | head -3 >&2
  fail "test names with raw parameter values"
fi

tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
# The sources as a checkout has them: tracked files and new ones that are not ignored.
if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
  git ls-files -z --cached --others --exclude-standard |
    while IFS= read -r -d '' f; do [ -e "$f" ] && printf '%s\0' "$f"; done |
    tar --null -T - -cf - | tar -xf - -C "$tmp"
else
  tar --exclude=./build --exclude='./build-*' -cf - . | tar -xf - -C "$tmp"
fi
cd "$tmp"
# The inner `test` runs the normal pass only: the outer run has its own sanitizer pass.
export STROMRICHTER_SEQUENCE_CHECK=1 STROMRICHTER_NO_SANITIZE=1

./build.sh run --headless --keys "wait:1" >run.log 2>&1 || { cat run.log >&2; fail "./build.sh run failed"; }
[ -x build/stromrichter ] || fail "./build.sh run built no build/stromrichter"

./build.sh test >test.log 2>&1 || { tail -30 test.log >&2; fail "./build.sh test after run failed"; }
summary=$(grep -E 'tests passed, [0-9]+ tests failed out of [0-9]+' test.log | tail -1 || true)
ran=$(sed -E 's/.* out of ([0-9]+).*/\1/' <<<"$summary")
[ "${ran:-0}" -eq "$expected" ] || fail "run -> test ran ${ran:-no} tests of $expected ($summary)"
[ -x build/stromrichter-bench ] || fail "build/stromrichter-bench is missing after run -> test"
layout=$(ctest --test-dir build -N -R layout | sed -n 's/^Total Tests: //p')
[ "${layout:-0}" -gt 0 ] || fail "ctest --test-dir build -R layout finds no tests after run -> test"
echo "build sequence: run -> test ran all $expected tests; layout tests and benchmark present"
