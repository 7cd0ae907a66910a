#!/bin/sh
# Peak resident memory (maximum resident set size from /usr/bin/time -v) of a headless tour
# through the menu, the colour page, the help pages and the chapter pages, and of the window
# on SDL's dummy video driver showing the same tour in real time.
#
#   bench/memory.sh [BUILD_DIR]        (default: build)
#
# Goals: under 20 MB headless, under 60 MB in the window.
set -eu

BUILD=${1:-build}
BIN=$BUILD/stromrichter
if [ ! -x "$BIN" ]; then
    echo "memory: no program at $BIN (build first)" >&2
    exit 1
fi
if [ ! -x /usr/bin/time ]; then
    echo "memory: /usr/bin/time is missing (apt-get install -y time)" >&2
    exit 1
fi
OUT=$(mktemp)
trap 'rm -f "$OUT"' EXIT

TOUR="f Enter F1 x F2 x 1 wait:2 Right*20 F9 Enter x wait:1.5 2 wait:2 Down Right*20 F9 Up Enter x"

# Runs the program with the given arguments; prints the peak resident set in MB.
peak() {
    /usr/bin/time -v -o "$OUT" "$@" >/dev/null 2>&1 || true
    awk -F: '/Maximum resident set size/ { printf "%.1f MB", $2 / 1024 }' "$OUT"
}

echo "headless tour:  $(peak "$BIN" --headless --keys "$TOUR")"
echo "window (dummy): $(SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy peak "$BIN" --mute --keys "$TOUR")"
