# Fifty updates in a row between two versions that ship 400 program files each, ten of which
# differ: after every update the folder holds exactly the files the installed version ships,
# with that version's contents, and the program that starts is that version's. The first
# install is scripts/install's, the updates the Debian package's tolvan command's, which share
# the code that replaces the files. (As root the folder is a tmpfs of the test's own, so that
# the flushes to disk cost nothing.)
set -euo pipefail
source "$TOLVAN_TESTS/integration/launcher_helpers.sh"
if [ "$(id -u)" -eq 0 ]; then run_in_private_mounts; fi
source "$TOLVAN_TESTS/integration/install_helpers.sh"
use_new_home
if [ "$(id -u)" -eq 0 ]; then mount_tmpfs "$HOME/.local/share" 64m; fi

# A build's stage as scripts/install reads it: two small stand-in programs that say which
# version they are, a language file, 397 pictures of the interface (400 program files), the
# starter tables with one picture, and the version. Version a ships graph/piece-001 .. -397,
# version b graph/piece-011 .. -407.
make_build() {
  local name=$1 first=$2 stage="$work/build-$1/stage" i number
  mkdir -p "$stage/graph" "$stage/images"
  printf '#!/bin/sh\necho "Tolvan %s"\n' "$name" >"$stage/Tolvan"
  cp "$stage/Tolvan" "$stage/importer"
  chmod 755 "$stage/Tolvan" "$stage/importer"
  printf '[Taal]\r\nVersie=%s\r\n' "$name" >"$stage/Nederlands.lng"
  for ((i = first; i < first + 397; i++)); do
    printf -v number %03d "$i"
    printf 'piece %s of version %s\n' "$number" "$name" >"$stage/graph/piece-$number.png"
  done
  printf '1;001;Natuur;;\r\n' >"$stage/NEWcollecties.ini"
  printf '2512140010001;001;Bergen;Tolvan;;1;\r\n' >"$stage/NEWimages.ini"
  printf 'picture' >"$stage/images/2512140010001.jpg"
  : >"$stage/firstrun.ini"
  echo "CMAKE_PROJECT_VERSION:STATIC=1.0" >"$work/build-$name/CMakeCache.txt"
  make_package_tree "$name" "$stage"
}
make_build a 1
make_build b 11
[ "$(find "$work/build-a/stage" -type f ! -path '*/images/*' ! -name '*.ini' | wc -l)" -eq 400 ] \
  || fail_test "version a does not ship 400 program files"

# The installed version's program files are those of its stage, no more and no fewer.
expect_version() {
  local name=$1 run=$2 stage="$work/build-$1/stage" file
  for file in Tolvan importer Nederlands.lng; do
    cmp -s "$stage/$file" "$prefix/$file" || fail_test "update $run: $file is not version $name's"
  done
  diff -r "$stage/graph" "$prefix/graph" >"$work/graph.diff" \
    || fail_test "update $run to version $name: the program folder differs from the stage:"$'\n'"$(head -n 20 "$work/graph.diff")"
  [ "$(grep -c '^file=' "$prefix/.tolvan-install")" -eq 400 ] || fail_test "update $run: the marker does not list 400 files"
}

build_dir="$work/build-a" install_tolvan --no-autostart >/dev/null 2>"$work/install.log" \
  || fail_test "the first install failed: $(cat "$work/install.log")"
expect_version a 0
for ((run = 1; run <= 50; run++)); do
  name=b
  ((run % 2)) || name=a
  make_launcher "$name" "1.$run" "$work/tolvan"
  output=$("$launcher" --version 2>"$work/launcher.log") || fail_test "update $run failed: $(cat "$work/launcher.log")"
  [ "$output" = "Tolvan $name" ] || fail_test "update $run started '$output' instead of version $name"
  [ ! -s "$work/launcher.log" ] || fail_test "update $run said: $(cat "$work/launcher.log")"
  grep -qx "version=1.$run" "$prefix/.tolvan-install" || fail_test "update $run did not write its marker"
  expect_version "$name" "$run"
done
expect_file "$prefix/images/2512140010001.jpg"
[ -z "$(find "$prefix" -name '.tolvan-install.partial-*')" ] || fail_test "a staging folder was left"

# One more update, watched: every file it ships, its tables and the folders that hold them
# are flushed to disk before the marker is renamed into place, so that after a power cut the
# marker never vouches for files that did not reach the disk.
make_launcher b 1.51 "$work/tolvan"
strace -f -y -qq -e signal=none -e trace=fsync,fdatasync,syncfs,rename,renameat,renameat2 -o "$work/trace" \
  "$launcher" --version >/dev/null 2>"$work/launcher.log" || fail_test "the watched update failed: $(cat "$work/launcher.log")"
awk '/ fsync\(/ && / = 0$/ && match($0, /<[^>]*>/) { print substr($0, RSTART + 1, RLENGTH - 2) }
  / renameat?2?\(/ && / = 0$/ && index($0, "/.tolvan-install\",") { print "(marker)"; exit }' "$work/trace" >"$work/synced"
grep -qx '(marker)' "$work/synced" || fail_test "the watched update renamed no marker into place"
{
  sed -n "s|^file=|$prefix/|p" "$prefix/.tolvan-install"
  printf '%s\n' "$prefix" "$prefix/graph" "$prefix/NEWcollecties.ini" "$prefix/NEWimages.ini" "$prefix/firstrun.ini"
} | sort >"$work/to-sync"
sort -u "$work/synced" | comm -23 "$work/to-sync" - >"$work/unsynced"
[ ! -s "$work/unsynced" ] || fail_test "not flushed before the marker: $(head -n 5 "$work/unsynced")"
echo "ok"
