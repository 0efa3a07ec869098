#!/usr/bin/env bash
# Wallpaper changes of the real program beside feh and the decode alone, on the same files.
#
#   bench/change-vs-feh.sh [stage-folder]
#
# A private X server with one 3840 x 2160 monitor and three kinds of picture, in the program's
# sequential order so that each round changes to one of each in turn:
#   - upright:        6000 x 4000 camera-like JPEG (4:2:0, quality 90);
#   - quarter-turned: the same kind of rows stored with the EXIF orientation tag 6 (4000 x 6000);
#   - PNG:            5000 x 3500 RGB, not interlaced.
# Each round, interleaved:
#   - Tolvan ("Overlappend"): the hot key Ctrl+Shift+A is pressed (XTest, bench/press-hot-key.c)
#     and the time runs until the root window's _XROOTPMAP_ID is set again (xprop -spy);
#   - feh --bg-fill on the upright file, timed the same way;
#   - djpeg of the upright and of the turned file, and pngtopnm of the PNG, to /dev/null (the
#     decode alone).
# Then, IDLE_ROUNDS (3) times, the program sits a minute without a change (IDLE_SECONDS, 65) and
# its resident size is read; one more change follows, the first after the kept canvas was given
# back, against the last warm upright change before the minute; then djpeg of a copy of its
# picture untouched through that minute against djpeg of it right after (the same wait, seen by
# the peer), and the time a small program takes to take 24 MB anew after that minute
# (bench/fresh-memory-probe.c). One minute tells little on a machine whose charge for it varies
# from run to run: the medians of the ratios are the figures.
# Prints the medians and ranges of CHANGE_ROUNDS (6) rounds, the ratios, the peak at start-up
# (the current picture composed and its preview made) and during the changes beside the idle
# size. Installs what it needs (scripts/install-deps --tests). Exits 2 when the run itself fails.
set -euo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
stage=${1:-${TOLVAN_STAGE:-$here/../build/stage}}
rounds=${CHANGE_ROUNDS:-6}
idle_seconds=${IDLE_SECONDS:-65}
idle_rounds=${IDLE_ROUNDS:-3}

fail() { echo "change-vs-feh: $*" >&2; exit 2; }

"$here/../scripts/install-deps" --tests
[[ -x $stage/Tolvan ]] || fail "no staged program at $stage (build the Tolvan target first)"

poll_seconds=0.005
# shellcheck source=bench/bench-session.sh
source "$here/bench-session.sh"

start_xvfb 3840x2160

