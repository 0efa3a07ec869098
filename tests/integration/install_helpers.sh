# shellcheck shell=bash disable=SC2034  # the names are used by the tests that source this
# Shared by the install tests: a temporary HOME, a private X server, the real scripts and
# the installed program started the way the desktop starts it. Sourced, not run.
# ctest sets TOLVAN_TESTS (the tests folder), TOLVAN_BUILD (the build) and TOLVAN_STAGE.
set -euo pipefail

root=$(cd "$TOLVAN_TESTS/.." && pwd)
work=$(mktemp -d "${TMPDIR:-/tmp}/tolvan-install-test.XXXXXX")
started=() # processes to end when the test ends

finish() {
  local pid
  for pid in "${started[@]}"; do kill "$pid" 2>/dev/null || true; done
  rm -rf -- "$work"
}
trap finish EXIT

fail_test() {
  printf 'FAILED: %s\n' "$*" >&2
  exit 1
}

# A fresh, empty HOME whose name has spaces (the paths go through desktop entries); the XDG
# folders take their defaults under it.
use_new_home() {
  export HOME="$work/home met spatie"
  mkdir -p "$HOME"
  unset XDG_DATA_HOME XDG_CONFIG_HOME XDG_CURRENT_DESKTOP DESKTOP_SESSION WAYLAND_DISPLAY QT_SCALE_FACTOR
  export XDG_RUNTIME_DIR="$work/runtime"
  mkdir -m 700 "$XDG_RUNTIME_DIR"
  export QT_QPA_PLATFORM=xcb
  prefix="$HOME/.local/share/tolvan"
  menu_entry="$HOME/.local/share/applications/tolvan.desktop"
  autostart_entry="$HOME/.config/autostart/tolvan.desktop"
  importer_entry="$HOME/.local/share/applications/tolvan-importer.desktop"
}

start_xvfb() {
  local display_file="$work/display"
  Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp -noreset 3>"$display_file" 2>/dev/null &
  started+=($!)
  wait_for "Xvfb to start" test -s "$display_file"
  export DISPLAY=":$(cat "$display_file")"
}

# Runs the command until it succeeds, for at most 60 seconds.
wait_for() {
  local what=$1 tries
  shift
  for ((tries = 0; tries < 600; tries++)); do
    "$@" && return 0
    sleep 0.1
  done
  fail_test "timed out waiting for $what"
}

install_tolvan() { "$root/scripts/install" --build-dir "${build_dir:-$TOLVAN_BUILD}" "$@"; }
uninstall_tolvan() { "$root/scripts/uninstall" "$@"; }

# The processes whose executable is that program file.
pids_of() {
  local process exe
  for process in /proc/[0-9]*; do
    exe=$(readlink "$process/exe" 2>/dev/null) || continue
    [ "${exe% (deleted)}" = "$1" ] && echo "${process#/proc/}"
  done
  return 0
}

program_runs() { [ -n "$(pids_of "$1")" ]; }

tolvan_window_shown() { xwininfo -root -tree | grep -qF '"Tolvan": ("Tolvan" "Tolvan")'; }

# Launches a desktop entry as the desktop does (gio reads its Exec), waits until the
# installed Tolvan's start-up has shown its window and sets `pid`.
launch_entry() {
  gio launch "$1" || fail_test "gio launch $1"
  wait_for "a Tolvan started from $prefix" program_runs "$prefix/Tolvan"
  pid=$(pids_of "$prefix/Tolvan")
  started+=("$pid")
  wait_for "the Tolvan window" tolvan_window_shown
  # The window is start-up's last visible step; the first-run merge ran before it.
  test ! -e "$prefix/firstrun.ini" || fail_test "the first start left firstrun.ini"
}

stop_tolvan() {
  kill "$pid"
  wait_for "Tolvan $pid to end" test ! -e "/proc/$pid"
}

expect_file() { [ -e "$1" ] || fail_test "missing: $1"; }
expect_no_file() { [ ! -e "$1" ] || fail_test "should not exist: $1"; }
expect_same() { cmp -s "$1" "$2" || fail_test "$2 differs from $1"; }
# The number of lines of a table file equal to the text (the files end lines in CR LF).
count_lines() { tr -d '\r' <"$1" | grep -cxF -- "$2" || true; }
expect_line_count() {
  local count
  count=$(count_lines "$1" "$2")
  [ "$count" -eq "$3" ] || fail_test "$1 holds '$2' $count times instead of $3"
}
expect_output() { grep -qF -- "$2" <<<"$1" || fail_test "the output lacks '$2':"$'\n'"$1"; }
