# The Debian package from installing to purging, run by deb_test.sh as root inside a throwaway
# Debian root (never on the test machine): apt installs the package ($DEB); two users made for
# the test start `tolvan` on X servers of their own and each gets an own program folder with a
# first wallpaper, one of them keeping the folder that scripts/install made; the newer package
# ($NEXT_DEB, version $NEXT_VERSION, one starter picture more) installed over it keeps their
# data and brings the new picture; apt purge leaves nothing of the package and the homes as
# they were. Besides install_helpers.sh's variables it reads DEB, NEXT_DEB and NEXT_VERSION.
set -euo pipefail
source "$TOLVAN_TESTS/integration/install_helpers.sh"

# As a user installs it: with the recommended packages (the root holds them already).
apt_get() {
  DEBIAN_FRONTEND=noninteractive apt-get -y -q "$@" >>"$work/apt.log" 2>&1 \
    || fail_test "apt-get $*: $(tail -n 20 "$work/apt.log")"
}

users=()
finish_scenario() {
  local status=$? log
  if [ $status -ne 0 ]; then
    for log in "$work"/*.log; do [ -s "$log" ] && { echo "--- ${log##*/}"; tail -n 20 "$log"; } >&2; done
  fi
  finish
}
trap finish_scenario EXIT
chmod 755 "$work"

apt_get install "$DEB"
for file in /usr/bin/tolvan /usr/lib/tolvan/Tolvan /usr/lib/tolvan/importer /usr/share/tolvan/NEWimages.ini \
  /usr/share/tolvan/English.lng /usr/share/tolvan/graph/download.png /usr/share/applications/tolvan.desktop \
  /etc/xdg/autostart/tolvan.desktop /usr/share/icons/hicolor/256x256/apps/tolvan.png \
  /usr/share/metainfo/nl.vorne_software.tolvan.metainfo.xml /usr/share/mime/packages/tolvan.xml; do
  expect_file "$file"
done
[ "$(command -v tolvan)" = /usr/bin/tolvan ] || fail_test "tolvan is not on the PATH"
# shared-mime-info's trigger made *.tvp known system-wide.
grep -q ':application/x-tolvan-package:\*\.tvp$' /usr/share/mime/globs2 || fail_test "*.tvp is not a known type"
grep -qx 'Exec=tolvan --change' /usr/share/applications/tolvan.desktop || fail_test "the menu entry lacks its actions"
# Every library the programs need is there: the package's Depends are complete.
for program in /usr/lib/tolvan/Tolvan /usr/lib/tolvan/importer; do
  ! ldd "$program" | grep -q 'not found' || fail_test "$program lacks libraries: $(ldd "$program" | grep 'not found')"
done

# --- Two users, each with an X server of their own.
homes="$work/homes"
mkdir -m 755 "$homes"
declare -A home display
make_user() {
  local user="tvdeb$1$$"
  useradd --home-dir "$homes/$1" --create-home --user-group --shell /bin/bash "$user" || fail_test "useradd $user"
  users+=("$user")
  home[$1]="$homes/$1"
  mkdir -m 700 "$homes/$1/run"
  chown "$user:" "$homes/$1/run"
  local display_file="$homes/$1/run/display"
  runuser -u "$user" -- Xvfb -displayfd 3 -screen 0 800x600x24 -nolisten tcp -noreset 3>"$display_file" 2>/dev/null &
  started+=($!)
  wait_for "the X server of $user" test -s "$display_file"
  display[$1]=":$(cat "$display_file")"
}
user_of() { echo "tvdeb$1$$"; }
# as_user NAME COMMAND...: in that user's session, without anything of ours and without a
# network (a first start may check the maker's site online); the X server is reached through
# its socket file.
as_user() {
  local name=$1
  shift
  unshare --net -- runuser -u "$(user_of "$name")" -- env -i HOME="${home[$name]}" PATH=/usr/bin:/bin USER="$(user_of "$name")" \
    DISPLAY="${display[$name]}" XDG_RUNTIME_DIR="${home[$name]}/run" QT_QPA_PLATFORM=xcb LANG=C.UTF-8 "$@"
}
folder_of() { echo "${home[$1]}/.local/share/tolvan"; }

# Starts tolvan as the user and waits until its start-up has merged the starter tables and a
# wallpaper lies in the folder; sets `pid`.
start_tolvan() {
  local name=$1 folder
  folder=$(folder_of "$name")
  as_user "$name" tolvan >>"$work/tolvan-$name.log" 2>&1 &
  started+=($!)
  wait_for "the Tolvan of $(user_of "$name")" program_runs "$folder/Tolvan"
  pid=$(pids_of "$folder/Tolvan")
  started+=("$pid")
  wait_for "the first-run merge of $(user_of "$name")" test ! -e "$folder/firstrun.ini"
  wait_for "the wallpaper of $(user_of "$name")" test -s "$folder/Tolvan.bmp"
  [ "$(stat -c %U "/proc/$pid")" = "$(user_of "$name")" ] || fail_test "Tolvan $pid does not run as $(user_of "$name")"
  [ "$(head -c 2 "$folder/Tolvan.bmp")" = BM ] || fail_test "$folder/Tolvan.bmp is no bitmap"
}

stop_tolvan_of() {
  local pid
  pid=$(pids_of "$(folder_of "$1")/Tolvan")
  [ -n "$pid" ] || return 0
  kill "$pid"
  wait_for "Tolvan $pid to end" test ! -e "/proc/$pid"
}

