#!/usr/bin/env bash
# One wallpaper change of the real program on three 1920 x 1080 monitors beside the same change
# on two, interleaved in one run.
#
#   bench/monitors-change.sh [stage-folder]
#
# A private X server of 5760 x 1080 whose monitors xrandr defines; two 6000 x 4000 camera-like
# JPEGs (4:2:0, quality 90); "Overlappend", "2 x dezelfde", sequential order. Each round: the
# third monitor is removed (or added) and the program's own recompose is awaited, then the hot
# key Ctrl+Shift+A is pressed (XTest, bench/press-hot-key.c) and the time runs until the root window's _XROOTPMAP_ID
# is set again. Prints the median, the spread (lowest and highest) of CHANGE_ROUNDS (8)
# rounds of each, their ratio (goal <= 1.5) and the machine's load before and after.
# Exits 2 when the run itself fails.
set -euo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
stage=${1:-${TOLVAN_STAGE:-$here/../build/stage}}
rounds=${CHANGE_ROUNDS:-8}

fail() { echo "monitors-change: $*" >&2; exit 2; }

"$here/../scripts/install-deps" --tests
[[ -x $stage/Tolvan ]] || fail "no staged program at $stage (build the Tolvan target first)"

poll_seconds=0.005
# shellcheck source=bench/bench-session.sh
source "$here/bench-session.sh"

load_before=$(cut -d' ' -f1-3 /proc/loadavg)
start_xvfb 5760x1080
xrandr --setmonitor A 1920/508x1080/286+0+0 screen >/dev/null
xrandr --setmonitor B 1920/508x1080/286+1920+0 none >/dev/null
third() { # on|off
    if [[ $1 == on ]]; then
        xrandr --setmonitor C 1920/508x1080/286+3840+0 none >/dev/null
    else
        xrandr --delmonitor C >/dev/null
    fi
}

app=$work/app
mkdir -p "$app"
cp -a "$stage"/. "$app"/
# Only the benchmark's own pictures: the starter collection would join them at the first start.
rm -f "$app"/images/* "$app"/firstrun.ini "$app"/NEW*.ini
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
printf '[settings]\r\nminimized=0\r\nplaatsing=4\r\nvolgorde=2\r\nscreen=2\r\ncpuload=100\r\nupdatever=0\r\nupdatewal=0\r\nimage=0\r\nimgnum=%s\r\n[kalender]\r\ntoon=0\r\n[next]\r\ndatum=01-01-2100\r\ntijd=0:00:00\r\n' \
    "${ids[0]}" >"$app/config.ini"

# A change is shown when the root window's pixmap is announced (see spy_root_pixmap).
canvas_width() { od -An -tu4 -j18 -N4 "$app/Tolvan.bmp" 2>/dev/null | tr -d ' '; }
canvas_is() { [[ $(canvas_width) == "$1" ]]; }

(cd "$app" && exec ./Tolvan >"$work/tolvan.log" 2>&1) &
tolvan_pid=$!
wait_for 60 test -s "$app/Tolvan.bmp" || fail "no wallpaper after the start; log: $(cat "$work/tolvan.log")"
spy_root_pixmap
start_hot_key_finger 5
sleep 2

# Milliseconds from the hot key to the next root pixmap; on a busy machine the load gate may
# skip a press, so press again every 3 s (the time counts from the press that worked).
tolvan_change() {
    local start deadline=$((SECONDS + ${CHANGE_PATIENCE:-300}))
    while ((SECONDS < deadline)); do
        drain_root_shows
        start=$(now_ns)
        press_hot_key 5
        if next_root_show 3; then
            echo $((($(now_ns) - start) / 1000000))
            return 0
        fi
    done
    return 1
}
# Sets the monitors and waits until the program has composed for them, then a second more.
monitors() { # 2|3
    if [[ $1 == 3 ]]; then third on; else third off; fi
    wait_for 30 canvas_is $((1920 * $1)) || fail "no recompose for $1 monitors; log: $(tail -n 20 "$work/tolvan.log")"
    sleep 1
}

two_ms=()
three_ms=()
for ((round = 0; round < rounds; round++)); do
    monitors 2
    two_ms+=("$(tolvan_change)") || fail "the hot key changed nothing on two monitors"
    canvas_is 3840 || fail "the change on two monitors was $(canvas_width) wide"
    monitors 3
    three_ms+=("$(tolvan_change)") || fail "the hot key changed nothing on three monitors; running: $(kill -0 "$tolvan_pid" && echo yes); log: $(tail -n 20 "$work/tolvan.log")"
    canvas_is 5760 || fail "the change on three monitors was $(canvas_width) wide"
done
load_after=$(cut -d' ' -f1-3 /proc/loadavg)

median() { printf '%s\n' "$@" | sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }
spread() { printf '%s\n' "$@" | sort -n | awk 'NR == 1 { lo = $1 } { hi = $1 } END { print lo "-" hi }'; }
two=$(median "${two_ms[@]}")
three=$(median "${three_ms[@]}")
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", (b > 0 ? a / b : 0) }'; }

echo "Medians of $rounds rounds, 6000 x 4000 JPEG, \"Overlappend\", \"2 x dezelfde\" (stage: $stage)"
printf '  %-36s %6d ms   spread %s ms   (all: %s)\n' "two 1920 x 1080 monitors" "$two" "$(spread "${two_ms[@]}")" "${two_ms[*]}"
printf '  %-36s %6d ms   spread %s ms   (all: %s)\n' "three 1920 x 1080 monitors" "$three" "$(spread "${three_ms[@]}")" "${three_ms[*]}"
echo "  three / two: $(ratio "$three" "$two")x (goal <= 1.5)"
echo "  load average (1, 5, 15 min): before $load_before, after $load_after; $(nproc) processors"
