#!/usr/bin/env bash
# Set-up and build for a Debian machine.
#   ./build.sh run [OPTIONS]   install what is missing, build, start the program in its window
#   ./build.sh test            install what is missing, build, run the whole test suite
#                              (once normally, once with AddressSanitizer/UBSan and -Werror,
#                              then the browser build in headless Chromium), and check in a
#                              fresh copy that `run` then `test` runs it all
#   ./build.sh web             install what is missing, build the browser page
#                              build-web/stromrichter.html (one self-contained file)
# Environment: STROMRICHTER_JOBS (parallel jobs, default: all cores); the sequence check sets
# STROMRICHTER_SEQUENCE_CHECK and STROMRICHTER_NO_SANITIZE for its inner run.
set -euo pipefail
cd "$(dirname "$0")"

mode=${1:-run}
[ $# -gt 0 ] && shift

packages=(cmake make g++ pkg-config libsdl2-dev libpng-dev libgtest-dev libgmock-dev
          libbenchmark-dev desktop-file-utils)
# The browser build (emscripten) and its test (Chromium, driven from Node.js); the window's
# full-screen test on a virtual X server without a window manager (xvfb).
case "$mode" in
  test) packages+=(emscripten chromium xvfb) ;;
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
if [ ${#missing[@]} -gt 0 ]; then
  echo "installing: ${missing[*]}"
  sudo=""
  [ "$(id -u)" -ne 0 ] && sudo="sudo"
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq "${missing[@]}" >/dev/null
fi

# STROMRICHTER_JOBS limits the parallel jobs on a shared machine.
jobs=${STROMRICHTER_JOBS:-$(nproc 2>/dev/null || echo 2)}

# Every mode names every option it depends on: a build directory configured by another mode
# keeps its cache, so nothing may be left to an earlier run.
run_options=(-DSTROMRICHTER_TESTS=OFF -DSTROMRICHTER_BENCH=OFF -DSTROMRICHTER_SANITIZE=OFF
             -DSTROMRICHTER_WERROR=OFF)
test_options=(-DSTROMRICHTER_TESTS=ON -DSTROMRICHTER_BENCH=ON -DSTROMRICHTER_SANITIZE=OFF
              -DSTROMRICHTER_WERROR=OFF)
sanitize_options=(-DSTROMRICHTER_TESTS=ON -DSTROMRICHTER_BENCH=OFF -DSTROMRICHTER_SANITIZE=ON
                  -DSTROMRICHTER_WERROR=ON)

build() {   # build DIR [cmake options]
  local dir=$1
  shift
  cmake -S . -B "$dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@" >/dev/null
  cmake --build "$dir" -j "$jobs"
}

run_suite() {   # run_suite DIR: every test of the build; finding none is a failure
  ctest --test-dir "$1" --output-on-failure --no-tests=error -j "$jobs"
}

# The browser page. The fonts are compiled by the native build's fontc (build/ keeps the
# options it has; a new one is configured for the program alone); emcc's link step needs
# Debian's Node.js modules.
build_web() {
  [ -f build/CMakeCache.txt ] ||
    cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo "${run_options[@]}" >/dev/null
  cmake --build build -j "$jobs" --target fontc
  export NODE_PATH=/usr/share/nodejs
  emcmake cmake -S . -B build-web -DCMAKE_BUILD_TYPE=Release \
    -DSTROMRICHTER_HOST_FONTC="$PWD/build/fontc" >/dev/null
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
    exec ./build/stromrichter "$@"
    ;;
  test)
    build build "${test_options[@]}"
    run_suite build
    # Only the outermost test run checks the sequence run -> test (the check runs this script).
    if [ -z "${STROMRICHTER_SEQUENCE_CHECK:-}" ]; then
      STROMRICHTER_JOBS=$jobs tests/build_sequence.sh build
    fi
    [ -n "${STROMRICHTER_NO_SANITIZE:-}" ] && exit 0
    build build-sanitize "${sanitize_options[@]}"
    ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
      run_suite build-sanitize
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