make_user a
make_user b
# User b installed Tolvan from the sources before the package came.
as_user b "$root/scripts/install" --build-dir "$TOLVAN_BUILD" --no-autostart >"$work/install-b.log" 2>&1 \
  || fail_test "scripts/install as user b: $(cat "$work/install-b.log")"
cp "$(folder_of b)/.tolvan-install" "$work/b-marker"

start_tolvan a
pid_a=$pid
start_tolvan b
pid_b=$pid
[ "$pid_a" != "$pid_b" ] || fail_test "both users run one Tolvan"
folder_a=$(folder_of a) folder_b=$(folder_of b)
expect_same /usr/lib/tolvan/Tolvan "$folder_a/Tolvan"
expect_same /usr/share/tolvan/NEWimages.ini "$folder_a/images.ini"
expect_no_file "$folder_a/firstrun.ini"
[ "$(stat -c %U "$folder_a/images.ini")" = "$(user_of a)" ] || fail_test "user a does not own their tables"
grep -qx "version=$TOLVAN_VERSION" "$folder_a/.tolvan-install" || fail_test "the marker of user a names no version"
# The folder that scripts/install made is kept as it was: same version, its own program.
expect_same "$work/b-marker" "$folder_b/.tolvan-install"
expect_same "$TOLVAN_STAGE/Tolvan" "$folder_b/Tolvan"
expect_same "$TOLVAN_STAGE/NEWimages.ini" "$folder_b/images.ini"

# User a makes the folder their own: a collection with a picture, a setting, an add-on.
stop_tolvan_of a
printf '1;902;Vakantie;;\r\n' >>"$folder_a/collecties.ini"
cp "$TOLVAN_STAGE/images/2512140010001.jpg" "$folder_a/images/2612019020001.jpg"
printf '2612019020001;902;Strand;Gebruiker;;1;\r\n' >>"$folder_a/images.ini"
printf '[settings]\r\nwisseling=1\r\nfrequentie=7\r\nupdatever=0\r\nupdatewal=0\r\n' >"$folder_a/config.ini"
mkdir -p "$folder_a/Addon/Klok"
printf '[addon]\r\nnaam=Klok\r\n' >"$folder_a/Addon/Klok/config.ini"
chown -R "$(user_of a):" "$folder_a"
# (Tolvan itself rewrites its tables and settings at a start; those are checked by their lines.)
user_files=(Addon/Klok/config.ini images/2612019020001.jpg)
mkdir "$work/before"
for file in "${user_files[@]}"; do cp "$folder_a/$file" "$work/before/${file//\//_}"; done

# --- The newer package over it.
new_row='2612150010006;001;Duinen;Tolvan;;1;'
apt_get install "$NEXT_DEB"
[ "$(dpkg-query -W -f='${Version}' tolvan)" = "$NEXT_VERSION" ] || fail_test "the newer package is not installed"
expect_file "/usr/share/tolvan/images/2612150010006.jpg"
# The package leaves a running Tolvan alone.
[ -e "/proc/$pid_b" ] || fail_test "the update ended the Tolvan of user b"

start_tolvan a
for file in "${user_files[@]}"; do expect_same "$work/before/${file//\//_}" "$folder_a/$file"; done
expect_same /usr/share/tolvan/images/2612150010006.jpg "$folder_a/images/2612150010006.jpg"
expect_line_count "$folder_a/images.ini" "$new_row" 1
expect_line_count "$folder_a/images.ini" '2612019020001;902;Strand;Gebruiker;;1;' 1
expect_line_count "$folder_a/collecties.ini" '1;902;Vakantie;;' 1
grep -q '^frequentie=7' "$folder_a/config.ini" || fail_test "the changed setting was lost: $(cat "$folder_a/config.ini")"
grep -qx "version=$NEXT_VERSION" "$folder_a/.tolvan-install" || fail_test "user a's program was not brought up to date"
expect_no_file "$folder_a/firstrun.ini"
# User b's older folder is brought up to date at their next start too.
stop_tolvan_of b
start_tolvan b
expect_line_count "$folder_b/images.ini" "$new_row" 1
expect_same /usr/lib/tolvan/Tolvan "$folder_b/Tolvan"
stop_tolvan_of a
stop_tolvan_of b

# --- Purge: nothing of the package stays, the homes stay as they are.
dpkg-query -L tolvan | while IFS= read -r path; do [ -d "$path" ] || echo "$path"; done >"$work/package-files"
[ -s "$work/package-files" ] || fail_test "dpkg lists no files of the package"
snapshot_homes() { find "$homes" -printf '%p %U %m %s %T@\n' | sort; }
snapshot_homes >"$work/homes-before"
(cd "$homes" && find . -type f -exec md5sum {} + | sort) >"$work/sums-before"
apt_get purge tolvan
! dpkg-query -W -f='${Status}' tolvan 2>/dev/null | grep -q installed || fail_test "tolvan is still installed"
while IFS= read -r file; do expect_no_file "$file"; done <"$work/package-files"
for folder in /usr/lib/tolvan /usr/share/tolvan /usr/share/doc/tolvan; do expect_no_file "$folder"; done
! grep -q 'x-tolvan-package' /usr/share/mime/globs2 || fail_test "*.tvp is still a known type after the purge"
snapshot_homes | diff "$work/homes-before" - || fail_test "the purge changed the homes"
(cd "$homes" && find . -type f -exec md5sum {} + | sort) | diff "$work/sums-before" - || fail_test "the purge changed files in the homes"
echo "ok"
