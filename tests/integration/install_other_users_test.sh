# Another user can neither stop a user's Tolvan from starting nor make it run their files.
# The one-update-at-a-time lock is a file of the user's own: another user holding a lock on the
# user's data folder, or planting a lock file of theirs where the user's lock goes, delays no
# start; a lock that a stuck start of the user's own holds delays a start by the timeout only,
# after which the installed Tolvan starts and the user is told; scripts/install waits for the
# same lock. A program folder that another user owns is refused by the tolvan command and by
# scripts/install (even with --force), and left as it was. Needs root: it makes two users.
set -euo pipefail
source "$TOLVAN_TESTS/integration/launcher_helpers.sh"
source "$TOLVAN_TESTS/integration/install_helpers.sh"
[ "$(id -u)" -eq 0 ] || fail_test "this test makes users: run it as root"
source "$root/scripts/lib/installation.sh"
source "$root/scripts/lib/program_folder.sh"

users=()
finish_users_test() {
  local pid user
  for user in "${users[@]}"; do
    for pid in $(pgrep -u "$user" || true); do kill -9 "$pid" 2>/dev/null || true; done
    # userdel refuses while a process of the user is still being reaped.
    for _ in $(seq 50); do pgrep -u "$user" >/dev/null || break; sleep 0.1; done
    userdel "$user" 2>/dev/null || echo "the test user $user could not be removed" >&2
  done
  finish
}
trap finish_users_test EXIT
chmod 755 "$work"
record_notifications
make_package_tree package
stage_version=$("$TOLVAN_STAGE/Tolvan" --version) || fail_test "the staged Tolvan --version failed"

# Users with homes that others may read, as homes often are, and runtime folders of their own.
declare -A home
make_user() {
  local user="tvother$1$$"
  useradd --home-dir "$work/homes/$1" --create-home --user-group --shell /bin/bash "$user" || fail_test "useradd $user"
  users+=("$user")
  home[$1]="$work/homes/$1"
  chmod 755 "${home[$1]}"
  mkdir -m 700 "${home[$1]}/run"
  chown "$user:" "${home[$1]}/run"
}
user_of() { echo "tvother$1$$"; }
# as_user NAME [VARIABLE=VALUE...] COMMAND...: as that user, with nothing of ours but the PATH
# whose notify-send records what it is given.
as_user() {
  local name=$1
  shift
  runuser -u "$(user_of "$name")" -- env -i HOME="${home[$name]}" PATH="$work/bin:/usr/bin:/bin" \
    USER="$(user_of "$name")" LANG=C.UTF-8 "$@"
}
make_user a
make_user b
data_a="${home[a]}/.local/share"
folder_a="$data_a/tolvan"
run_a="${home[a]}/run"

# Starts the tolvan command of that version as user a (with the variables given) and expects
# the installed Tolvan to have run within `limit` seconds; sets `output` and `took`.
start_as_a() {
  local version=$1 limit=$2 start=$SECONDS
  shift 2
  make_launcher package "$version" "$work/tolvan-$version"
  output=$(as_user a "$@" timeout 120 "$work/tolvan-$version" --version 2>"$work/stderr") \
    || fail_test "the start of version $version failed: $(cat "$work/stderr")"
  took=$((SECONDS - start))
  [ "$output" = "$stage_version" ] || fail_test "the start of version $version ran '$output'"
  [ "$took" -le "$limit" ] || fail_test "the start of version $version took $took seconds (at most $limit expected)"
}

# Holds a lock on the file (or folder) as that user until the test ends; returns once it is held.
hold_lock() {
  local name=$1 target=$2
  as_user "$name" flock --no-fork "$target" sleep 600 2>/dev/null &
  started+=($!)
  wait_for "$(user_of "$name") to lock $target" lock_is_held "$target"
}
lock_is_held() { ! flock -n "$1" true; }
lock_is_free() { flock -n "$1" true; }

# The lock file in use: a's own, closed to others, not the one user b planted.
expect_own_lock_file() {
  local file=$1 planted=${2:-}
  expect_file "$file"
  [ "$(stat -c '%U %a %F' "$file")" = "$(user_of a) 600 regular empty file" ] \
    || fail_test "the lock file is not user a's own: $(stat -c '%U %a %F' "$file")"
  [ -z "$planted" ] || [ "$(stat -c %i "$file")" != "$planted" ] || fail_test "user b's lock file $file was used"
}

# --- Locks of another user: the first start (an install) and an update are not held up.
# User b locks a's data folder (the place the command once locked) and a lock file of b's own
# where a's lock goes without a runtime folder.
as_user a mkdir -p "$data_a"
hold_lock b "$data_a"
touch "$data_a/tolvan-install.lock"
chown "$(user_of b):" "$data_a/tolvan-install.lock"
chmod 644 "$data_a/tolvan-install.lock"
planted=$(stat -c %i "$data_a/tolvan-install.lock")
hold_lock b "$data_a/tolvan-install.lock"
start_as_a 1.0 $((INSTALL_LOCK_TIMEOUT - 5))
grep -qx 'version=1.0' "$folder_a/.tolvan-install" || fail_test "the first start did not install version 1.0"
expect_own_lock_file "$data_a/tolvan-install.lock" "$planted"

