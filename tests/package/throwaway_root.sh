# shellcheck shell=bash
# A throwaway Debian root for the package test, so that installing, starting and purging the
# package never touches the test machine: mmdebstrap makes a minimal root of the machine's own
# release with the package's dependencies and the programs the test runs, kept as a tarball in
# a cache folder (made again when the package's dependencies change); each test unpacks a fresh
# copy and enters it with chroot in mount and process namespaces of its own. Sourced.

readonly THROWAWAY_ROOT_CACHE=${TOLVAN_TEST_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/tolvan-tests}
# What the test runs inside, beside the package's dependencies: an X server per user, a font
# for Qt, useradd and runuser, pgrep, the MIME database's trigger.
readonly THROWAWAY_ROOT_TOOLS=(xvfb fonts-dejavu-core passwd util-linux procps shared-mime-info)

# The packages the root holds: the package's dependencies and recommendations, as apt installs
# them for a user (the first of each alternative, without versions), and the tools above.
throwaway_root_packages() {
  {
    dpkg-deb -f "$1" Depends Recommends | sed 's/^[A-Za-z-]*: //' | tr ',' '\n' \
      | sed 's/|.*//; s/(.*)//; s/:any//; s/[[:space:]]//g'
    printf '%s\n' "${THROWAWAY_ROOT_TOOLS[@]}"
  } | sed '/^$/d' | sort -u
}

# make_throwaway_root DEB FOLDER: unpacks a fresh root for the package into FOLDER (made here),
# making the cached tarball first when there is none. On failure prints the reason and
# returns 1: the test then skips.
make_throwaway_root() {
  local deb=$1 folder=$2 sources=/etc/apt/sources.list.d/debian.sources suite key tarball packages
  [ "$(id -u)" -eq 0 ] || { echo "entering a root with chroot needs root"; return 1; }
  command -v mmdebstrap >/dev/null || { echo "mmdebstrap is not installed (scripts/install-deps --tests)"; return 1; }
  suite=$(. /etc/os-release && echo "${VERSION_CODENAME:-}")
  [ -n "$suite" ] || { echo "the machine's Debian release has no code name"; return 1; }
  [ -f "$sources" ] || sources=/etc/apt/sources.list
  packages=$(throwaway_root_packages "$deb" | paste -sd, -)
  key=$(printf '%s\n' "$suite" "$packages" | cat - "$sources" | sha256sum | cut -c1-16)
  tarball="$THROWAWAY_ROOT_CACHE/root-$suite-$key.tar"
  mkdir -p -- "$THROWAWAY_ROOT_CACHE" || { echo "the cache folder $THROWAWAY_ROOT_CACHE cannot be made"; return 1; }
  (
    # One test at a time makes the root; the others wait for it.
    flock 9
    [ -s "$tarball" ] && exit 0
    rm -f -- "$THROWAWAY_ROOT_CACHE"/root-*.tar
    if ! mmdebstrap --quiet --mode=root --format=tar --variant=apt --include="$packages" "$suite" "$tarball.partial" "$sources" \
      >"$THROWAWAY_ROOT_CACHE/mmdebstrap.log" 2>&1; then
      rm -f -- "$tarball.partial"
      echo "mmdebstrap could not make a $suite root: $(tail -n 3 "$THROWAWAY_ROOT_CACHE/mmdebstrap.log" | tr '\n' ' ')"
      exit 1
    fi
    mv -f -- "$tarball.partial" "$tarball"
  ) 9>"$THROWAWAY_ROOT_CACHE/lock" || return 1
  mkdir -p -- "$folder" && tar --extract --file="$tarball" --directory="$folder" \
    || { echo "the root $tarball could not be unpacked"; return 1; }
  THROWAWAY_ROOT_TARBALL=$tarball
}

# in_throwaway_root FOLDER COMMAND...: runs the command as root inside the unpacked root, with
# its own /proc (only its own processes) and the machine's /dev; the mounts end with it.
in_throwaway_root() {
  local folder=$1
  shift
  unshare --mount --pid --fork --kill-child --propagation private -- bash -c '
    folder=$1
    shift
    mount --rbind /dev "$folder/dev" && mount -t proc proc "$folder/proc" || exit 1
    exec chroot "$folder" /usr/bin/env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin HOME=/root LANG=C.UTF-8 "$@"
  ' bash "$folder" "$@"
}
