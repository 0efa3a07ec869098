#!/usr/bin/env bash
# A soak of many wallpaper changes: does the running program stay the same size?
#
#   bench/soak.sh [stage-folder]
#
# The real program on a private 320 x 240 X server, four small pictures (160 x 120, two JPEG,
# a PNG, a BMP) in sequential order. SOAK_CHANGES (10000) changes are made through the hot key
# Ctrl+Shift+A (xdotool); each one is awaited through the root window's _XROOTPMAP_ID, which
# names a new pixmap at every change. At change 100, every SOAK_EVERY (1000) changes and at the
# end it prints:
#   - resident memory (VmRSS) and threads of the program, from /proc;
#   - its open file descriptors (/proc/<pid>/fd);
#   - the X server's clients and their windows, pixmaps, GCs and bytes (xrestop: the program's
#     own connection and the one retained wallpaper client).
# Then it compares the end with change 100: descriptors, threads, X clients, windows, pixmaps
# and GCs must be equal, resident memory within SOAK_RSS_SLACK_KB (2048). Exits 1 when
# something grew, 2 when the run itself fails. Installs what it needs (scripts/install-deps --tests).
set -euo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
stage=${1:-${TOLVAN_STAGE:-$here/../build/stage}}
changes=${SOAK_CHANGES:-10000}
every=${SOAK_EVERY:-1000}
rss_slack_kb=${SOAK_RSS_SLACK_KB:-2048}
patience=${SOAK_PATIENCE:-300} # seconds one change may wait while the load gate skips presses

fail() { echo "soak: $*" >&2; exit 2; }

"$here/../scripts/install-deps" --tests
[[ -x $stage/Tolvan ]] || fail "no staged program at $stage (build the Tolvan target first)"

poll_seconds=0.002
# shellcheck source=bench/bench-session.sh
source "$here/bench-session.sh"

start_xvfb 320x240

