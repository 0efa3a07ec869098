# An update over an installation that the user has used: their own collection, their
# settings, a switched-off and a deleted starter picture, an add-on and Tolvan.bmp stay as
# they are; the running Tolvan goes on; the new version's starter picture is merged at the
# next start, once, and nothing the user changed comes back.
set -euo pipefail
source "$TOLVAN_TESTS/integration/install_helpers.sh"
use_new_home
start_xvfb

install_tolvan >/dev/null || fail_test "the first install failed"
launch_entry "$menu_entry"
stop_tolvan

# The user's own collection with one picture, a setting changed, starter picture 3 switched
# off (state 0) and starter picture 7 deleted with its file, an add-on installed.
printf '1;902;Vakantie;;\r\n' >>"$prefix/collecties.ini"
cp "$TOLVAN_STAGE/images/2512140010001.jpg" "$prefix/images/2612019020001.jpg"
sed -i -e 's/^\(2512140010003;.*;\)1;\r$/\10;\r/' -e '/^2512140020002;/d' "$prefix/images.ini"
printf '2612019020001;902;Strand;Gebruiker;;1;\r\n' >>"$prefix/images.ini"
rm "$prefix/images/2512140020002.jpg"
printf '[settings]\r\nwisseling=1\r\nfrequentie=7\r\nupdatever=0\r\nupdatewal=0\r\n' >"$prefix/config.ini"
mkdir -p "$prefix/Addon/Klok"
printf '[addon]\r\nnaam=Klok\r\n' >"$prefix/Addon/Klok/config.ini"

# The next version: one starter picture more and a changed language file.
build_dir="$work/next-build"
mkdir "$build_dir"
cp -r "$TOLVAN_STAGE" "$build_dir/stage"
echo "CMAKE_PROJECT_VERSION:STATIC=1.1.0" >"$build_dir/CMakeCache.txt"
new_row='2612150010006;001;Duinen;Tolvan;;1;'
cp "$TOLVAN_STAGE/images/2512140010002.jpg" "$build_dir/stage/images/2612150010006.jpg"
printf '%s\r\n' "$new_row" >>"$build_dir/stage/NEWimages.ini"
printf '[Nieuw]\r\nTekst=1\r\n' >>"$build_dir/stage/English.lng"

# Updated while the old version runs (its start-up has written what it writes, and the save
# that follows its first wallpaper has come within two seconds).
launch_entry "$menu_entry"
sleep 3
user_files=(collecties.ini images.ini config.ini Tolvan.bmp Addon/Klok/config.ini images/2612019020001.jpg)
mkdir "$work/before"
for file in "${user_files[@]}"; do cp "$prefix/$file" "$work/before/${file//\//_}"; done
output=$(install_tolvan) || fail_test "the update failed: $output"
expect_output "$output" "updated to version 1.1.0"
expect_output "$output" "Tolvan is still running (process $pid)"
test -e "/proc/$pid" && tolvan_window_shown || fail_test "the running Tolvan did not survive the update"
[ "$(readlink "/proc/$pid/exe")" = "$prefix/Tolvan (deleted)" ] || fail_test "the running program file was overwritten in place"
# Compared before the end, which saves everything once more.
for file in "${user_files[@]}"; do expect_same "$work/before/${file//\//_}" "$prefix/$file"; done
stop_tolvan

expect_same "$build_dir/stage/English.lng" "$prefix/English.lng"
expect_same "$build_dir/stage/images/2612150010006.jpg" "$prefix/images/2612150010006.jpg"
expect_no_file "$prefix/images/2512140020002.jpg"
# Only the new picture waits for the merge.
[ "$(tr -d '\r' <"$prefix/NEWimages.ini")" = "$new_row" ] || fail_test "NEWimages.ini: $(cat "$prefix/NEWimages.ini")"
expect_file "$prefix/firstrun.ini"

launch_entry "$menu_entry"
stop_tolvan
expect_line_count "$prefix/images.ini" "$new_row" 1
expect_line_count "$prefix/images.ini" '2612019020001;902;Strand;Gebruiker;;1;' 1
expect_line_count "$prefix/images.ini" '2512140010003;001;Noorderlicht;Tolvan;;0;' 1
[ "$(grep -c '^2512140010003;' "$prefix/images.ini")" -eq 1 ] || fail_test "the switched-off picture came back"
[ "$(grep -c '^2512140020002;' "$prefix/images.ini")" -eq 0 ] || fail_test "the deleted picture came back"
expect_line_count "$prefix/collecties.ini" '1;902;Vakantie;;' 1
[ "$(grep -c ';001;Natuur;' "$prefix/collecties.ini")" -eq 1 ] || fail_test "a collection was added twice"
grep -q '^frequentie=7' "$prefix/config.ini" || fail_test "the changed setting was lost: $(cat "$prefix/config.ini")"
expect_no_file "$prefix/NEWimages.ini"
echo "ok"