app=$work/app
mkdir -p "$app"
cp -a "$stage"/. "$app"/
# Only the benchmark's own pictures: the starter collection would join them at the first start.
rm -f "$app"/images/* "$app"/firstrun.ini "$app"/NEW*.ini
mkdir -p "$app/images"

# Smooth colour with grain, so that the entropy data is of camera size.
camera_rows() { # size file
    /usr/bin/convert -size "$1" "gradient:#4070a0-#d0a060" -attenuate 0.4 +noise Gaussian \
        -sampling-factor 2x2 -quality 90 "$2"
}
# The APP1 segment of a camera that stored its rows to be turned a quarter clockwise: an Exif
# block whose only IFD0 entry is the orientation tag 6, put right after the start marker.
tag_quarter_turned() { # file
    {
        head -c 2 "$1"
        printf '\377\341\000\042Exif\000\000II\052\000\010\000\000\000\001\000\022\001\003\000\001\000\000\000\006\000\000\000\000\000\000\000'
        tail -c +3 "$1"
    } >"$1.tagged"
    mv "$1.tagged" "$1"
}

# The sequential order shows the pictures in this order; the start shows the first (upright),
# change k shows entry (k + 1) mod 6.
kinds=(upright turned png upright turned png)
ids=(2612160010010 2612160010011 2612160010012 2612160010013 2612160010014 2612160010015)
rows=""
for i in "${!ids[@]}"; do
    case ${kinds[i]} in
        upright) camera_rows 6000x4000 "$app/images/${ids[i]}.jpg" ;;
        turned) camera_rows 6000x4000 "$app/images/${ids[i]}.jpg" && tag_quarter_turned "$app/images/${ids[i]}.jpg" ;;
        png) /usr/bin/convert -size 5000x3500 "gradient:#4070a0-#d0a060" -attenuate 0.4 +noise Gaussian \
                 -define png:color-type=2 -depth 8 "PNG24:$app/images/${ids[i]}.png" ;;
    esac
    rows+="${ids[i]};001;Foto $i;Camera;;1;"$'\r\n'
done
file_of() { # index
    local base=$app/images/${ids[$1]}
    [[ -e $base.jpg ]] && echo "$base.jpg" || echo "$base.png"
}
printf '1;001;Camera;;\r\n' >"$app/collecties.ini"
printf '%s' "$rows" >"$app/images.ini"
printf '[settings]\r\nminimized=0\r\nplaatsing=4\r\nvolgorde=2\r\ncpuload=100\r\nupdatever=0\r\nupdatewal=0\r\nimage=0\r\nimgnum=%s\r\n[kalender]\r\ntoon=0\r\n[next]\r\ndatum=01-01-2100\r\ntijd=0:00:00\r\n' \
    "${ids[0]}" >"$app/config.ini"

# A change is shown when the root window's pixmap is announced (see spy_root_pixmap). Watching
# the pixmap's id missed changes (the server may hand the new pixmap the old one's id), and the
# written Tolvan.bmp's time came before the picture was on the screen, so the next round began
# early and the rounds lost their order of kinds.
status_kb() { awk -v key="$1:" '$1 == key { print $2 }' "/proc/$tolvan_pid/status"; }

(cd "$app" && exec ./Tolvan >"$work/tolvan.log" 2>&1) &
tolvan_pid=$!
wait_for 60 test -s "$app/Tolvan.bmp" || fail "no wallpaper after the start; log: $(cat "$work/tolvan.log")"
spy_root_pixmap
start_hot_key_finger 5
sleep 2
# Start-up composed the current picture and made the preview of the list's first picture (both
# the upright 6000 x 4000 JPEG).
startup_peak_kb=$(status_kb VmHWM)
idle_kb=$(status_kb VmRSS)
# The peak counts from here, over the changes only.
echo 5 >"/proc/$tolvan_pid/clear_refs"

# Milliseconds from the command to the next change of the root property.
timed_within() { # seconds command...
    local start seconds=$1
    shift
    drain_root_shows
    start=$(now_ns)
    "$@"
    next_root_show "$seconds" || return 1
    echo $((($(now_ns) - start) / 1000000))
}
# The load gate skips a change while the processor load reads 100 %: on a busy machine press
# again (every 3 s, for up to CHANGE_PATIENCE s); the time counts from the press that worked.
tolvan_change() {
    local deadline=$((SECONDS + ${CHANGE_PATIENCE:-300}))
    while ((SECONDS < deadline)); do
        timed_within 3 press_hot_key 5 && return 0
    done
    return 1
}
decode_ms() { # command...
    local start
    start=$(now_ns)
    "$@" >/dev/null
    echo $((($(now_ns) - start) / 1000000))
}

declare -A times
shown=0
for ((round = 0; round < rounds; round++)); do
    for _ in 1 2 3; do
        shown=$(((shown + 1) % 6))
        ms=$(tolvan_change) || fail "the hot key changed nothing; log: $(tail -n 20 "$work/tolvan.log")"
        times[tolvan_${kinds[shown]}]+="$ms "
    done
    upright=$(file_of 0)
    times[feh]+="$(timed_within 30 feh --no-fehbg --bg-fill "$upright") " || fail "feh changed nothing"
    times[djpeg]+="$(decode_ms djpeg -outfile /dev/null "$upright") "
    times[djpeg_turned]+="$(decode_ms djpeg -outfile /dev/null "$(file_of 1)") "
    times[pngtopnm]+="$(decode_ms pngtopnm "$(file_of 2)") "
done
peak_kb=$(status_kb VmHWM)

# IDLE_ROUNDS (3) times: a warm upright change, a minute in the tray without a change, then the
# first change after the canvas went back, also an upright picture. Each shows entry
# (shown + 1): run on to the next upright picture first.
run_on_to_upright() {
    while [[ ${kinds[(shown + 1) % 6]} != upright ]]; do
        shown=$(((shown + 1) % 6))
        tolvan_change >/dev/null || fail "the hot key changed nothing"
    done
}
# The machine's own charge for memory taken anew after that minute (bench/fresh-memory-probe.c).
cc -O2 -o "$work/fresh-memory-probe" "$here/fresh-memory-probe.c" || fail "fresh-memory-probe did not build"
mkfifo "$work/probe-in" "$work/probe-out"
"$work/fresh-memory-probe" <"$work/probe-in" >"$work/probe-out" &
exec 4>"$work/probe-in" 3<"$work/probe-out"
probe() { # warm|cold
    echo "$1" >&4
    read -r -t 30 answer <&3 || fail "fresh-memory-probe did not answer"
    echo "$answer"
}
declare -A idle
for ((idle_round = 0; idle_round < idle_rounds; idle_round++)); do
    run_on_to_upright
    idle[warm]+="$(tolvan_change) " || fail "the hot key changed nothing"
    shown=$(((shown + 1) % 6))
    run_on_to_upright
    # The peer's view of the same minute: a copy of the picture, untouched through it, is decoded
    # after the change (this machine drops pages nobody touched for a minute, file pages included).
    cp "$(file_of $(((shown + 1) % 6)))" "$work/untouched.jpg"
    idle[probe_warm]+="$(probe warm) "
    idle[before_kb]+="$(status_kb VmRSS) "
    sleep "$idle_seconds"
    idle[after_kb]+="$(status_kb VmRSS) "
    idle[cold]+="$(tolvan_change) " || fail "the hot key changed nothing after the idle minute"
    shown=$(((shown + 1) % 6))
    idle[next_kb]+="$(status_kb VmRSS) "
    idle[djpeg_cold]+="$(decode_ms djpeg -outfile /dev/null "$work/untouched.jpg") "
    idle[djpeg_warm]+="$(decode_ms djpeg -outfile /dev/null "$work/untouched.jpg") "
    idle[probe_cold]+="$(probe cold) "
done
exec 4>&-

median() { printf '%s\n' "$@" | sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }
range() { printf '%s\n' "$@" | sort -n | awk 'NR == 1 { lo = $1 } { hi = $1 } END { print lo "-" hi }'; }
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", (b > 0 ? a / b : 0) }'; }
row() { # label key
    # shellcheck disable=SC2086
    printf '  %-40s %6d ms   (%s ms; all: %s)\n' "$1" "$(median ${times[$2]})" "$(range ${times[$2]})" "${times[$2]% }"
}
# shellcheck disable=SC2086
m() { median ${times[$1]}; }
mb() { echo $((($1 + 512) / 1024)); }

echo "Medians of $rounds rounds onto 3840 x 2160 (stage: $stage; load: $(cut -d' ' -f1-3 /proc/loadavg))"
row "Tolvan, upright 6000x4000 JPEG (hot key)" tolvan_upright
row "Tolvan, quarter-turned JPEG (tag 6)" tolvan_turned
row "Tolvan, 5000x3500 PNG" tolvan_png
row "feh --bg-fill (upright)" feh
row "djpeg (upright, the decode alone)" djpeg
row "djpeg (turned file, as stored)" djpeg_turned
row "pngtopnm (the PNG decode alone)" pngtopnm
echo "  upright / djpeg: $(ratio "$(m tolvan_upright)" "$(m djpeg)")x (goal <= 1.3)" \
     "  upright / feh: $(ratio "$(m tolvan_upright)" "$(m feh)")x"
echo "  turned / upright: $(ratio "$(m tolvan_turned)" "$(m tolvan_upright)")x (goal <= 1.15)" \
     "  PNG / pngtopnm: $(ratio "$(m tolvan_png)" "$(m pngtopnm)")x"
echo "  memory: start-up peak $(mb "$startup_peak_kb") MB, idle after start $(mb "$idle_kb") MB" \
     "(start-up peak - idle $(mb $((startup_peak_kb - idle_kb))) MB, goal <= 16);" \
     "peak during the changes $(mb "$peak_kb") MB (peak - idle $(mb $((peak_kb - idle_kb))) MB)"
# Element-wise ratios of two lists of the same length.
ratios() { # numerators denominators
    paste -d' ' <(tr ' ' '\n' <<<"$1" | sed '/^$/d') <(tr ' ' '\n' <<<"$2" | sed '/^$/d') \
        | awk '{ printf "%s%.2f", (NR > 1 ? " " : ""), ($2 > 0 ? $1 / $2 : 0) }'
}
# Kilobytes as megabytes with one decimal, a list of them.
mb1() { tr ' ' '\n' <<<"$1" | sed '/^$/d' | awk '{ printf "%s%.1f", (NR > 1 ? " " : ""), $1 / 1024 }'; }
# shellcheck disable=SC2086
{
    cold_ratios=$(ratios "${idle[cold]}" "${idle[warm]}")
    peer_ratios=$(ratios "${idle[djpeg_cold]}" "${idle[djpeg_warm]}")
    echo "  idle ($idle_rounds minutes): resident MB right after a change: $(mb1 "${idle[before_kb]}")," \
         "after $idle_seconds s without one: $(mb1 "${idle[after_kb]}") (goal <= 40);" \
         "after the next change: $(mb1 "${idle[next_kb]}")"
    echo "  first change after the give-back: $(median ${cold_ratios})x median (goal <= 1.1); each minute:" \
         "${idle[cold]% } ms against ${idle[warm]% } ms for the last warm upright change before it ($cold_ratios)"
    echo "  the peer after the same minutes: djpeg of a file untouched through it $(median ${peer_ratios})x median;" \
         "${idle[djpeg_cold]% } ms against ${idle[djpeg_warm]% } ms right after ($peer_ratios)"
    echo "  the machine after the same minutes: 24 MB taken anew and written once ${idle[probe_cold]% } ms," \
         "right after it was freed ${idle[probe_warm]% } ms"
}