app=$work/app
mkdir -p "$app"
cp -a "$stage"/. "$app"/
# Only the soak's own pictures: no starter pictures, no first-run merge.
rm -f "$app"/images/* "$app"/firstrun.ini "$app"/NEW*.ini
ids=(2612160010001 2612160010002 2612160010003 2612160010004)
colours=("#4070a0" "#a04070" "#70a040" "#d0a060")
kinds=(jpg jpg png bmp)
rows=""
for i in 0 1 2 3; do
    /usr/bin/convert -size 160x120 "gradient:${colours[i]}-#202020" -type TrueColor \
        "$app/images/${ids[i]}.${kinds[i]}"
    rows+="${ids[i]};001;Soak $i;Soak;;1;"$'\r\n'
done
printf '1;001;Soak;;\r\n' >"$app/collecties.ini"
printf '%s' "$rows" >"$app/images.ini"
# Stretched ("plaatsing" 4), sequential order, no calendar, no online check, no automatic change.
printf '[settings]\r\nminimized=0\r\nplaatsing=4\r\nvolgorde=2\r\ncpuload=100\r\nupdatever=0\r\nupdatewal=0\r\nimage=0\r\nimgnum=%s\r\n[kalender]\r\ntoon=0\r\n[next]\r\ndatum=01-01-2100\r\ntijd=0:00:00\r\n' \
    "${ids[0]}" >"$app/config.ini"

# The program skips a change while the processor load reads 100 % (its load gate, set to its
# highest limit above). On a shared, saturated machine that would stall the soak for hours, so
# as root the program runs in a private mount namespace that shows it a still copy of
# /proc/stat: it then reads 0 % and every press changes. SOAK_REAL_LOAD=1 keeps the real load.
if [[ $(id -u) -eq 0 && -z ${SOAK_REAL_LOAD:-} ]]; then
    cp /proc/stat "$work/quiet-stat"
    (cd "$app" && exec unshare --mount --propagation private \
        sh -c 'mount --bind "$1" /proc/stat && exec ./Tolvan' sh "$work/quiet-stat" >"$work/tolvan.log" 2>&1) &
    load_note="processor load shown to the program: 0 % (a still /proc/stat)"
else
    (cd "$app" && exec ./Tolvan >"$work/tolvan.log" 2>&1) &
    load_note="processor load: the machine's own (the load gate may hold changes back)"
fi
tolvan_pid=$!
wait_for 60 test -s "$app/Tolvan.bmp" || fail "no wallpaper after the start; log: $(cat "$work/tolvan.log")"

root_pixmap() { xprop -root _XROOTPMAP_ID 2>/dev/null || true; }
pixmap_differs() { [[ $(root_pixmap) != "$1" ]]; }
# One change: press the hot key and wait for the new pixmap; the load gate may skip a press
# on a busy machine, so press again every 3 s.
change() {
    local before deadline=$((SECONDS + patience))
    before=$(root_pixmap)
    while ((SECONDS < deadline)); do
        xdotool key ctrl+shift+a
        wait_for 3 pixmap_differs "$before" && return 0
    done
    return 1
}

# The figures of one moment, as "name=value" words.
status_of() { awk -v key="$1:" '$1 == key { print $2 }' "/proc/$tolvan_pid/status"; }
x_resources() {
    # Every client but the server's own (resource base 0) and xrestop itself; the program's
    # own connection is the one that owns Qt's selection window.
    xrestop -b -m 1 2>/dev/null | awk '
        function flush() {
            if (name != "" && base != "0" && name !~ /^xrestop/) {
                clients++; windows += w; pixmaps += p; gcs += g; pbytes += pb; obytes += ob
            }
            w = p = g = pb = ob = 0
        }
        /^[0-9]+ - / { flush(); name = $0; sub(/^[0-9]+ - /, "", name); next }
        $1 == "res_base" { base = $3 }
        $1 == "windows" { w = $3 } $1 == "pixmaps" { p = $3 } $1 == "GCs" { g = $3 }
        $1 == "pixmap" && $2 == "bytes" { pb = $4 }
        $1 == "other" && $2 == "bytes" { v = $4; sub("~", "", v); ob = v }
        END { flush(); printf "xclients=%d windows=%d pixmaps=%d gcs=%d pixmap_kb=%d other_kb=%d", clients, windows, pixmaps, gcs, pbytes / 1024, obytes / 1024 }'
}
figures() {
    local fds
    fds=$(find "/proc/$tolvan_pid/fd" -mindepth 1 -maxdepth 1 | wc -l)
    echo "rss_kb=$(status_of VmRSS) fds=$fds threads=$(status_of Threads) $(x_resources)"
}
value() { # name figures
    local word
    for word in $2; do
        [[ $word == "$1="* ]] && echo "${word#*=}" && return 0
    done
    echo 0
}

echo "Soak: $changes changes through the hot key, 160 x 120 pictures onto 320 x 240 (stage: $stage)"
echo "  $load_note"
printf '  %-8s %s\n' "start" "$(figures)"
start_seconds=$SECONDS
at_100=""
for ((done_count = 1; done_count <= changes; done_count++)); do
    change || fail "change $done_count did not come; log: $(tail -n 20 "$work/tolvan.log")"
    if ((done_count == 100 || done_count % every == 0 || done_count == changes)); then
        sleep 0.3 # the change's last writes (config.ini) end after the new pixmap is shown
        now=$(figures)
        ((done_count == 100)) && at_100=$now
        printf '  %-8s %s   (%d s)\n' "$done_count" "$now" $((SECONDS - start_seconds))
    fi
done
kill -0 "$tolvan_pid" 2>/dev/null || fail "the program ended during the soak"
at_end=$(figures)
[[ -n $at_100 ]] || at_100=$at_end

grew=()
for name in fds threads xclients windows pixmaps gcs; do
    (($(value "$name" "$at_end") <= $(value "$name" "$at_100"))) || grew+=("$name")
done
rss_growth=$(($(value rss_kb "$at_end") - $(value rss_kb "$at_100")))
((rss_growth <= rss_slack_kb)) || grew+=("rss_kb")
echo "  from change 100 to change $changes: resident memory ${rss_growth} kB" \
     "(allowed $rss_slack_kb kB); $(((SECONDS - start_seconds) * 1000 / changes)) ms a change on average"
if ((${#grew[@]} > 0)); then
    echo "  GREW: ${grew[*]}"
    exit 1
fi
echo "  flat: descriptors, threads, X clients, windows, pixmaps and GCs unchanged; memory within the slack"
