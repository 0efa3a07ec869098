#!/usr/bin/env bash
# Idle processor use and memory footprint of the staged program on a private X server.
#
#   bench/footprint.sh [stage-folder]
#
# Phase 1: the program runs with its window shown; the "Wissel Achtergrond" button is clicked
#          for real (xdotool) and each change is awaited through the rewritten Tolvan.bmp.
#          Resident memory is read after 10 and after all changes.
# Phase 2: the program starts again hidden in the tray of wmdocker and sits idle; its processor
#          time over the measuring window is read from /proc.
# Goals: idle processor use below 0.2 % of one core; resident memory after all changes within
# 2 MB of the figure after 10. Exits 1 when a goal is missed, 2 when the run itself fails.
#
# Needs: Xvfb, xdotool, wmdocker, x11-utils (xwininfo). Tunables (environment):
#   FOOTPRINT_CHANGES (1000), FOOTPRINT_IDLE_SECONDS (60), FOOTPRINT_PATIENCE (600 s that one
#   change may wait while the load gate skips clicks), FOOTPRINT_SHOT (a PNG path: screenshot
#   of the window before the clicks, needs imagemagick's import).
set -euo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
stage=${1:-${TOLVAN_STAGE:-$here/../build/stage}}
changes=${FOOTPRINT_CHANGES:-1000}
idle_seconds=${FOOTPRINT_IDLE_SECONDS:-60}
patience=${FOOTPRINT_PATIENCE:-600} # seconds one change may wait for a busy machine to calm down
idle_goal_percent=0.2
rss_goal_kb=2048

fail() { echo "footprint: $*" >&2; exit 2; }

[[ -x $stage/Tolvan ]] || fail "no staged program at $stage (build the Tolvan target first)"
for tool in Xvfb xdotool wmdocker xwininfo; do
    command -v "$tool" >/dev/null || fail "$tool is missing"
done

poll_seconds=0.02
# shellcheck source=bench/bench-session.sh
source "$here/bench-session.sh"

app=$work/app
mkdir -p "$app"
cp -a "$stage"/. "$app"/

start_xvfb 1024x768

# A fresh config.ini that keeps the current picture of the previous run (imgnum/image).
write_config() { # minimized next-date next-time
    local kept
    kept=$(grep -aiE '^(imgnum|image)=' "$app/config.ini" 2>/dev/null | tr -d '\r' || true)
    printf '[settings]\r\nwisseling=1\r\nfrequentie=5\r\nminimized=%s\r\ncpuload=100\r\nupdatever=0\r\nupdatewal=0\r\n' "$1" >"$app/config.ini.new"
    [[ -z $kept ]] || printf '%s\r\n' $kept >>"$app/config.ini.new"
    mv "$app/config.ini.new" "$app/config.ini"
    printf '[next]\r\ndatum=%s\r\ntijd=%s\r\n' "$2" "$3" >>"$app/config.ini"
}

bitmap_stamp() { stat -c '%i %.9Y %s' "$app/Tolvan.bmp" 2>/dev/null || echo none; }
stamp_differs() { [[ $(bitmap_stamp) != "$1" ]]; }
rss_kb() { awk '/^VmRSS:/ { print $2 }' "/proc/$tolvan_pid/status"; }
cpu_ticks() { sed 's/^.*) //' "/proc/$tolvan_pid/stat" | awk '{ print $12 + $13 }'; }
visible_window() { xdotool search --onlyvisible --name '^Tolvan$' 2>/dev/null | head -n1; }
has_visible_window() { [[ -n $(visible_window) ]]; }

start_tolvan() {
    local before
    before=$(bitmap_stamp)
    (cd "$app" && exec ./Tolvan >>"$work/tolvan.log" 2>&1) &
    tolvan_pid=$!
    # Start-up composes the wallpaper (a change when due, else the current picture again).
    wait_for 60 stamp_differs "$before" || fail "no wallpaper within 60 s of the start; log: $(cat "$work/tolvan.log")"
}

# ---- Phase 1: real clicks on the change button -------------------------------------------
write_config 0 01-01-2010 0:00:00
start_tolvan
wait_for 30 has_visible_window || fail "the window did not show"
window=$(visible_window)
eval "$(xdotool getwindowgeometry --shell "$window")" # X Y WIDTH HEIGHT
echo "window: ${WIDTH}x${HEIGHT} at $X,$Y"
# "Wissel Achtergrond" sits in the bottom right corner, about 225 x 22 pixels, 8 from the right
# edge and 8 from the bottom: aim at its middle.
button_x=$((X + WIDTH - 120))
button_y=$((Y + HEIGHT - 19))
if [[ -n ${FOOTPRINT_SHOT:-} ]]; then
    /usr/bin/import -window root "$FOOTPRINT_SHOT" && echo "screenshot: $FOOTPRINT_SHOT (button at $button_x,$button_y)"
