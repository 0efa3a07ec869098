# Installing where it cannot or should not: a prefix nobody (root included) can write to, a
# folder that holds something else, and a folder an interrupted install left behind.
set -euo pipefail
source "$TOLVAN_TESTS/integration/install_helpers.sh"
use_new_home

nothing_installed() {
  local target=$1
  for folder in "$HOME/.local/share/applications" "$HOME/.local/share/icons" "$HOME/.config/autostart"; do
    expect_no_file "$folder"
  done
  [ -z "$(find "$work" -name '.tolvan-install*' 2>/dev/null)" ] || fail_test "$target: an install was begun"
}

# Prefixes that even root cannot write to: below a regular file (not a directory), below
# /proc (no new entries there), an immutable folder (where the file system supports it) and,
# for other users, a folder without write permission.
: >"$work/bestand"
unwritable=("$work/bestand/tolvan" "/proc/tolvan-test/tolvan")
mkdir "$work/vast"
if chattr +i "$work/vast" 2>/dev/null; then
  unwritable+=("$work/vast")
  trap 'chattr -i "$work/vast"; finish' EXIT
else
  echo "note: chattr +i does not work on this file system; the immutable folder is left out"
fi
if [ "$(id -u)" -ne 0 ]; then
  mkdir -m 555 "$work/alleen-lezen"
  unwritable+=("$work/alleen-lezen/tolvan")
fi
for target in "${unwritable[@]}"; do
  output=$(install_tolvan --prefix "$target" 2>&1) && fail_test "$target: the install succeeded"
  expect_output "$output" "the installation folder '$target' cannot be written"
  expect_output "$output" "Nothing was installed"
  [ "$target" = "$work/vast" ] || expect_no_file "$target"
  nothing_installed "$target"
done

output=$(install_tolvan --prefix "$work/bestand" 2>&1) && fail_test "a file as the prefix was accepted"
expect_output "$output" "is no folder"

# A folder of something else: refused, untouched; with --force Tolvan moves in beside it.
foreign="$work/anders"
mkdir "$foreign"
echo "boodschappen" >"$foreign/lijstje.txt"
output=$(install_tolvan --prefix "$foreign" 2>&1) && fail_test "the foreign folder was accepted"
expect_output "$output" "is no Tolvan installation"
[ "$(ls -A "$foreign")" = lijstje.txt ] || fail_test "the refused install left files in $foreign"
nothing_installed "$foreign"
install_tolvan --prefix "$foreign" --force >/dev/null || fail_test "install --force failed"
expect_file "$foreign/Tolvan"
[ "$(cat "$foreign/lijstje.txt")" = boodschappen ] || fail_test "--force changed the folder's own file"
uninstall_tolvan --prefix "$foreign" --purge >/dev/null || fail_test "purging the forced install failed"
[ "$(ls -A "$foreign")" = lijstje.txt ] || fail_test "purge touched what is not Tolvan's: $(ls -A "$foreign")"

# An install broken off while moving files in: its staging folder is still there, some program
# files and the marker are missing. The next install recognises the folder and completes it.
install_tolvan >/dev/null || fail_test "install failed"
mkdir "$prefix/.tolvan-install.partial-Ab12Cd"
head -c 1000 "$TOLVAN_STAGE/Tolvan" >"$prefix/.tolvan-install.partial-Ab12Cd/Tolvan"
rm "$prefix/Tolvan" "$prefix/English.lng" "$prefix/graph/monitor2-3.bmp" "$prefix/.tolvan-install"
install_tolvan >/dev/null || fail_test "the repairing install failed"
for file in Tolvan English.lng graph/monitor2-3.bmp; do expect_same "$TOLVAN_STAGE/$file" "$prefix/$file"; done
expect_file "$prefix/.tolvan-install"
expect_no_file "$prefix/.tolvan-install.partial-Ab12Cd"
echo "ok"
