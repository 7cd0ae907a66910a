#!/usr/bin/env bash
# Set-up and build for a Debian machine.
#   ./build.sh run [OPTIONS]   install what is missing, build, start the program in its window
#   ./build.sh test            install what is missing, build, run the whole test suite
#                              (once normally, once with AddressSanitizer/UBSan and -Werror)
set -euo pipefail
cd "$(dirname "$0")"

mode=${1:-run}
[ $# -gt 0 ] && shift

packages=(cmake make g++ pkg-config libsdl2-dev libpng-dev libgtest-dev libgmock-dev
          libbenchmark-dev)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "installing: ${missing[*]}"
  sudo=""
  [ "$(id -u)" -ne 0 ] && sudo="sudo"
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq "${missing[@]}" >/dev/null
fi

jobs=$(nproc 2>/dev/null || echo 2)

build() {   # build DIR [cmake options]
  local dir=$1
  shift
  cmake -S . -B "$dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@" >/dev/null
  cmake --build "$dir" -j "$jobs"
}

case "$mode" in
  run)
    build build -DSTROMRICHTER_TESTS=OFF -DSTROMRICHTER_BENCH=OFF
    exec ./build/stromrichter "$@"
    ;;
  test)
    build build
    ctest --test-dir build --output-on-failure -j "$jobs"
    build build-sanitize -DSTROMRICHTER_SANITIZE=ON -DSTROMRICHTER_WERROR=ON -DSTROMRICHTER_BENCH=OFF
    ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
      ctest --test-dir build-sanitize --output-on-failure -j "$jobs"
    ;;
  *)
    echo "usage: ./build.sh run [program options] | ./build.sh test" >&2
    exit 2
    ;;
esac
