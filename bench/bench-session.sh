# Shared by the benchmark scripts: a work folder, a private X server and the processes to
# end on exit. Source it after defining fail(); it sets `work`, and the caller sets
# `tolvan_pid` (and `docker_pid`) for the programs it starts.
# shellcheck shell=bash

work=$(mktemp -d)
xvfb_pid=""
docker_pid=""
tolvan_pid=""
extra_fingers=()
poll_seconds=${poll_seconds:-0.005}

stop_pid() { # pid
    [[ -n $1 ]] || return 0
    kill "$1" 2>/dev/null || true
    for _ in $(seq 50); do kill -0 "$1" 2>/dev/null || return 0; sleep 0.1; done
    kill -9 "$1" 2>/dev/null || true
}
cleanup() {
    for pid in "${extra_fingers[@]}"; do stop_pid "$pid"; done
    stop_pid "$tolvan_pid"
    stop_pid "$docker_pid"
    stop_pid "$xvfb_pid"
    rm -rf "$work"
}
trap cleanup EXIT

# Polls a command until it succeeds; gives up after the given seconds.
wait_for() { # seconds command...
    local deadline=$((SECONDS + $1))
    shift
    until "$@"; do
        ((SECONDS < deadline)) || return 1
        sleep "$poll_seconds"
    done
}
now_ns() { date +%s%N; }

# Watches the root window's wallpaper announcements: every setter (Tolvan, feh) sets
# _XROOTPMAP_ID once when its picture is shown, also when the server handed the new pixmap the
# old one's id. xprop -spy writes a line for each into a pipe that the script reads on fd 9, so
# waiting for one costs no processor time (polling would take it from the program measured).
# xprop can watch only a property that exists: start once a first wallpaper is shown.
root_has_pixmap() { xprop -root _XROOTPMAP_ID 2>/dev/null | grep -q 'pixmap id'; }
spy_root_pixmap() {
    wait_for 60 root_has_pixmap || fail "no wallpaper on the root window"
    mkfifo "$work/root-shows"
    stdbuf -oL xprop -root -spy _XROOTPMAP_ID >"$work/root-shows" 2>/dev/null &
    exec 9<"$work/root-shows"
    read -r -t 10 _ <&9 || fail "xprop -spy did not start"
}
# Forgets the announcements so far.
drain_root_shows() { while read -r -t 0 <&9; do read -r _ <&9 || break; done; }
# Waits at most the given seconds for the next announcement.
next_root_show() { read -r -t "$1" _ <&9; } # seconds

# The hot key, pressed on a display by bench/press-hot-key.c (built here once) whenever a line is
# written to the given descriptor; unlike a one-shot xdotool, it takes no time of its own.
start_hot_key_finger() { # fd [display]
    if [[ ! -x $work/press-hot-key ]]; then
        cc -O2 -o "$work/press-hot-key" "$(dirname "${BASH_SOURCE[0]}")/press-hot-key.c" -lXtst -lX11 \
            || fail "press-hot-key did not build"
    fi
    mkfifo "$work/finger-$1"
    DISPLAY=${2:-$DISPLAY} "$work/press-hot-key" <"$work/finger-$1" &
    extra_fingers+=($!)
    eval "exec $1>\"\$work/finger-\$1\""
}
press_hot_key() { echo >&"$1"; } # fd

# A private X server with one screen of the given size, used by everything started after.
start_xvfb() { # WIDTHxHEIGHT
    Xvfb -displayfd 3 -screen 0 "$1x24" -nolisten tcp -noreset 3>"$work/display" >/dev/null 2>&1 &
    xvfb_pid=$!
    wait_for 30 test -s "$work/display" || fail "Xvfb did not start"
    export DISPLAY=":$(head -n1 "$work/display")"
    export QT_QPA_PLATFORM=xcb HOME=$work
    unset XDG_CURRENT_DESKTOP DESKTOP_SESSION WAYLAND_DISPLAY || true
}
