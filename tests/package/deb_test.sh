# The Debian package, built as a release builds it and tried without touching this machine:
# scripts/package runs dpkg-buildpackage on a clean copy of the sources and checks the result
# (lintian without errors or warnings, blhc on the build log, the package's files against
# `cmake --install`); here the package's fields and files, its hardening and the absence of any
# lintian override are checked; then deb_scenario.sh installs it, starts it as two users,
# updates and purges it inside a throwaway Debian root (throwaway_root.sh). Where no such root
# can be made (not root, no mmdebstrap, no Debian mirror) that part is skipped with the reason;
# the reason, or the root used, is written to <build>/package/throwaway-root.txt for
# scripts/test to show.
set -euo pipefail
source "$TOLVAN_TESTS/integration/install_helpers.sh"
source "$TOLVAN_TESTS/package/throwaway_root.sh"

report="$TOLVAN_BUILD/package/throwaway-root.txt"
mkdir -p -- "${report%/*}"
rm -f -- "$report"
finish_package_test() {
  # The root's mounts end with its namespaces; never follow one out of the work folder.
  for pid in "${started[@]}"; do kill "$pid" 2>/dev/null || true; done
  rm -rf --one-file-system -- "$work"
}
trap finish_package_test EXIT

# --- The package.
output=$("$root/scripts/package" --output "$work/v1" 2>&1) || fail_test "scripts/package failed: $output"
arch=$(dpkg-architecture -qDEB_HOST_ARCH)
deb="$work/v1/tolvan_${TOLVAN_VERSION}_$arch.deb"
[ "$(tail -n 1 <<<"$output")" = "$deb" ] || fail_test "scripts/package did not make $deb: $output"
[ -s "$work/v1/tolvan_${TOLVAN_VERSION}_$arch.build" ] || fail_test "scripts/package kept no build log"
field() { dpkg-deb -f "$deb" "$1"; }
[ "$(field Version)" = "$TOLVAN_VERSION" ] || fail_test "the package version is not $TOLVAN_VERSION"
[ "$(field Architecture)" = "$arch" ] || fail_test "the package is for $(field Architecture), not $arch"
for library in libqt6widgets6 libqt6network6 libqt6dbus6 libglib2.0-0 libjpeg62-turbo libpng16-16 libxcb-shm0; do
  grep -q "\b$library\b" <<<"$(field Depends)" || fail_test "Depends lacks $library: $(field Depends)"
done
[ "$(field Recommends)" = "dconf-gsettings-backend, xfconf, swaybg, xdg-utils, dbus-bin, shared-mime-info" ] \
  || fail_test "Recommends changed: $(field Recommends)"

# The files: the programs, their data, the command, the desktop's entries and the documents.
expected=(
  /usr/bin/tolvan /usr/lib/tolvan/{Tolvan,importer}
  /usr/share/tolvan/{English,Español,Nederlands}.lng /usr/share/tolvan/NEW{collecties,images}.ini
  /usr/share/tolvan/graph/{download.png,Dog32.png} /usr/share/tolvan/graph/monitor{1,2,3}-{2,3,4}.bmp
  /usr/share/tolvan/images/251214001000{1,2,3,4,5}.jpg /usr/share/tolvan/images/251214002000{1,2}.jpg
  /usr/share/tolvan/images/2512149010001.png /usr/share/tolvan/images/2512149010002.bmp
  /usr/share/tolvan/lib/{installation,messages,program_folder}.sh
  /usr/share/applications/tolvan.desktop /etc/xdg/autostart/tolvan.desktop
  /usr/share/icons/hicolor/{22x22,32x32,64x64,256x256}/apps/tolvan.png
  /usr/share/mime/packages/tolvan.xml /usr/share/metainfo/nl.vorne_software.tolvan.metainfo.xml
  /usr/share/man/man1/tolvan.1.gz /usr/share/doc/tolvan/{changelog.gz,copyright}
)
printf '%s\n' "${expected[@]}" | sort >"$work/expected-files"
dpkg-deb --fsys-tarfile "$deb" | tar --list | sed -n 's|^\./|/|; \|/$|d; p' | sort >"$work/package-files"
diff -u "$work/expected-files" "$work/package-files" || fail_test "the package's files (+) are not the expected ones (-)"
[ "$(dpkg-deb --info "$deb" conffiles)" = /etc/xdg/autostart/tolvan.desktop ] || fail_test "the start at login is no conffile"

