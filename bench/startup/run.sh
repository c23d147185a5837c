#!/usr/bin/env bash
# Start-up speed and memory of the program under Xvfb, side by side with a
# minimal Qt Widgets window that has the same widgets.
#
# Both are timed from process start to the main window's first paint (each
# ends itself right there; see first_paint_quit.cpp). The program runs
# through its own main() from a folder holding a data file with 100 entries
# bound to this machine and login and no logon password, so the start
# reads, checks and lists all of them. The two run in one session, in
# rounds of one run each in a shuffled order, with a pause of 0.2 s before
# every run (back-to-back starts read slow while the X server cleans up).
# Peak memory is the maximum resident set size that /usr/bin/time reports;
# both figures are medians over the rounds.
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
for tool in Xvfb /usr/bin/time sha256sum; do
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

# Rounds of one run each, in a shuffled order per round, so that a change of
# load on the shared machine falls on both alike; the first 3 rounds warm up
# and are not counted. Each run: wall time from its start to its exit, and
# its peak resident set size (/usr/bin/time).
one_run() {  # name command...
    local name=$1 start end
    shift
    sleep 0.2
    start=$(date +%s%N)
    /usr/bin/time -f '%M' -o "$work/rss" "$@" >/dev/null 2>&1
    end=$(date +%s%N)
    echo "$round $name $(((end - start) / 1000)) $(cat "$work/rss")" >>"$work/runs.txt"
}
: >"$work/runs.txt"
for round in $(seq -2 "$runs"); do
    if ((RANDOM % 2)); then
        one_run minimal "$minimal" $size "$spec"
        one_run brindlemoor "$folder/brindlemoor"
    else
        one_run brindlemoor "$folder/brindlemoor"
        one_run minimal "$minimal" $size "$spec"
    fi
done
grep -v '^-\|^0 ' "$work/runs.txt" >"$work/counted.txt"

[ "$(sha256sum <"$data")" = "$before" ] || { echo "startup: the program changed its data file"; exit 1; }
[ ! -e "$folder/Korvanblik.lock" ] || { echo "startup: the program left its lock file behind"; exit 1; }

# Medians over the counted rounds: wall time in ms, peak RSS in MiB; and the
# median of the per-round time ratios (each round's two runs side by side).
median_of() {  # name column scale
    awk -v n="$1" -v c="$2" '$2 == n { print $c }' "$work/counted.txt" | sort -n |
        awk -v s="$3" '{ v[NR] = $1 } END { m = (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2; printf "%.1f", m / s }'
}
t_minimal=$(median_of minimal 3 1000)
t_program=$(median_of brindlemoor 3 1000)
rss_minimal=$(median_of minimal 4 1024)
rss_program=$(median_of brindlemoor 4 1024)
paired=$(awk '{ t[$1, $2] = $3; r[$1] = 1 } END { for (k in r) print t[k, "brindlemoor"] / t[k, "minimal"] }' \
    "$work/counted.txt" | sort -n | awk '{ v[NR] = $1 } END { printf "%.2f", (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }')
ratio=$(awk -v a="$t_program" -v b="$t_minimal" 'BEGIN { printf "%.2f", a / b }')
mem_ratio=$(awk -v a="$rss_program" -v b="$rss_minimal" 'BEGIN { printf "%.2f", a / b }')
verdict() { awk -v v="$1" -v lim="$2" 'BEGIN { print (v <= lim) ? "met" : "NOT met" }'; }

echo
echo "start-up to first paint, median of $runs shuffled rounds under Xvfb (100 entries, no logon password):"
echo "  minimal Qt window : $t_minimal ms, peak RSS $rss_minimal MiB"
echo "  brindlemoor       : $t_program ms, peak RSS $rss_program MiB"
echo "  time ratio        : $ratio x  (goal <= 1.00: $(verdict "$ratio" 1.00)); per round: $paired x"
echo "  memory ratio      : $mem_ratio x  (goal <= 1.00: $(verdict "$mem_ratio" 1.00))"
