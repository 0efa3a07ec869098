# The Debian package's tolvan command when the update to a newer package cannot be done: on a
# full disk and in a folder that has become read-only the installed Tolvan starts as it is, and
# the user is told both as a desktop notification (what a start from the menu or at login
# shows) and on standard error; the next start with room to spare completes the update.
# Without an installed Tolvan to fall back on it stops and says why. Needs root: it mounts
# small file systems of its own.
set -euo pipefail
source "$TOLVAN_TESTS/integration/launcher_helpers.sh"
[ "$(id -u)" -eq 0 ] || { echo "FAILED: this test mounts file systems: run it as root" >&2; exit 1; }
run_in_private_mounts
source "$TOLVAN_TESTS/integration/install_helpers.sh"
use_new_home
record_notifications
export PATH="$work/bin:$PATH" LANG=C.UTF-8
unset LC_ALL LC_MESSAGES

make_package_tree package
make_launcher package 1.0 "$work/tolvan-1.0"
make_launcher package 2.0 "$work/tolvan-2.0"
stage_version=$("$TOLVAN_STAGE/Tolvan" --version) || fail_test "the staged Tolvan --version failed"

data="$HOME/.local/share"
mount_tmpfs "$data" 512m
output=$(timeout 120 "$work/tolvan-1.0" --version 2>"$work/stderr") || fail_test "the first start failed: $(cat "$work/stderr")"
[ "$output" = "$stage_version" ] || fail_test "the first start ran '$output'"
grep -qx 'version=1.0' "$prefix/.tolvan-install" || fail_test "the first start did not install version 1.0"
[ ! -s "$work/notifications" ] || fail_test "a start without trouble notified: $(cat "$work/notifications")"
find "$prefix" -type f -printf '%P %s %T@\n' | sort >"$work/installed"

# Starts version 2.0 over the installed 1.0 where the update must fail: the installed Tolvan
# runs (it prints its version) and the user is told each of the TEXTs, on standard error and on
# the desktop.
expect_installed_started_and_told() { # WHAT TEXT...
  local what=$1 told text
  shift
  : >"$work/notifications"
  output=$(timeout 120 "$work/tolvan-2.0" --version 2>"$work/stderr") \
    || fail_test "$what: the tolvan command failed: $(cat "$work/stderr")"
  [ "$output" = "$stage_version" ] || fail_test "$what: the installed Tolvan did not start (output '$output')"
  for told in "$work/stderr" "$work/notifications"; do
    for text; do
      grep -qF -- "$text" "$told" || fail_test "$what: ${told##*/} lacks '$text':"$'\n'"$(cat "$told")"
    done
  done
}

# The same in Dutch with the reason, and the folder is as it was.
expect_old_tolvan_started() {
  local what=$1 reason=$2
  expect_installed_started_and_told "$what" "Tolvan kon niet worden bijgewerkt naar versie 2.0: " "$reason" \
    "De geïnstalleerde versie 1.0 start"
  find "$prefix" -type f -printf '%P %s %T@\n' | sort | diff "$work/installed" - \
    || fail_test "$what: the failed update changed the program folder"
}

# A full disk: room for less than another copy of Tolvan.
used=$(df --output=used -B1 "$data" | tail -n 1)
mount -o remount,size=$((used + $(stat -c %s "$prefix/Tolvan") / 2)) "$data"
expect_old_tolvan_started "a full disk" "No space left on device"
# A folder that has become read-only.
mount -o remount,ro,size=512m "$data"
expect_old_tolvan_started "a read-only folder" "kan niet worden geschreven (Read-only file system)"

# The same in the language chosen in Tolvan's settings, from the packaged language files.
declare -A updated_not=([English]="Tolvan could not be updated to version 2.0: the installation folder"
  [Español]="Tolvan no se pudo actualizar a la versión 2.0: no se puede escribir en la carpeta de instalación")
declare -A installed_starts=([English]="The installed version 1.0 starts" [Español]="Se inicia la versión instalada 1.0")
for language in English Español; do
  mount -o remount,rw "$data"
  printf '[taal]\r\ntaal=%s\r\n' "$language" >"$prefix/config.ini"
  mount -o remount,ro "$data"
  expect_installed_started_and_told "$language" "${updated_not[$language]}" "(Read-only file system)" \
    "${installed_starts[$language]}"
done
mount -o remount,rw "$data"
rm -- "$prefix/config.ini"

# With room again the next start completes the update.
mount -o remount,rw "$data"
: >"$work/notifications"
output=$(timeout 120 "$work/tolvan-2.0" --version 2>"$work/stderr") || fail_test "the start after the trouble failed: $(cat "$work/stderr")"
[ "$output" = "$stage_version" ] || fail_test "the start after the trouble ran '$output'"
grep -qx 'version=2.0' "$prefix/.tolvan-install" || fail_test "the update was not completed: $(cat "$prefix/.tolvan-install")"
[ ! -s "$work/notifications" ] && [ ! -s "$work/stderr" ] || fail_test "the completed update still complained"
[ -z "$(find "$prefix" -name '.tolvan-install.partial-*')" ] || fail_test "a staging folder was left"

# No installed Tolvan to fall back on: the first start on a read-only data folder stops, says
# why and starts nothing.
export XDG_DATA_HOME="$work/read-only"
mount_tmpfs "$XDG_DATA_HOME" 1m
mount -o remount,ro "$XDG_DATA_HOME"
: >"$work/notifications"
output=$(timeout 120 "$work/tolvan-2.0" --version 2>"$work/stderr") && fail_test "the first start on a read-only folder succeeded"
[ -z "$output" ] || fail_test "a Tolvan started without an installation: $output"
for told in "$work/stderr" "$work/notifications"; do
  grep -qF "Fout: Tolvan kan niet starten: in de installatiemap '$XDG_DATA_HOME/tolvan' kan niet worden geschreven" "$told" \
    || fail_test "the refusal is not in ${told##*/}:"$'\n'"$(cat "$told")"
done
echo "ok"
