#!/bin/sh
# CPU use of the desktop window over a fixed real-time run, in per cent of one core.
#
#   bench/window_cpu.sh [BUILD_DIR]        (default: build)
#
# Runs the window with SDL's dummy video and audio drivers (no display needed; set
# SDL_VIDEODRIVER=x11 with a DISPLAY to measure a real one), driven by a key script in real
# time, and reads user + system time from /usr/bin/time:
#   - the main menu, waiting ten seconds for a key (blinking prompt, key polls);
#   - the M1 page, whose firing-angle half is redrawn in a loop, for ten seconds.
set -eu

BUILD=${1:-build}
BIN=$BUILD/stromrichter
if [ ! -x "$BIN" ]; then
    echo "window_cpu: no program at $BIN (build first)" >&2
    exit 1
fi
if [ ! -x /usr/bin/time ]; then
    echo "window_cpu: /usr/bin/time is missing (apt-get install -y time)" >&2
    exit 1
fi
VIDEO=${SDL_VIDEODRIVER:-dummy}
AUDIO=${SDL_AUDIODRIVER:-dummy}
TIMES=$(mktemp)
trap 'rm -f "$TIMES"' EXIT

measure() {
    name=$1
    keys=$2
    status=0
    SDL_VIDEODRIVER=$VIDEO SDL_AUDIODRIVER=$AUDIO \
        /usr/bin/time -o "$TIMES" -f "%e %U %S" "$BIN" --keys "$keys" >/dev/null 2>&1 || status=$?
    awk -v name="$name" -v status="$status" '
        { wall = $1; cpu = $2 + $3 }
        END {
            pct = wall > 0 ? 100 * cpu / wall : 0
            printf "%-26s %6.2f s wall %6.2f s cpu %6.2f %% of one core", name, wall, cpu, pct
            if (status != 0) printf "   (exit status %s)", status
            printf "\n"
        }' "$TIMES"
}

echo "video driver: $VIDEO, audio driver: $AUDIO"
measure "main menu, waiting" "wait:10 Enter j"
measure "M1C page, redrawn" "1 wait:10 Enter x Enter j"
