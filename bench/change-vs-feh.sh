#!/usr/bin/env bash
# One wallpaper change of the real program beside feh and the decode alone, on the same files.
#
#   bench/change-vs-feh.sh [stage-folder]
#
# A private X server with one 3840 x 2160 monitor; two 6000 x 4000 camera-like JPEGs
# (4:2:0, quality 90). Each round, interleaved:
#   - Tolvan ("Overlappend", sequential order): the hot key Ctrl+Shift+A is pressed (xdotool)
#     and the time runs until the root window's _XROOTPMAP_ID names another pixmap (polled
#     with xprop, a few milliseconds a look);
#   - feh --bg-fill on the next file, timed the same way;
#   - djpeg of the same file to /dev/null as PPM (the decode alone, top-down, no reordering).
# Prints the median of CHANGE_ROUNDS (8) rounds of each, the ratios, and the program's peak
# resident memory beside its idle size. Installs what it needs (scripts/install-deps).
# Exits 2 when the run itself fails.
set -euo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
stage=${1:-${TOLVAN_STAGE:-$here/../build/stage}}
rounds=${CHANGE_ROUNDS:-8}

fail() { echo "change-vs-feh: $*" >&2; exit 2; }

"$here/../scripts/install-deps"
[[ -x $stage/Tolvan ]] || fail "no staged program at $stage (build the Tolvan target first)"

poll_seconds=0.005
# shellcheck source=bench/bench-session.sh
source "$here/bench-session.sh"

start_xvfb 3840x2160

# The pictures: smooth colour with grain, so that the entropy data is of camera size.
app=$work/app
mkdir -p "$app"
cp -a "$stage"/. "$app"/
mkdir -p "$app/images"
ids=(2612160010010 2612160010011)
rows=""
for i in 0 1; do
    /usr/bin/convert -size 6000x4000 "gradient:#4070a0-#d0a060" -attenuate 0.4 +noise Gaussian \
        -sampling-factor 2x2 -quality 90 "$app/images/${ids[i]}.jpg"
    rows+="${ids[i]};001;Foto $i;Camera;;1;"$'\r\n'
done
printf '1;001;Camera;;\r\n' >"$app/collecties.ini"
printf '%s' "$rows" >"$app/images.ini"
printf '[settings]\r\nminimized=0\r\nplaatsing=4\r\nvolgorde=2\r\ncpuload=100\r\nupdatever=0\r\nupdatewal=0\r\nimage=0\r\nimgnum=%s\r\n[kalender]\r\ntoon=0\r\n[next]\r\ndatum=01-01-2100\r\ntijd=0:00:00\r\n' \
    "${ids[0]}" >"$app/config.ini"

# The root property names a new pixmap at every change.
root_pixmap() { xprop -root _XROOTPMAP_ID 2>/dev/null || true; }

# Milliseconds from the command to the next change of the root property.
pixmap_differs() { [[ $(root_pixmap) != "$1" ]]; }
timed_change() { timed_within 30 "$@"; }

(cd "$app" && exec ./Tolvan >"$work/tolvan.log" 2>&1) &
tolvan_pid=$!
wait_for 60 test -s "$app/Tolvan.bmp" || fail "no wallpaper after the start; log: $(cat "$work/tolvan.log")"
sleep 2
idle_kb=$(awk '/^VmRSS:/ { print $2 }' "/proc/$tolvan_pid/status")
# The peak counts from here, over the changes only: start-up is not a change. Idle already
# holds the canvas that start-up composed and the changes reuse.
echo 5 >"/proc/$tolvan_pid/clear_refs"

# The load gate skips a change while the processor load reads 100 %: on a busy machine press
# again (every 3 s, for up to CHANGE_PATIENCE s); the time counts from the press that worked.
timed_within() { # seconds command...
    local before start seconds=$1
    shift
    before=$(root_pixmap)
    start=$(now_ns)
    "$@"
    wait_for "$seconds" pixmap_differs "$before" || return 1
    echo $((($(now_ns) - start) / 1000000))
}
tolvan_change() {
    local deadline=$((SECONDS + ${CHANGE_PATIENCE:-300}))
    while ((SECONDS < deadline)); do
        timed_within 3 xdotool key ctrl+shift+a && return 0
    done
    return 1
}

tolvan_ms=()
feh_ms=()
djpeg_ms=()
for ((round = 0; round < rounds; round++)); do
    file=$app/images/${ids[round % 2]}.jpg
    tolvan_ms+=("$(tolvan_change)") || fail "the hot key changed nothing; log: $(tail -n 20 "$work/tolvan.log")"
    feh_ms+=("$(timed_change feh --no-fehbg --bg-fill "$file")") || fail "feh changed nothing"
    start=$(now_ns)
    djpeg -outfile /dev/null "$file"
    djpeg_ms+=($((($(now_ns) - start) / 1000000)))
done
peak_kb=$(awk '/^VmHWM:/ { print $2 }' "/proc/$tolvan_pid/status")

median() { printf '%s\n' "$@" | sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }
tolvan=$(median "${tolvan_ms[@]}")
feh=$(median "${feh_ms[@]}")
djpeg=$(median "${djpeg_ms[@]}")
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", (b > 0 ? a / b : 0) }'; }
canvas_kb=$((3840 * 2160 * 3 / 1024))

echo "Medians of $rounds rounds, 6000 x 4000 JPEG onto 3840 x 2160 (stage: $stage)"
printf '  %-32s %6d ms   (all: %s)\n' "Tolvan, one change (hot key)" "$tolvan" "${tolvan_ms[*]}"
printf '  %-32s %6d ms   (all: %s)\n' "feh --bg-fill" "$feh" "${feh_ms[*]}"
printf '  %-32s %6d ms   (all: %s)\n' "djpeg (the decode alone)" "$djpeg" "${djpeg_ms[*]}"
echo "  Tolvan / djpeg: $(ratio "$tolvan" "$djpeg")x (goal <= 1.3)   Tolvan / feh: $(ratio "$tolvan" "$feh")x (goal < 0.4)"
echo "  memory: idle $((idle_kb / 1024)) MB (with the kept $((canvas_kb / 1024)) MB canvas)," \
     "peak during the changes $((peak_kb / 1024)) MB; peak - idle $(((peak_kb - idle_kb) / 1024)) MB (goal <= 32)"
