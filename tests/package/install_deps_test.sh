# What scripts/install-deps installs for each use: running (scripts/run, scripts/install) gets
# the build's and the program's own packages but no desktop session, linter or test tool;
# --package adds the packaging tools; --tests adds what the tests, benchmarks and fuzzers run;
# every build dependency debian/control declares is installed for packaging. Read through
# --print: nothing is installed here.
set -euo pipefail
source "$TOLVAN_TESTS/integration/install_helpers.sh"

list() { "$root/scripts/install-deps" --print "$@" | sort -u; }
list >"$work/run"
list --package >"$work/package"
list --tests >"$work/tests"
has() { grep -qx -- "$2" "$work/$1"; }

# Each choice holds the one before it.
comm -23 "$work/run" "$work/package" | grep . && fail_test "--package lacks what running needs (above)"
comm -23 "$work/package" "$work/tests" | grep . && fail_test "--tests lacks what packaging needs (above)"

# What belongs where: a table of package, and whether running, packaging and testing get it.
while read -r package run package_tools tests; do
  for choice in run package tests; do
    case $choice in run) wanted=$run ;; package) wanted=$package_tools ;; tests) wanted=$tests ;; esac
    if [ "$wanted" = yes ] && ! has "$choice" "$package"; then fail_test "$choice lacks $package"; fi
    if [ "$wanted" = no ] && has "$choice" "$package"; then fail_test "$choice installs $package"; fi
  done
done <<'TABLE'
qt6-base-dev     yes yes yes
libglib2.0-dev   yes yes yes
xvfb             yes yes yes
trayer           yes yes yes
debhelper        no  yes yes
lintian          no  yes yes
blhc             no  yes yes
libgtest-dev     no  no  yes
libbenchmark-dev no  no  yes
clang            no  no  yes
sway             no  no  yes
xfdesktop4       no  no  yes
mmdebstrap       no  no  yes
gnome-shell      no  no  no
TABLE
list --desktops | grep -qx gnome-shell || fail_test "--desktops lacks gnome-shell"

# Every build dependency that debian/control declares is among what --package installs.
sed -n '/^Build-Depends:/,/^[A-Za-z-]*:/p' "$root/debian/control" | sed '$d; s/^Build-Depends://' | tr ',' '\n' \
  | sed 's/(.*)//; s/[[:space:]]//g; /^$/d' | sort -u >"$work/build-depends"
for package in $(cat "$work/build-depends"); do
  case $package in debhelper-compat) package=debhelper ;; esac
  has package "$package" || fail_test "scripts/install-deps --package lacks the build dependency $package"
done
[ "$(wc -l <"$work/build-depends")" -ge 10 ] || fail_test "debian/control's Build-Depends were not read: $(cat "$work/build-depends")"

! "$root/scripts/install-deps" --print --bogus 2>/dev/null || fail_test "an unknown option was accepted"
echo "ok"
