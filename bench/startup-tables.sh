#!/usr/bin/env bash
# Start-up of the real program with large tables: from exec to the first composed Tolvan.bmp.
#
#   bench/startup-tables.sh [stage-folder]
#
# One collection of 10, 10,000 and 100,000 pictures, their files present (empty files: the
# missing-picture pass only looks them up) or all missing; the current picture is a small
# bitmap and no change is due, so start-up composes that one picture again. Best of
# STARTUP_ROUNDS (3) starts each, on a private X server; the growth over 10 pictures is
# printed beside the goals (30 ms at 10,000, 300 ms at 100,000). Exits 2 when the run fails.
set -euo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
stage=${1:-${TOLVAN_STAGE:-$here/../build/stage}}
rounds=${STARTUP_ROUNDS:-3}

fail() { echo "startup-tables: $*" >&2; exit 2; }
[[ -x $stage/Tolvan ]] || fail "no staged program at $stage (build the Tolvan target first)"
for tool in Xvfb convert; do command -v "$tool" >/dev/null || fail "$tool is missing"; done

poll_seconds=0.002
# shellcheck source=bench/bench-session.sh
source "$here/bench-session.sh"

start_xvfb 1024x768

current=2612160010000000
/usr/bin/convert -size 64x48 xc:'#336699' -type TrueColor "BMP3:$work/current.bmp"

# A program folder with `pictures` pictures; their files exist when `present` is 1.
make_folder() { # folder pictures present
    local app=$1 pictures=$2 present=$3
    mkdir -p "$app"
    cp -a "$stage"/. "$app"/
    rm -f "$app/Tolvan.bmp"
    mkdir -p "$app/images"
    cp "$work/current.bmp" "$app/images/$current.bmp"
    printf '1;001;Camera;;\r\n' >"$app/collecties.ini"
    seq "$current" $((current + pictures - 1)) | awk '{ printf "%s;001;Foto %s;Camera;;1;\r\n", $1, NR }' >"$app/images.ini"
    if ((present)); then
        (cd "$app/images" && seq $((current + 1)) $((current + pictures - 1)) | sed 's/$/.jpg/' | xargs -r touch)
    fi
    # As in a real installation, the images folder last changed well before the start.
    touch -d '1 hour ago' "$app/images"
    printf '[settings]\r\nminimized=0\r\ncpuload=100\r\nupdatever=0\r\nupdatewal=0\r\nimage=0\r\nimgnum=%s\r\n[kalender]\r\ntoon=0\r\n[next]\r\ndatum=01-01-2100\r\ntijd=0:00:00\r\n' \
        "$current" >"$app/config.ini"
}

# Milliseconds from exec to the first Tolvan.bmp, best of the rounds.
best_start() { # folder
    local app=$1 best="" start ms
    for ((round = 0; round < rounds; round++)); do
        rm -f "$app/Tolvan.bmp"
        start=$(now_ns)
        (cd "$app" && exec ./Tolvan >>"$work/tolvan.log" 2>&1) &
        tolvan_pid=$!
        wait_for 120 test -s "$app/Tolvan.bmp" || fail "no Tolvan.bmp in $app; log: $(tail -n 20 "$work/tolvan.log")"
        ms=$((($(now_ns) - start) / 1000000))
        stop_pid "$tolvan_pid"
        tolvan_pid=""
        [[ -z $best || $ms -lt $best ]] && best=$ms
    done
    echo "$best"
}

declare -A results
for present in 1 0; do
    for pictures in 10 10000 100000; do
        folder=$work/app-$pictures-$present
        make_folder "$folder" "$pictures" "$present"
        results[$pictures-$present]=$(best_start "$folder")
        rm -rf "$folder"
    done
done

echo "Start-up to the first Tolvan.bmp, best of $rounds (stage: $stage)"
for present in 1 0; do
    kind=$([[ $present == 1 ]] && echo "files present" || echo "files missing")
    base=${results[10-$present]}
    for pictures in 10 10000 100000; do
        ms=${results[$pictures-$present]}
        printf '  %6d pictures, %s: %5d ms   growth over 10 pictures: %5d ms\n' "$pictures" "$kind" "$ms" $((ms - base))
    done
done
echo "  goals: growth at most 30 ms at 10,000 and 300 ms at 100,000 pictures"
