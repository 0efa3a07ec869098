# Uninstalling: refused while Tolvan runs; then the program, its entries, the icon and the
# package association its first start wrote go, the user's data stays and is named, and
# another installation's menu entry is left alone. A new install picks the kept data up;
# --purge removes it too.
set -euo pipefail
source "$TOLVAN_TESTS/integration/install_helpers.sh"
use_new_home
start_xvfb

install_tolvan >/dev/null || fail_test "install failed"
launch_entry "$autostart_entry"
expect_file "$importer_entry"
printf 'pakket' >"$work/x.tvp"
is_package() { gio info -a standard::content-type "$work/x.tvp" | grep -q 'application/x-tolvan-package'; }
is_package || fail_test "the first start did not make *.tvp a Tolvan package"
output=$(uninstall_tolvan 2>&1) && fail_test "uninstall went ahead while Tolvan ran"
expect_output "$output" "Tolvan is still running (process $pid)"
expect_file "$prefix/Tolvan"
expect_file "$menu_entry"
stop_tolvan

# A second installation elsewhere now owns the menu entry.
other="$work/andere installatie"
install_tolvan --prefix "$other" --no-autostart >/dev/null || fail_test "the second install failed"
grep -qF "$other/Tolvan" "$menu_entry" || fail_test "the menu entry does not start the second installation"

output=$(uninstall_tolvan) || fail_test "uninstall failed: $output"
for file in Tolvan importer English.lng graph firstrun.ini NEWimages.ini; do
  expect_no_file "$prefix/$file"
done
expect_no_file "$autostart_entry"
expect_no_file "$importer_entry"
expect_no_file "$HOME/.local/share/mime/packages/tolvan-package.xml"
! grep -q 'x-tolvan-package' "$HOME/.config/mimeapps.list" || fail_test "the package default stayed"
! is_package || fail_test "*.tvp is still a Tolvan package"
grep -qF "$other/Tolvan" "$menu_entry" || fail_test "the other installation's menu entry went"
expect_file "$HOME/.local/share/icons/hicolor/256x256/apps/tolvan.png"
expect_output "$output" "Kept in $prefix:"
for file in collecties.ini images.ini config.ini Tolvan.bmp images/2512140010001.jpg; do
  expect_file "$prefix/$file"
  expect_output "$output" "  ${file%%/*}"
done

# A new install into the kept data is an install, not a refusal; the tables stay.
cp "$prefix/images.ini" "$work/images.ini"
install_tolvan >/dev/null || fail_test "install over the kept data failed"
expect_same "$work/images.ini" "$prefix/images.ini"
[ -z "$(tr -d '\r' <"$prefix/NEWimages.ini")" ] || fail_test "the starter pictures would be added again"

output=$(uninstall_tolvan --purge) || fail_test "uninstall --purge failed: $output"
expect_no_file "$prefix"
expect_no_file "$autostart_entry"
expect_file "$other/Tolvan"

output=$(uninstall_tolvan --prefix "$other") || fail_test "uninstalling the second installation failed"
expect_no_file "$menu_entry"
expect_no_file "$HOME/.local/share/icons/hicolor/256x256/apps/tolvan.png"
# Never started: nothing of the user's to keep but the starter pictures.
expect_output "$output" "Kept in $other:"
output=$(uninstall_tolvan --prefix "$other" --purge 2>&1) || fail_test "purging the kept starter pictures failed: $output"
expect_no_file "$other"
output=$(uninstall_tolvan 2>&1) && fail_test "uninstall without an installation succeeded"
expect_output "$output" "holds no Tolvan installation"
echo "ok"