# A runtime folder that is not a's (here b's, with b's lock file in it) is not used either.
run_b="${home[b]}/run"
chmod 755 "$run_b"
as_user b touch "$run_b/tolvan-install.lock"
hold_lock b "$run_b/tolvan-install.lock"
start_as_a 2.0 $((INSTALL_LOCK_TIMEOUT - 5)) XDG_RUNTIME_DIR="$run_b"
grep -qx 'version=2.0' "$folder_a/.tolvan-install" || fail_test "the update to 2.0 was not done"
[ "$(stat -c %U "$run_b/tolvan-install.lock")" = "$(user_of b)" ] || fail_test "user b's lock file was replaced in b's folder"

# With a runtime folder of a's own the lock lies there.
start_as_a 3.0 $((INSTALL_LOCK_TIMEOUT - 5)) XDG_RUNTIME_DIR="$run_a"
grep -qx 'version=3.0' "$folder_a/.tolvan-install" || fail_test "the update to 3.0 was not done"
expect_own_lock_file "$run_a/tolvan-install.lock"
[ ! -s "$work/notifications" ] || fail_test "a start without trouble notified: $(cat "$work/notifications")"

# --- A start of a's own that hangs with the lock: the next start waits for the timeout, then
# runs the installed Tolvan and says why it was not updated.
hold_lock a "$run_a/tolvan-install.lock"
stuck=${started[-1]}
start_as_a 4.0 $((INSTALL_LOCK_TIMEOUT + 30)) XDG_RUNTIME_DIR="$run_a"
[ "$took" -ge $((INSTALL_LOCK_TIMEOUT - 1)) ] || fail_test "the start did not wait for the lock (it took $took seconds)"
grep -qx 'version=3.0' "$folder_a/.tolvan-install" || fail_test "the start updated without the lock"
for told in "$work/stderr" "$work/notifications"; do
  for text in "Tolvan kon niet worden bijgewerkt naar versie 4.0" "werkt de map '$folder_a' al $INSTALL_LOCK_TIMEOUT seconden bij" \
    "De geïnstalleerde versie 3.0 start"; do
    grep -qF -- "$text" "$told" || fail_test "${told##*/} lacks '$text':"$'\n'"$(cat "$told")"
  done
done
kill $(pgrep -P "$stuck") "$stuck"
wait_for "the stuck lock to end" lock_is_free "$run_a/tolvan-install.lock"

# scripts/install takes the same lock: it waits until the start that holds it is done.
as_user a flock --no-fork "$run_a/tolvan-install.lock" sh -c "sleep 3; touch '${home[a]}/released'" &
started+=($!)
wait_for "the lock to be held" lock_is_held "$run_a/tolvan-install.lock"
as_user a XDG_RUNTIME_DIR="$run_a" "$root/scripts/install" --build-dir "$TOLVAN_BUILD" --no-autostart >"$work/install.log" 2>&1 \
  || fail_test "scripts/install as user a failed: $(cat "$work/install.log")"
expect_file "${home[a]}/released"
expect_own_lock_file "$run_a/tolvan-install.lock"

# --- A program folder of user b, readable by a: neither a's tolvan command nor a's
# scripts/install uses it or changes anything in it.
make_launcher package 1.0 "$work/tolvan-1.0"
as_user b timeout 120 "$work/tolvan-1.0" --version >/dev/null 2>"$work/stderr" || fail_test "user b's first start failed: $(cat "$work/stderr")"
folder_b="${home[b]}/.local/share/tolvan"
snapshot() { find "${home[b]}" -printf '%p %U %m %s %T@\n' | sort; (cd "${home[b]}" && find . -type f -exec md5sum {} + | sort); }
snapshot >"$work/b-before"
for version in 1.0 4.0; do
  : >"$work/notifications"
  make_launcher package "$version" "$work/tolvan-$version"
  output=$(as_user a XDG_DATA_HOME="${home[b]}/.local/share" timeout 120 "$work/tolvan-$version" --version 2>"$work/stderr") \
    && fail_test "user a's tolvan $version used user b's folder"
  [ -z "$output" ] || fail_test "user a's tolvan $version ran a Tolvan from user b's folder: $output"
  for told in "$work/stderr" "$work/notifications"; do
    grep -qF "de installatiemap '$folder_b' is van een andere gebruiker ($(user_of b))" "$told" \
      || fail_test "tolvan $version: ${told##*/} lacks the refusal:"$'\n'"$(cat "$told")"
  done
done
for force in "" --force; do
  output=$(as_user a XDG_RUNTIME_DIR="$run_a" "$root/scripts/install" --build-dir "$TOLVAN_BUILD" --prefix "$folder_b" $force 2>&1) \
    && fail_test "scripts/install $force as user a installed into user b's folder"
  expect_output "$output" "the installation folder '$folder_b' belongs to another user ($(user_of b)). Nothing was installed."
done
snapshot | diff "$work/b-before" - || fail_test "user b's folder was changed"
echo "ok"