fi
xdotool mousemove "$button_x" "$button_y"

# The change command skips a change while the machine-wide processor load is at or above the
# limit (100 % at most), so a click on a busy machine may change nothing: click again.
skipped_clicks=0
click_and_wait() { # change number
    local before deadline=$((SECONDS + patience))
    before=$(bitmap_stamp)
    xdotool click 1
    until wait_for 5 stamp_differs "$before"; do
        kill -0 "$tolvan_pid" 2>/dev/null || fail "change $1: the program ended; its output:
$(tail -n 40 "$work/tolvan.log")"
        ((SECONDS < deadline)) || fail "change $1: no click changed the wallpaper within $patience s"
        skipped_clicks=$((skipped_clicks + 1))
        xdotool click 1
    done
}

started=$SECONDS
for ((change = 1; change <= 10; change++)); do click_and_wait "$change"; done
sleep 1 # let the event loop finish the repaint of the last change
rss_after_10=$(rss_kb)
echo "resident after 10 changes: $rss_after_10 kB"
for ((change = 11; change <= changes; change++)); do
    click_and_wait "$change"
    ((change % 100)) || echo "resident after $change changes: $(rss_kb) kB ($((SECONDS - started)) s, $skipped_clicks clicks skipped)"
done
sleep 1
rss_after_all=$(rss_kb)
elapsed=$((SECONDS - started))
kill -0 "$tolvan_pid" 2>/dev/null || fail "the program ended during the changes"
stop_pid "$tolvan_pid"
tolvan_pid=""

# ---- Phase 2: idle in the tray ----------------------------------------------------------
wmdocker >/dev/null 2>&1 &
docker_pid=$!
# The tray is taken once wmdocker's own window exists.
docker_window() { xwininfo -root -tree 2>/dev/null | grep -qi 'docker'; }
wait_for 20 docker_window || fail "wmdocker did not start"
tomorrow=$(date -d tomorrow +%d-%m-%Y)
write_config 1 "$tomorrow" "$(date +%-H:%M:%S)"
start_tolvan
sleep 5 # the rest of start-up and the first load samples
if has_visible_window; then
    hidden="NO (window shown: no tray host?)"
else
    hidden="yes"
fi
ticks_per_second=$(getconf CLK_TCK)
ticks_before=$(cpu_ticks)
sleep "$idle_seconds"
ticks_after=$(cpu_ticks)
kill -0 "$tolvan_pid" 2>/dev/null || fail "the program ended while idle"

idle_ticks=$((ticks_after - ticks_before))
idle_percent=$(awk -v t="$idle_ticks" -v hz="$ticks_per_second" -v s="$idle_seconds" 'BEGIN { printf "%.3f", 100 * t / (hz * s) }')
growth_kb=$((rss_after_all - rss_after_10))

missed=0
verdict() { # check...
    if "$@"; then echo "ok"; else echo "MISSED"; fi
}
idle_ok() { awk -v p="$idle_percent" -v g="$idle_goal_percent" 'BEGIN { exit !(p < g) }'; }
rss_ok() { ((growth_kb <= rss_goal_kb)); }
idle_verdict=$(verdict idle_ok)
rss_verdict=$(verdict rss_ok)
[[ $idle_verdict == ok && $rss_verdict == ok ]] || missed=1

echo
echo "Tolvan footprint (stage: $stage, display 1024x768)"
printf '  changes clicked:            %d in %d s (%d clicks skipped by the load gate)\n' "$changes" "$elapsed" "$skipped_clicks"
printf '  resident after 10 changes:  %d kB\n' "$rss_after_10"
printf '  resident after %d changes: %d kB\n' "$changes" "$rss_after_all"
printf '  growth:                     %d kB (goal <= %d kB)  %s\n' "$growth_kb" "$rss_goal_kb" "$rss_verdict"
printf '  hidden in tray while idle:  %s\n' "$hidden"
printf '  idle processor use:         %s %% of one core over %d s (%d ticks of 1/%d s; goal < %s %%)  %s\n' \
    "$idle_percent" "$idle_seconds" "$idle_ticks" "$ticks_per_second" "$idle_goal_percent" "$idle_verdict"
exit "$missed"
