#!/usr/bin/env bash
# One wallpaper change of the real program on plain X11 beside the same change through the
# GNOME and XFCE backends, in the same run, on the same files.
#
#   bench/change-on-desktops.sh [stage-folder]
#
# Three private X servers with one 3840 x 2160 monitor each, one program on each, two 6000 x 4000
# camera-like JPEGs (as bench/change-vs-feh.sh). Each round, interleaved, the hot key
# Ctrl+Shift+A is pressed (XTest, bench/press-hot-key.c) and the time runs until the desktop is told the new picture
# (watched with each desktop's own monitor, without polling):
#   - plain X11 (no desktop named): the root window's _XROOTPMAP_ID is set (xprop -spy);
#   - GNOME (XDG_CURRENT_DESKTOP=GNOME, GSettings in a private keyfile): picture-uri changes
#     (gsettings monitor);
#   - XFCE (XDG_CURRENT_DESKTOP=XFCE, the real xfconfd on a private bus): the monitor's
#     last-image is set (xfconf-query -m).
# Prints the median of CHANGE_ROUNDS (8) rounds of each, all rounds, and the ratios against
# plain X11 (goal <= 1.1). Installs what it needs (scripts/install-deps --tests). Exits 2 when the run
# itself fails.
set -euo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
stage=${1:-${TOLVAN_STAGE:-$here/../build/stage}}
rounds=${CHANGE_ROUNDS:-8}

fail() { echo "change-on-desktops: $*" >&2; exit 2; }

"$here/../scripts/install-deps" --tests
[[ -x $stage/Tolvan ]] || fail "no staged program at $stage (build the Tolvan target first)"

poll_seconds=0.005
# shellcheck source=bench/bench-session.sh
source "$here/bench-session.sh"

extra_pids=()
stop_extra() {
    for pid in "${extra_pids[@]}"; do stop_pid "$pid"; done
    cleanup
}
trap stop_extra EXIT

# A private bus that starts no service of the machine, and xfconfd on it.
cat >"$work/bus.conf" <<CONF
<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig><type>session</type><keep_umask/><listen>unix:tmpdir=/tmp</listen><auth>EXTERNAL</auth>
<policy context="default"><allow send_destination="*" eavesdrop="true"/><allow eavesdrop="true"/><allow own="*"/></policy>
</busconfig>
CONF
bus=$(dbus-daemon --config-file="$work/bus.conf" --fork --print-address=1 --print-pid=1)
bus_address=$(sed -n 1p <<<"$bus")
extra_pids+=("$(sed -n 2p <<<"$bus")")
xfconfd=$(sed -n 's/^Exec=//p' /usr/share/dbus-1/services/org.xfce.Xfconf.service)
mkdir -p "$work/xfce-config"
DBUS_SESSION_BUS_ADDRESS=$bus_address XDG_CONFIG_HOME=$work/xfce-config "$xfconfd" >/dev/null 2>&1 &
extra_pids+=($!)

# The pictures and the program folder, once; each desktop runs its own copy.
pictures=$work/pictures
mkdir -p "$pictures"
ids=(2612160010010 2612160010011)
rows=""
for i in 0 1; do
    /usr/bin/convert -size 6000x4000 "gradient:#4070a0-#d0a060" -attenuate 0.4 +noise Gaussian \
        -sampling-factor 2x2 -quality 90 "$pictures/${ids[i]}.jpg"
    rows+="${ids[i]};001;Foto $i;Camera;;1;"$'\r\n'
done

