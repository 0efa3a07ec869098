# A release is one command: scripts/release, in a copy of the files it and CMake read, writes a
# changelog entry that dpkg reads and CMake takes the version and date from, refuses versions
# that are malformed or not higher and then leaves the changelog as it was; and this build's
# program, `tolvan` command, metainfo and man page all carry the version and date of the top
# entry of the sources' changelog.
set -euo pipefail
source "$TOLVAN_TESTS/integration/install_helpers.sh"

tree="$work/tree"
for file in scripts/release scripts/lib/installation.sh scripts/lib/messages.sh debian/changelog debian/control cmake/ReleaseVersion.cmake; do
  install -D -- "$root/$file" "$tree/$file"
done
changelog="$tree/debian/changelog"
# What CMake reads from a changelog: "VERSION DATE".
release_of() {
  printf 'include(%s)\nmessage("${TOLVAN_RELEASE_VERSION} ${TOLVAN_RELEASE_DATE}")\n' "$tree/cmake/ReleaseVersion.cmake" >"$work/read.cmake"
  cmake -P "$work/read.cmake" 2>&1
}
previous=$(cat "$changelog")
previous_version=$(dpkg-parsechangelog -l "$changelog" -S Version)

# --- A new release.
long_change="A change described at such length that its bullet has to be wrapped over more than one line of the changelog."
"$tree/scripts/release" 99.1.0 "Short change." "$long_change" >"$work/release.log" 2>&1 \
  || fail_test "scripts/release 99.1.0 failed: $(cat "$work/release.log")"
today=$(date -u +%F)
[ "$(dpkg-parsechangelog -l "$changelog" -S Version)" = 99.1.0 ] || fail_test "dpkg reads no 99.1.0: $(head -n 8 "$changelog")"
[ "$(date -u -d "$(dpkg-parsechangelog -l "$changelog" -S Date)" +%F)" = "$today" ] || fail_test "the entry is not dated today"
changes=$(dpkg-parsechangelog -l "$changelog" -S Changes)
grep -q '^  \* Short change\.$' <<<"$changes" || fail_test "the first change is not a bullet: $changes"
[ "$(tr -s ' \n' ' ' <<<"$changes" | grep -o 'A change described.*changelog\.')" = "$long_change" ] \
  || fail_test "the long change did not stay whole: $changes"
awk 'length > 80 { exit 1 }' "$changelog" || fail_test "the entry has lines over 80 columns"
grep -q "^ -- $(sed -n 's/^Maintainer: //p' "$tree/debian/control")  " "$changelog" || fail_test "the entry is not signed by the maintainer"
[ "$(tail -n +"$(($(grep -n '^tolvan (' "$changelog" | sed -n '2s/:.*//p')))" "$changelog")" = "$previous" ] \
  || fail_test "the earlier entries did not stay as they were"
[ "$(dpkg-parsechangelog -l "$changelog" --offset 1 --count 1 -S Version)" = "$previous_version" ] \
  || fail_test "the previous release is not the second entry"
[ "$(release_of)" = "99.1.0 $today" ] || fail_test "CMake reads '$(release_of)', not '99.1.0 $today'"

# --- Refusals leave the changelog alone.
released=$(cat "$changelog")
for refused in 99.1.0 99.0.9 1.2 1.2.3-1 ""; do
  if "$tree/scripts/release" "$refused" >"$work/refused.log" 2>&1; then
    fail_test "scripts/release '$refused' was accepted"
  fi
  [ "$(cat "$changelog")" = "$released" ] || fail_test "the refused '$refused' changed the changelog"
done

# --- A changelog CMake cannot read stops the configure with the reason.
echo "garbage" >"$changelog"
! release_of >"$work/garbage.log" || fail_test "CMake took a version from a changelog without one"
grep -q 'scripts/release' "$work/garbage.log" || fail_test "CMake's refusal does not say how to mend it: $(cat "$work/garbage.log")"

# --- This build: everything from the sources' top entry.
version=$(dpkg-parsechangelog -l "$root/debian/changelog" -S Version)
date=$(date -u -d "$(dpkg-parsechangelog -l "$root/debian/changelog" -S Date)" +%F)
[ "$TOLVAN_VERSION" = "$version" ] || fail_test "the build's version $TOLVAN_VERSION is not the changelog's $version"
generated="$TOLVAN_BUILD/install"
grep -q "<release version=\"$version\" date=\"$date\"/>" "$generated/nl.vorne_software.tolvan.metainfo.xml" \
  || fail_test "the metainfo's release is not $version of $date: $(grep '<release' "$generated/nl.vorne_software.tolvan.metainfo.xml")"
[ "$(head -n 1 "$generated/tolvan.1")" = ".TH TOLVAN 1 \"$date\" \"Tolvan $version\" \"User Commands\"" ] \
  || fail_test "the man page's heading is $(head -n 1 "$generated/tolvan.1")"
grep -qx "readonly PACKAGED_VERSION=$version" "$generated/tolvan" || fail_test "the tolvan command brings users up to another version"
"$TOLVAN_STAGE/Tolvan" --version >"$work/version.txt" 2>&1 || fail_test "Tolvan --version failed: $(cat "$work/version.txt")"
grep -qF "$version" "$work/version.txt" || fail_test "Tolvan --version says $(cat "$work/version.txt"), not $version"
echo "ok"
