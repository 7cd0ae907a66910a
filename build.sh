#!/usr/bin/env bash
# Set-up and build for a Debian machine.
#   ./build.sh run [OPTIONS]   install what is missing, build, start the program in its window
#   ./build.sh test            install what is missing, build, run the whole test suite
#                              (once normally, once with AddressSanitizer/UBSan, both with -Werror,
#                              the fuzzers for 25 s each, then the browser build in headless
#                              Chromium), and check that the modes work in any order
#   ./build.sh web             install what is missing, build the browser page
#                              build-web/stromrichter.html (one self-contained file)
# Environment: STROMRICHTER_JOBS (parallel jobs, default: all cores); the sequence check sets
# STROMRICHTER_SEQUENCE_CHECK for its inner runs, which then only configure build/.
set -euo pipefail
cd "$(dirname "$0")"

mode=${1:-run}
[ $# -gt 0 ] && shift

packages=(cmake make g++ pkg-config libsdl2-dev libpng-dev libgtest-dev libgmock-dev
          libbenchmark-dev desktop-file-utils gettext)
# The browser build (emscripten) and its test (Chromium, driven from Node.js); the fuzzers
# (clang's libFuzzer and its sanitizer runtimes, of the same version as clang); the window's
# full-screen test on a virtual X server without a window manager (xvfb); the SVG shots'
# tests read them with xmllint (libxml2-utils) and draw them with librsvg (librsvg2-bin); the
# check of the sources' format (clang-format).
case "$mode" in
  test) packages+=(emscripten chromium clang libclang-rt-dev xvfb libxml2-utils librsvg2-bin
                   clang-format) ;;
  web) packages+=(emscripten) ;;
esac
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
# Node.js and npm may come from elsewhere than Debian's packages; any will do (20 or later).
if [ "$mode" = test ]; then
  command -v node >/dev/null || missing+=(nodejs)
  command -v npm >/dev/null || missing+=(npm)
fi

# apt-get, waiting while another installation holds the package lock. apt-get waits for the
# lock of the package database itself (DPkg::Lock::Timeout), not for that of the package
# lists (update): a refusal for a lock is tried again, for up to 20 minutes in all.
apt_get() {
  local sudo="" log waited=0
  [ "$(id -u)" -ne 0 ] && sudo="sudo"
  log=$(mktemp)
  while true; do
    if $sudo env DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout=60 "$@" 2>"$log"
    then
      rm -f "$log"
      return 0
    fi
    if grep -q "Could not get lock\|Unable to lock\|Unable to acquire" "$log" &&
       [ "$waited" -lt 1200 ]; then
      [ "$waited" -eq 0 ] &&
        echo "waiting for the package lock: $(grep -m1 -o 'held by .*' "$log")" >&2
      sleep 5
      waited=$((waited + 5))
      continue
    fi
    cat "$log" >&2
    rm -f "$log"
    return 1
  done
}

if [ ${#missing[@]} -gt 0 ]; then
  echo "installing: ${missing[*]}"
  apt_get update -qq
  apt_get install -y -qq "${missing[@]}" >/dev/null
fi

# STROMRICHTER_JOBS limits the parallel jobs on a shared machine.
jobs=${STROMRICHTER_JOBS:-$(nproc 2>/dev/null || echo 2)}

# Every mode names every option it depends on: a build directory configured by another mode
# keeps its cache, so nothing may be left to an earlier run. `run` builds the program alone in
# a new folder, without warnings as errors (a user's newer compiler may warn where ours does
# not); in one that has the tests it keeps them, as `test` set them up with warnings as
# errors (and builds them, so that none is stale for a `ctest` after it).
run_options=(-DSTROMRICHTER_SANITIZE=OFF)
if ! grep -q '^STROMRICHTER_TESTS:BOOL=ON' build/CMakeCache.txt 2>/dev/null; then
  run_options+=(-DSTROMRICHTER_TESTS=OFF -DSTROMRICHTER_BENCH=OFF -DSTROMRICHTER_WERROR=OFF)
fi
test_options=(-DSTROMRICHTER_TESTS=ON -DSTROMRICHTER_BENCH=ON -DSTROMRICHTER_SANITIZE=OFF
              -DSTROMRICHTER_WERROR=ON)
sanitize_options=(-DSTROMRICHTER_TESTS=ON -DSTROMRICHTER_BENCH=OFF -DSTROMRICHTER_SANITIZE=ON
                  -DSTROMRICHTER_WERROR=ON)

build() {   # build DIR [cmake options]
  local dir=$1
  shift
  cmake -S . -B "$dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@" >/dev/null
  # The sequence check's inner runs stop here: what they set up is all it looks at.
  [ -n "${STROMRICHTER_SEQUENCE_CHECK:-}" ] && return 0
  cmake --build "$dir" -j "$jobs"
}

run_suite() {   # run_suite DIR: every test of the build; finding none is a failure
  ctest --test-dir "$1" --output-on-failure --no-tests=error -j "$jobs"
}

# The browser page. The fonts and the message catalogues are compiled by the native build's
# fontc and langc (build/ keeps the options it has; a new one is configured for the program
# alone); emcc's link step needs Debian's Node.js modules.
build_web() {
  [ -f build/CMakeCache.txt ] ||
    cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo "${run_options[@]}" >/dev/null
  cmake --build build -j "$jobs" --target fontc langc
  export NODE_PATH=/usr/share/nodejs
  emcmake cmake -S . -B build-web -DCMAKE_BUILD_TYPE=Release \
    -DSTROMRICHTER_HOST_FONTC="$PWD/build/fontc" -DSTROMRICHTER_HOST_LANGC="$PWD/build/langc" >/dev/null
  cmake --build build-web -j "$jobs"
}

# The browser test: the page in headless Chromium against the native headless program.
test_web() {
  [ -d tests/web/node_modules/playwright-core ] ||
    (cd tests/web && npm ci --no-audit --no-fund --loglevel=error)
  node tests/web/browser_test.mjs --html build-web/stromrichter.html --native build/stromrichter
}

case "$mode" in
  run)
    build build "${run_options[@]}"
    [ -n "${STROMRICHTER_SEQUENCE_CHECK:-}" ] && exit 0
    exec ./build/stromrichter "$@"
    ;;
  test)
    build build "${test_options[@]}"
    [ -n "${STROMRICHTER_SEQUENCE_CHECK:-}" ] && exit 0
    run_suite build
    # Every order of the modes (run -> test -> run in a fresh copy, test -> run -> ctest here).
    STROMRICHTER_JOBS=$jobs tests/build_sequence.sh build
    build build-sanitize "${sanitize_options[@]}"
    ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
      run_suite build-sanitize
    # The fuzzers of the key-script reader and the command line, a short fixed time each
    # (a longer run: tests/fuzz/run.sh SECONDS).
    STROMRICHTER_JOBS=$jobs tests/fuzz/run.sh 25
    build_web
    test_web
    ;;
  web)
    build_web
    echo "built build-web/stromrichter.html (open it in a browser, or put it on a web server)"
    ;;
  *)
    echo "usage: ./build.sh run [program options] | ./build.sh test | ./build.sh web" >&2
    exit 2
    ;;
esac