declare -A display
start_program() { # name extra-environment...
    local name=$1 app=$work/$1
    shift
    mkdir -p "$app"
    cp -a "$stage"/. "$app"/
    # Only the benchmark's own pictures: the starter collection would join them at the first start.
    rm -f "$app"/images/* "$app"/firstrun.ini "$app"/NEW*.ini
    mkdir -p "$app/images"
    cp -a "$pictures"/. "$app/images"/
    printf '1;001;Camera;;\r\n' >"$app/collecties.ini"
    printf '%s' "$rows" >"$app/images.ini"
    printf '[settings]\r\nminimized=0\r\nplaatsing=4\r\nvolgorde=2\r\ncpuload=100\r\nupdatever=0\r\nupdatewal=0\r\nimage=0\r\nimgnum=%s\r\n[kalender]\r\ntoon=0\r\n[next]\r\ndatum=01-01-2100\r\ntijd=0:00:00\r\n' \
        "${ids[0]}" >"$app/config.ini"
    Xvfb -displayfd 3 -screen 0 3840x2160x24 -nolisten tcp -noreset 3>"$work/$name.display" >/dev/null 2>&1 &
    extra_pids+=($!)
    wait_for 30 test -s "$work/$name.display" || fail "Xvfb did not start"
    display[$name]=":$(head -n1 "$work/$name.display")"
    (cd "$app" && exec env -u XDG_CURRENT_DESKTOP -u WAYLAND_DISPLAY DISPLAY="${display[$name]}" QT_QPA_PLATFORM=xcb \
        HOME="$app" DBUS_SESSION_BUS_ADDRESS="$bus_address" "$@" ./Tolvan >"$work/$name.log" 2>&1) &
    extra_pids+=($!)
    wait_for 60 test -s "$app/Tolvan.bmp" || fail "$name: no wallpaper after the start; log: $(cat "$work/$name.log")"
}

start_program x11
start_program gnome XDG_CURRENT_DESKTOP=GNOME GSETTINGS_BACKEND=keyfile XDG_CONFIG_HOME="$work/gnome-config"
start_program xfce XDG_CURRENT_DESKTOP=XFCE
sleep 2

# What each desktop names as its picture now.
shown_gnome() { grep -s '^picture-uri=' "$work/gnome-config/glib-2.0/settings/keyfile" || true; }
shown_xfce() {
    DBUS_SESSION_BUS_ADDRESS=$bus_address xfconf-query -c xfce4-desktop \
        -p /backdrop/screen0/monitorscreen/workspace0/last-image 2>/dev/null || true
}
wait_for 30 test -n "$(shown_gnome)" || fail "the GNOME backend set nothing; log: $(cat "$work/gnome.log")"
wait_for 30 test -n "$(shown_xfce)" || fail "the XFCE backend set nothing; log: $(cat "$work/xfce.log")"

# Each desktop's announcements of a new picture, a line each, on a pipe that is read without
# polling (polling would take processor time from the programs measured).
declare -A fds=([x11]=6 [gnome]=7 [xfce]=8)
watch_desktop() { # desktop command...
    local name=$1
    shift
    mkfifo "$work/$name.shows"
    stdbuf -oL "$@" >"$work/$name.shows" 2>/dev/null &
    extra_pids+=($!)
    eval "exec ${fds[$name]}<\"\$work/$name.shows\""
}
watch_desktop x11 env DISPLAY="${display[x11]}" xprop -root -spy _XROOTPMAP_ID
watch_desktop gnome env GSETTINGS_BACKEND=keyfile XDG_CONFIG_HOME="$work/gnome-config" \
    gsettings monitor org.gnome.desktop.background picture-uri
watch_desktop xfce env DBUS_SESSION_BUS_ADDRESS="$bus_address" \
    xfconf-query -c xfce4-desktop -p /backdrop/screen0/monitorscreen/workspace0/last-image -m
declare -A fingers=([x11]=3 [gnome]=4 [xfce]=5)
for desktop in x11 gnome xfce; do start_hot_key_finger "${fingers[$desktop]}" "${display[$desktop]}"; done
sleep 1

# Milliseconds from the hot key to the desktop's next announcement. The load gate skips a change
# while the processor load reads 100 %: on a busy machine press again (every 3 s, for up to
# CHANGE_PATIENCE s); the time counts from the press that worked.
timed_change() { # desktop
    local fd=${fds[$1]} start deadline=$((SECONDS + ${CHANGE_PATIENCE:-300}))
    while ((SECONDS < deadline)); do
        while read -r -t 0 -u "$fd"; do read -r -u "$fd" _ || break; done
        start=$(now_ns)
        press_hot_key "${fingers[$1]}"
        if read -r -t 3 -u "$fd" _; then
            echo $((($(now_ns) - start) / 1000000))
            return 0
        fi
    done
    return 1
}

declare -A times
for ((round = 0; round < rounds; round++)); do
    for desktop in x11 gnome xfce; do
        ms=$(timed_change "$desktop") || fail "$desktop: the hot key changed nothing; log: $(tail -n 20 "$work/$desktop.log")"
        times[$desktop]+="$ms "
    done
done

median() { printf '%s\n' "$@" | sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", (b > 0 ? a / b : 0) }'; }
# shellcheck disable=SC2086
x11=$(median ${times[x11]})
echo "Medians of $rounds rounds, 6000 x 4000 JPEG onto 3840 x 2160, one monitor (stage: $stage; load: $(cut -d' ' -f1-3 /proc/loadavg))"
for desktop in x11 gnome xfce; do
    # shellcheck disable=SC2086
    m=$(median ${times[$desktop]})
    printf '  %-28s %6d ms  %5sx plain X11 (goal <= 1.1)   (all: %s)\n' "$desktop" "$m" "$(ratio "$m" "$x11")" "${times[$desktop]}"
done
