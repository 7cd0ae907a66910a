#!/usr/bin/env bash
# The README's build commands in any order. Called by `./build.sh test` after its suite.
#  1. In a fresh copy of the sources, the road of a new user and back: `./build.sh run` sets
#     up build/ for the program alone, `./build.sh test` after it sets up the whole suite
#     (every test program of the reference build, the benchmarks), and `./build.sh run` after
#     that keeps it. These inner runs only configure (STROMRICHTER_SEQUENCE_CHECK): the test
#     programs are counted in the list that ctest would run, not built and run a second time.
#  2. In the reference build itself, after its suite: `./build.sh run`, then the README's
#     `ctest --test-dir build -R layout` finds the layout tests and runs them, current.
#   usage: tests/build_sequence.sh REFERENCE_BUILD_DIR (the folder `./build.sh test` built)
set -euo pipefail
cd "$(dirname "$0")/.."
source_dir=$PWD
ref=$(cd "$1" && pwd)
fail() { echo "build sequence: $*" >&2; exit 1; }

# The test programs a build folder lists: test_NAME for each of their tests, whether built
# (test_NAME.Suite.Case) or only configured (test_NAME_NOT_BUILT); install for install.staging.
programs() {
  ctest --test-dir "$1" -N 2>/dev/null | sed -n 's/^ *Test *#[0-9]*: *//p' |
    sed -E 's/_NOT_BUILT$//; s/\..*//' | sort -u
}

listing=$(ctest --test-dir "$ref" -N)
expected=$(sed -n 's/^Total Tests: //p' <<<"$listing")
[ "${expected:-0}" -gt 0 ] || fail "the reference build $ref lists no tests"
# Every test name is readable: no parameter shown as the bytes of its memory.
if grep -q 'byte object\|GetParam' <<<"$listing"; then
  grep 'byte object\|GetParam' <<<"$listing" | head -3 >&2
  fail "test names with raw parameter values"
fi
want=$(programs "$ref")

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
(
  cd "$tmp"
  export STROMRICHTER_SEQUENCE_CHECK=1
  ./build.sh run >run.log 2>&1 || { cat run.log >&2; fail "./build.sh run failed"; }
  [ "$(programs build | grep -c .)" -eq 0 ] || fail "./build.sh run in a new folder set up tests"
  ./build.sh test >test.log 2>&1 ||
    { tail -30 test.log >&2; fail "./build.sh test after run failed"; }
  got=$(programs build)
  [ "$got" = "$want" ] || fail "run -> test sets up other test programs than the suite has:" \
    "$(diff <(echo "$want") <(echo "$got") | grep '^[<>]' | tr '\n' ' ')"
  [ "$(cmake --build build --target help | grep -c ' stromrichter-bench$')" -gt 0 ] ||
    fail "run -> test sets up no build/stromrichter-bench"
  ./build.sh run >run2.log 2>&1 || { cat run2.log >&2; fail "./build.sh run after test failed"; }
  [ "$(programs build)" = "$want" ] || fail "test -> run drops test programs"
)

# The reference build: test -> run -> ctest -R layout, for real.
[ "$ref" = "$source_dir/build" ] || fail "the reference build is not build/ of this checkout"
./build.sh run --headless --keys "wait:1" >"$tmp/run.log" 2>&1 ||
  { cat "$tmp/run.log" >&2; fail "./build.sh run after test failed"; }
after=$(ctest --test-dir build -N | sed -n 's/^Total Tests: //p')
[ "${after:-0}" -eq "$expected" ] ||
  fail "after test -> run, build/ lists ${after:-no} of $expected tests"
ctest --test-dir build -R layout --no-tests=error >"$tmp/layout.log" 2>&1 || {
  tail -20 "$tmp/layout.log" >&2
  fail "ctest --test-dir build -R layout after test -> run failed"
}
ran=$(sed -n 's/.*tests passed, [0-9]* tests failed out of \([0-9]*\).*/\1/p' "$tmp/layout.log")
echo "build sequence: run -> test -> run keep all $(grep -c . <<<"$want") test programs;" \
     "test -> run -> ctest -R layout ran $ran layout tests of $expected"
