#!/usr/bin/env bash
# Start-up speed and memory of the program under Xvfb, side by side with a
# minimal Qt Widgets window that has the same widgets.
#
# Both are timed from process start to the main window's first paint (each
# ends itself right there; see first_paint_quit.cpp). The program runs
# through its own main() from a folder holding a data file with 100 entries
# bound to this machine and login and no logon password, so the start
# reads, checks and lists all of them. hyperfine runs the two in one
# session, with a pause of 0.2 s before every run (back-to-back starts read
# slow while the X server cleans up). Peak memory is the maximum resident
# set size that /usr/bin/time reports, median of several runs.
#
# Goal: median at most 1.00 x the minimal window's, and peak memory no more
# than the minimal window's (1.00 x). The minimal window builds every page at
# once; the program builds the pages not shown first when they are shown, and
# the census of startup_setup counts every page.
#
# Environment: STARTUP_BUILD (default build/startup), STARTUP_RUNS (default 40).
set -euo pipefail
cd "$(dirname "$0")/../.."

build=${STARTUP_BUILD:-build/startup}
runs=${STARTUP_RUNS:-40}
for tool in Xvfb hyperfine /usr/bin/time sha256sum; do
    command -v "$tool" >/dev/null || { echo "startup: $tool is missing (tools/setup-debian.sh)"; exit 1; }
done

cmake -S bench/startup -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo >"$build.configure.log" 2>&1 ||
    { cat "$build.configure.log"; exit 1; }
cmake --build "$build" -j 2 --target startup_setup startup_minimal startup_brindlemoor >/dev/null

work=$(mktemp -d /tmp/bm-startup-XXXXXX)
xvfb=
cleanup() {
    [ -z "$xvfb" ] || kill "$xvfb" 2>/dev/null || true
    wait 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT

# The program folder: the probe under the program's name, and its data file.
folder=$work/program
mkdir "$folder"
cp "$build/startup_brindlemoor" "$folder/brindlemoor"
minimal=$work/minimal
cp "$build/startup_minimal" "$minimal"
spec=$("$build/startup_setup" "$folder" 2>"$work/setup.log") || { cat "$work/setup.log"; exit 1; }
census=$(grep -E '^widgets' "$work/setup.log")
size=$(sed -E 's/.*window ([0-9]+)x([0-9]+).*/\1 \2/' <<<"$census")
data=$folder/Korvanblik121126.inf
before=$(sha256sum <"$data")

Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$work/display" >"$work/xvfb.log" 2>&1 &
xvfb=$!
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
[ -s "$work/display" ] || { cat "$work/xvfb.log"; echo "startup: Xvfb did not start"; exit 1; }
export DISPLAY=":$(tr -dc 0-9 <"$work/display")"
export QT_QPA_PLATFORM=xcb
unset XDG_RUNTIME_DIR || true

minimal_widgets=$(QT_QPA_PLATFORM=offscreen "$minimal" $size "$spec" --census 2>/dev/null)
echo "startup: program: $census"
echo "startup: minimal window: widgets $minimal_widgets"

hyperfine -N --style basic --warmup 3 --runs "$runs" --prepare 'sleep 0.2' \
    --export-csv "$work/times.csv" \
    --command-name minimal "$minimal $size '$spec'" \
    --command-name brindlemoor "$folder/brindlemoor"

[ "$(sha256sum <"$data")" = "$before" ] || { echo "startup: the program changed its data file"; exit 1; }
[ ! -e "$folder/Korvanblik.lock" ] || { echo "startup: the program left its lock file behind"; exit 1; }

# Peak resident memory, median of 7 runs each, in MiB.
peak() {
    local i
    for i in $(seq 7); do
        sleep 0.2
        /usr/bin/time -f '%M' -o "$work/rss" "$@" >/dev/null 2>&1
        cat "$work/rss"
    done | sort -n | sed -n 4p | awk '{ printf "%.1f", $1 / 1024 }'
}
rss_minimal=$(peak "$minimal" $size "$spec")
rss_program=$(peak "$folder/brindlemoor")

median() { awk -F, -v n="$1" '$1 == n { printf "%.1f", $4 * 1000 }' "$work/times.csv"; }
t_minimal=$(median minimal)
t_program=$(median brindlemoor)
ratio=$(awk -v a="$t_program" -v b="$t_minimal" 'BEGIN { printf "%.2f", a / b }')
mem_ratio=$(awk -v a="$rss_program" -v b="$rss_minimal" 'BEGIN { printf "%.2f", a / b }')
verdict() { awk -v v="$1" -v lim="$2" 'BEGIN { print (v <= lim) ? "met" : "NOT met" }'; }

echo
echo "start-up to first paint, median of $runs runs under Xvfb (100 entries, no logon password):"
echo "  minimal Qt window : $t_minimal ms, peak RSS $rss_minimal MiB"
echo "  brindlemoor       : $t_program ms, peak RSS $rss_program MiB"
echo "  time ratio        : $ratio x  (goal <= 1.00: $(verdict "$ratio" 1.00))"
echo "  memory ratio      : $mem_ratio x  (goal <= 1.00: $(verdict "$mem_ratio" 1.00))"
