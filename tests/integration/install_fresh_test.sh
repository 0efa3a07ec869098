# A fresh per-user install: the program folder, valid menu and autostart entries, the icon,
# and the autostart entry's Exec starting the installed program on a real X server, whose
# first start merges the starter tables and writes the package association.
set -euo pipefail
source "$TOLVAN_TESTS/integration/install_helpers.sh"
use_new_home
start_xvfb

output=$(install_tolvan) || fail_test "install failed: $output"
expect_output "$output" "installed in $prefix"

for file in Tolvan importer Nederlands.lng English.lng graph/monitor1-2.bmp graph/download.png \
  NEWcollecties.ini NEWimages.ini; do
  expect_same "$TOLVAN_STAGE/$file" "$prefix/$file"
done
for file in "$TOLVAN_STAGE"/images/*; do expect_same "$file" "$prefix/images/${file##*/}"; done
[ -x "$prefix/Tolvan" ] && [ -x "$prefix/importer" ] || fail_test "the programs are not executable"
for file in firstrun.ini .tolvan-install import Addon; do expect_file "$prefix/$file"; done
expect_no_file "$prefix/collecties.ini"
[ -z "$(find "$prefix" -name '.tolvan-install.partial-*')" ] || fail_test "a staging folder was left"

desktop-file-validate "$menu_entry" "$autostart_entry" || fail_test "the entries do not validate"
expect_same "$root/assets/icons/tolvan.png" "$HOME/.local/share/icons/hicolor/256x256/apps/tolvan.png"
expect_same "$root/assets/ui/tray-64.png" "$HOME/.local/share/icons/hicolor/64x64/apps/tolvan.png"
grep -qx 'Icon=tolvan' "$menu_entry" || fail_test "the menu entry names no icon"

launch_entry "$autostart_entry"
expect_file "$prefix/collecties.ini"
expect_same "$TOLVAN_STAGE/NEWimages.ini" "$prefix/images.ini"
# The first start writes the association with the installed importer (its desktop
# tools may still be running when the window shows).
names_installed_importer() { grep -qF "$prefix/importer" "$importer_entry" 2>/dev/null; }
wait_for "the association with the installed importer" names_installed_importer
# (gio, not xdg-mime: xdg-mime loses a HOME with spaces)
importer_is_default() {
  gio mime application/x-tolvan-package 2>/dev/null | grep -q "^Default application.*: tolvan-importer.desktop"
}
wait_for "the importer to become the default for packages" importer_is_default
stop_tolvan

# Without a start at login the entry goes; the menu entry stays.
install_tolvan --no-autostart >/dev/null || fail_test "install --no-autostart failed"
expect_no_file "$autostart_entry"
expect_file "$menu_entry"
launch_entry "$menu_entry"
stop_tolvan
echo "ok"
