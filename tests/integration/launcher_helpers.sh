# shellcheck shell=bash disable=SC2034  # the names are used by the tests that source this
# Shared by the tests of the Debian package's `tolvan` command, run without installing the
# package: a package's files laid out in a folder of the test as the package lays them out
# (the programs; the language files, pictures, starter tables and the shared install code),
# and the command made from debian/tolvan.in with that folder's paths and a version.
# Sourced after install_helpers.sh.

# Lays out the package files of a stage (a build's, by default the one under test) in
# $work/packages/NAME: programs/ (what /usr/lib/tolvan holds) and data/ (/usr/share/tolvan).
make_package_tree() {
  local name=$1 stage=${2:-$TOLVAN_STAGE} tree="$work/packages/$1" file id
  if [ ! -f "$stage/NEWcollecties.ini" ] || [ ! -f "$stage/NEWimages.ini" ]; then
    # A stage the program has been run from has merged its starter tables away.
    cmake --build "$TOLVAN_BUILD" --target tolvan_assets >/dev/null
  fi
  mkdir -p "$tree/programs" "$tree/data/graph" "$tree/data/images" "$tree/data/lib"
  cp "$stage/Tolvan" "$stage/importer" "$tree/programs/"
  cp "$stage"/*.lng "$stage/NEWcollecties.ini" "$stage/NEWimages.ini" "$tree/data/"
  cp -r "$stage/graph/." "$tree/data/graph/"
  while IFS=';' read -r id _; do
    for file in "$stage/images/$id".*; do
      [ -f "$file" ] && cp "$file" "$tree/data/images/"
    done
  done < <(tr -d '\r' <"$stage/NEWimages.ini")
  cp "$root/scripts/lib/installation.sh" "$root/scripts/lib/messages.sh" "$root/scripts/lib/program_folder.sh" \
    "$tree/data/lib/"
  chmod -R a+rX "$tree"
}

# Writes the tolvan command of package tree NAME as version VERSION to OUT (by default
# $work/packages/NAME/tolvan) and sets `launcher` to it.
make_launcher() {
  local name=$1 version=$2 tree="$work/packages/$1"
  launcher=${3:-$tree/tolvan}
  sed -e "s|@VERSION@|$version|" -e "s|^readonly PROGRAMS=/usr/lib/tolvan\$|readonly PROGRAMS='$tree/programs'|" \
    -e "s|^readonly DATA=/usr/share/tolvan\$|readonly DATA='$tree/data'|" "$root/debian/tolvan.in" >"$launcher"
  grep -qxF "readonly PROGRAMS='$tree/programs'" "$launcher" && grep -qxF "readonly DATA='$tree/data'" "$launcher" \
    || fail_test "debian/tolvan.in no longer names /usr/lib/tolvan and /usr/share/tolvan as the test expects"
  chmod 755 "$launcher"
}

# A stand-in for notify-send first on the PATH that the commands get: it writes each message
# it is given to $work/notifications.
record_notifications() {
  mkdir -p "$work/bin"
  printf '#!/bin/sh\nprintf "%%s\\n" "$*" >>"%s/notifications"\n' "$work" >"$work/bin/notify-send"
  chmod 755 "$work/bin/notify-send"
  : >"$work/notifications"
  chmod 666 "$work/notifications"
}

# Runs this test again in a mount namespace of its own, where it may mount file systems that
# vanish with it. Needs root; call it before sourcing install_helpers.sh.
run_in_private_mounts() {
  [ "${TOLVAN_PRIVATE_MOUNTS:-}" = 1 ] && return 0
  exec unshare --mount --propagation private env TOLVAN_PRIVATE_MOUNTS=1 bash "$0"
}

# Mounts a tmpfs of SIZE on FOLDER (inside run_in_private_mounts), unmounted again before the
# test's folder is removed.
mounted=()
mount_tmpfs() {
  local folder=$1 size=$2
  mkdir -p "$folder"
  mount -t tmpfs -o "size=$size,mode=755" tolvan-test "$folder" || fail_test "mounting a tmpfs on $folder"
  mounted+=("$folder")
  trap 'unmount_tmpfs; finish' EXIT
}
unmount_tmpfs() {
  local i
  for ((i = ${#mounted[@]} - 1; i >= 0; i--)); do umount "${mounted[i]}" 2>/dev/null || umount -l "${mounted[i]}" || true; done
}