# Hardened, with nothing overridden: full RELRO, and the fortified functions of the C library.
! compgen -G "$root/debian/*lintian-overrides*" >/dev/null || fail_test "debian/ overrides lintian's findings"
mkdir "$work/unpacked"
dpkg-deb --extract "$deb" "$work/unpacked"
for program in Tolvan importer; do
  elf="$work/unpacked/usr/lib/tolvan/$program"
  # (whole outputs first: grep -q ending a pipe early would fail it under pipefail)
  dynamic=$(readelf --dynamic "$elf") headers=$(readelf --program-headers "$elf") symbols=$(readelf --dyn-syms --wide "$elf")
  grep -q 'FLAGS.*BIND_NOW' <<<"$dynamic" || fail_test "$program is not linked with -z now"
  grep -q GNU_RELRO <<<"$headers" || fail_test "$program has no RELRO segment"
  grep -q '__[a-z]*_chk@' <<<"$symbols" || fail_test "$program calls no fortified function"
done
! grep -q -- '-O1 -g1\|_FORTIFY_SOURCE=0' "$work/v1/tolvan_${TOLVAN_VERSION}_$arch.build" \
  || fail_test "the package's build used the test programs' or weaker flags"

# --- A newer package: the same, one version higher with one starter picture more.
next_version="$TOLVAN_VERSION.1"
next="$work/next"
dpkg-deb --raw-extract "$deb" "$next"
cp "$next/usr/share/tolvan/images/2512140010002.jpg" "$next/usr/share/tolvan/images/2612150010006.jpg"
printf '%s\r\n' '2612150010006;001;Duinen;Tolvan;;1;' >>"$next/usr/share/tolvan/NEWimages.ini"
sed -i "s/^Version: .*/Version: $next_version/" "$next/DEBIAN/control"
sed -i "s/^readonly PACKAGED_VERSION=.*/readonly PACKAGED_VERSION=$next_version/" "$next/usr/bin/tolvan"
(cd "$next" && find usr -type f -exec md5sum {} + | sort -k 2) >"$next/DEBIAN/md5sums"
next_deb="$work/tolvan_${next_version}_$arch.deb"
dpkg-deb --root-owner-group --build "$next" "$next_deb" >/dev/null

# --- Installed, used, updated and purged in a throwaway root.
if ! make_throwaway_root "$deb" "$work/root" >"$work/root-reason"; then
  echo "install part skipped: $(cat "$work/root-reason")" | tee "$report"
  exit 77
fi
install -d -m 755 "$work/root/src" "$work/root/build" "$work/root/debs"
cp -r "$root/scripts" "$root/tests" "$root/assets" "$work/root/src/"
cp -r "$TOLVAN_STAGE" "$work/root/build/stage"
cp "$TOLVAN_BUILD/CMakeCache.txt" "$work/root/build/"
cp "$deb" "$next_deb" "$work/root/debs/"
chmod -R a+rX "$work/root/src" "$work/root/build" "$work/root/debs"
in_throwaway_root "$work/root" TOLVAN_TESTS=/src/tests TOLVAN_BUILD=/build TOLVAN_STAGE=/build/stage \
  TOLVAN_VERSION="$TOLVAN_VERSION" DEB="/debs/${deb##*/}" NEXT_DEB="/debs/${next_deb##*/}" NEXT_VERSION="$next_version" \
  bash /src/tests/package/deb_scenario.sh || fail_test "the package failed in the throwaway root (see above)"
echo "installed, updated and purged in a throwaway root made from $THROWAWAY_ROOT_TARBALL" | tee "$report"
echo "ok"
