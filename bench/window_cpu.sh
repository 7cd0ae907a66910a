#!/bin/sh
# CPU use of the desktop window over a fixed real-time run, in per cent of one core.
#
#   bench/window_cpu.sh [BUILD_DIR]        (default: build)
#
# Runs the window with SDL's dummy video and audio drivers (no display needed; set
# SDL_VIDEODRIVER=x11 with a DISPLAY to measure a real one), driven by a key script in real
# time, and reads user + system time from /usr/bin/time:
#   - an idle process (sleep) over the same time, for comparison;
#   - the main menu, waiting twenty seconds for a key (blinking prompt), in the window and in
#     full screen (the dummy driver's screen is 1024 x 768: the picture reduced smoothly);
#   - the M1 page, waiting twenty seconds for a key (it sleeps until one comes);
#   - the B6U simulation running for ten seconds (a picture every 0.1 s);
#   - one pass of the M1C page driven by arrow keys: 180 keys 0.15 s apart (each changes α,
#     the page redraws twice and sleeps again), less a stay as long without keys, over two
#     passes a key. The browser page's benchmark (bench/web_page.mjs) drives such keys at the
#     same rhythm.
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

# Runs the program once with the given keys (and options); leaves "wall cpu status" in $RESULT.
run() {
    status=0
    SDL_VIDEODRIVER=$VIDEO SDL_AUDIODRIVER=$AUDIO \
        /usr/bin/time -o "$TIMES" -f "%e %U %S" "$BIN" ${2:-} --keys "$1" >/dev/null 2>&1 || status=$?
    RESULT=$(awk -v status="$status" '{ printf "%s %.2f %s", $1, $2 + $3, status }' "$TIMES")
}

# Start-up and exit alone (window, fonts, first picture): taken off the figures below, so
# that they show what waiting and redrawing cost.
run "wait:0 Enter j"
BASE=$RESULT

# measure NAME KEYS [OPTIONS]: with options, start-up and exit with them are taken off.
measure() {
    base=$BASE
    if [ -n "${3:-}" ]; then
        run "wait:0 Enter j" "$3"
        base=$RESULT
    fi
    run "$2" "${3:-}"
    echo "$RESULT $base" | awk -v name="$1" '
        {
            wall = $1; cpu = $2; status = $3; wall0 = $4; cpu0 = $5
            total = wall > 0 ? 100 * cpu / wall : 0
            steady = wall > wall0 ? 100 * (cpu - cpu0) / (wall - wall0) : 0
            if (steady < 0) steady = 0
            printf "%-20s %6.2f s wall %5.2f s cpu   %5.2f %% of one core (%5.2f %% with start-up)", \
                   name, wall, cpu, steady, total
            if (status != 0) printf "   exit status %s", status
            printf "\n"
        }'
}

echo "video driver: $VIDEO, audio driver: $AUDIO"
/usr/bin/time -o "$TIMES" -f "%e %U %S" sleep 20
awk '{ printf "%-20s %6.2f s wall %5.2f s cpu   %5.2f %% of one core\n", "idle process", $1, $2 + $3,
       100 * ($2 + $3) / $1 }' "$TIMES"
echo "$BASE" | awk '{ printf "%-20s %6.2f s wall %5.2f s cpu\n", "start-up and exit", $1, $2 }'
measure "main menu, waiting" "wait:20 Enter j"
measure "menu, full screen" "wait:20 Enter j" --fullscreen
measure "M1 page, waiting" "1 wait:20 Enter x Enter j"
measure "B6U run" "5 wait:1 F3 wait:10 Enter wait:0.5 Enter x Enter j"

# The M1C pass: the window's CPU time for the keys over that of the same stay without them.
KEYS=180
arrows=$(awk -v n=$KEYS 'BEGIN { for (i = 0; i < n; i++) printf "%s wait:0.15 ", i % 2 ? "Left" : "Right" }')
# The stay without keys as one gap of the same length (two waits in a row would set the gap
# twice, not add up).
stay=$(awk -v n=$KEYS 'BEGIN { print 3 + 0.15 * n }')
run "1 wait:$stay Enter x Enter j"
STILL=$RESULT
run "1 wait:3 $arrows Enter x Enter j"
echo "$RESULT $STILL" | awk -v keys=$KEYS '
    {
        pass = 1e6 * ($2 - $5) / (2 * keys)
        printf "%-20s %6.0f us cpu a pass (%d arrow keys, %.2f s cpu against %.2f s without them)\n", \
               "M1C pass, arrow keys", pass, keys, $2, $5
    }'
