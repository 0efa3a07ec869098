# shellcheck shell=bash disable=SC2034  # mode, staging and created are read by the callers
# Shared by scripts/install and the Debian package's `tolvan` command: puts a build's program
# files and starter collection into a user's program folder. Sourced after installation.sh.
#
# Over an existing installation it is an update: each program file is replaced by a rename
# (a running Tolvan keeps its copy until its next start), the user's tables, settings,
# pictures, add-ons and Tolvan.bmp are left alone, and the starter pictures the user does not
# have yet arrive as NEWcollecties.ini/NEWimages.ini with the marker firstrun.ini, which the
# next start merges. Everything is first copied into a staging folder inside the program
# folder and then moved in; every shipped file is checked to be there and flushed to disk
# before the installation marker is written last, so an interrupted install (or a power cut)
# is repaired by the next one.
#
# One install at a time: take_install_lock first, then open_program_folder checks and prepares
# the folder (before anything slow runs), fill_program_folder moves the new files in. They set
# globals: `mode` (fresh or update), `staging` and `created`, which program_folder_cleanup
# undoes when the run fails.

# What the refusals advise; the tolvan command has no options and says its own.
advice_unwritable="choose a folder you may write in with --prefix."
advice_foreign="Choose another folder with --prefix, or install there all the same with --force."
advice_owner="Nothing was installed. Choose a folder of your own with --prefix."

created=() # folders of the prefix's path that this run made; removed again on failure
staging=""
mode=fresh

# How long a start or an install waits for another one that is changing the folder.
readonly INSTALL_LOCK_TIMEOUT=30
readonly INSTALL_LOCK_NAME=tolvan-install.lock
install_lock_fd=""

# The lock file: in the runtime folder when the user has one of their own, else in the data
# folder. The same for scripts/install and every start of the tolvan command.
install_lock_file() {
  local folder=${XDG_RUNTIME_DIR:-}
  if ! [[ $folder == /* ]] || [ ! -d "$folder" ] || [ ! -O "$folder" ]; then
    folder=$(data_home)
  fi
  printf '%s/%s' "$folder" "$INSTALL_LOCK_NAME"
}

# Opens the lock file as install_lock_fd: a regular file of this user that nobody else may
# open (mode 0600). Anything else in its place (another user's file, a link) is removed and
# made anew, never locked: whoever else could open the file could hold the lock for ever.
open_install_lock() {
  local file=$1 tries old_umask opened named
  mkdir -p -- "${file%/*}" 2>/dev/null || return 1
  for tries in 1 2; do
    old_umask=$(umask)
    umask 077
    if { exec {install_lock_fd}>>"$file"; } 2>/dev/null; then
      umask "$old_umask"
      opened=$(stat -L -c '%d:%i %u %a %F' "/dev/fd/$install_lock_fd" 2>/dev/null) || opened=""
      named=$(stat -c '%d:%i' -- "$file" 2>/dev/null) || named=""
      case $opened in
        "$named $EUID 600 regular file" | "$named $EUID 600 regular empty file") return 0 ;;
      esac
      exec {install_lock_fd}>&-
    else
      umask "$old_umask"
    fi
    install_lock_fd=""
    rm -f -- "$file" 2>/dev/null || return 1
  done
  return 1
}

# Takes the lock, waiting at most INSTALL_LOCK_TIMEOUT seconds. Returns 0 when it is held,
# 1 when another install or start kept it that long, 2 when no lock file of the user's own
# could be had. The lock ends with release_install_lock or with the process.
take_install_lock() {
  open_install_lock "$(install_lock_file)" || return 2
  flock -w "$INSTALL_LOCK_TIMEOUT" "$install_lock_fd" && return 0
  release_install_lock
  return 1
}

release_install_lock() {
  [ -z "$install_lock_fd" ] || exec {install_lock_fd}>&-
  install_lock_fd=""
}

program_folder_cleanup() {
  [ -z "$staging" ] || rm -rf -- "$staging"
  local i
  for ((i = ${#created[@]} - 1; i >= 0; i--)); do rmdir -- "${created[i]}" 2>/dev/null || true; done
}

program_folder_not_writable() {
  fail "$(say NietSchrijfbaar "the installation folder '%1' cannot be written (%2). Nothing was installed; %3" \
    "$1" "$2" "$advice_unwritable")"
}

# A folder of another user is never used: its programs would run as this user, and its owner
# could change them at any time.
refuse_foreign_owner() {
  local prefix=$1 owner
  [ -e "$prefix" ] && [ ! -O "$prefix" ] || return 0
  owner=$(stat -L -c %U -- "$prefix" 2>/dev/null) || owner="?"
  fail "$(say AndereEigenaar "the installation folder '%1' belongs to another user (%2). %3" "$prefix" "$owner" \
    "$advice_owner")"
}

# Checks the folder (an installation to update, an empty or new folder, or refused unless
# `force` is 1), makes it and its staging folder, and removes what an interrupted install left.
open_program_folder() {
  local prefix=$1 force=$2 folder reason old missing=()
  trap program_folder_cleanup EXIT
  mode=fresh
  if [ -e "$prefix" ] && [ ! -d "$prefix" ]; then
    fail "$(say GeenMap "'%1' exists already and is no folder. Nothing was installed." "$prefix")"
  elif [ -d "$prefix" ]; then
    refuse_foreign_owner "$prefix"
    if is_installation "$prefix"; then
      if [ -x "$prefix/Tolvan" ]; then mode=update; fi
    elif [ -n "$(ls -A -- "$prefix" 2>/dev/null)" ] && [ "$force" -eq 0 ]; then
      fail "$(say VreemdeBestanden "'%1' holds other files already and is no Tolvan installation. %2" "$prefix" \
        "$advice_foreign")"
    fi
  else
    folder=$prefix
    while [ ! -e "$folder" ] && [ ! -L "$folder" ]; do
      missing=("$folder" "${missing[@]}")
      folder=$(dirname -- "$folder")
    done
    for folder in "${missing[@]}"; do
      reason=$(mkdir -- "$folder" 2>&1) || program_folder_not_writable "$prefix" "${reason##*: }"
      created+=("$folder")
    done
  fi
  reason=$(mktemp -d -- "$prefix/${STAGING_PREFIX}XXXXXX" 2>&1) || program_folder_not_writable "$prefix" "${reason##*: }"
  staging=$reason
  for old in "$prefix/$STAGING_PREFIX"*; do
    [ "$old" = "$staging" ] || rm -rf -- "$old"
  done
}

# Installs into the opened folder: the programs Tolvan and importer from `programs`, the
# language files, the pictures of the interface and the starter collection from `data` (a
# build's stage is both). `version` goes into the installation marker.
fill_program_folder() {
  local programs=$1 data=$2 prefix=$3 version=$4
  local file name id user_collections pending old_files program_files=(Tolvan importer) pictures=() gone=()
  local tables=(NEWcollecties.ini NEWimages.ini firstrun.ini)
  local -A shipped=()

  for file in "$data"/*.lng "$data"/graph/*; do
    [ -f "$file" ] && program_files+=("${file#"$data"/}")
  done
  program_folder_copy "$programs" Tolvan importer
  program_folder_copy "$data" "${program_files[@]:2}"

  # The starter rows to deliver. Without a table of the user's the shipped table becomes it.
  # Otherwise only rows of pictures that the user lacks, that no earlier install delivered
  # (a starter picture the user deleted stays deleted) and whose collection exists after the
  # merge, which adds at most the first shipped collection. Rows still waiting for their merge
  # stay.
  if [ -f "$prefix/images.ini" ]; then
    marker_values "$prefix" starter >"$staging/shipped"
    user_collections=/dev/null
    [ -f "$prefix/collecties.ini" ] && user_collections="$prefix/collecties.ini"
    pending=/dev/null
    [ -f "$prefix/firstrun.ini" ] && [ -f "$prefix/NEWimages.ini" ] && pending="$prefix/NEWimages.ini"
    awk -F';' -v merged_collections="$([ "$user_collections" = /dev/null ] && echo 0 || echo 1)" '
      function bare(line) { sub(/\r$/, "", line); return line }
      bare($0) == "" { next }
      FILENAME == ARGV[1] { shipped[bare($0)] = 1; next }
      FILENAME == ARGV[2] { collection[$2] = 1; next }
      FILENAME == ARGV[3] { if (FNR == 1 || !merged_collections) collection[$2] = 1; next }
      FILENAME == ARGV[4] { present[$1] = 1; next }
      FILENAME == ARGV[5] { if (!(bare($0) in seen)) { seen[bare($0)] = 1; print } next }
      ($1 in present) || ($1 in shipped) || !($2 in collection) || (bare($0) in seen) { next }
      { seen[bare($0)] = 1; print }
    ' "$staging/shipped" "$user_collections" "$data/NEWcollecties.ini" "$prefix/images.ini" "$pending" \
      "$data/NEWimages.ini" >"$staging/NEWimages.ini"
    rm -f -- "$staging/shipped"
  else
    cp -- "$data/NEWimages.ini" "$staging/NEWimages.ini"
  fi
  cp -- "$data/NEWcollecties.ini" "$staging/NEWcollecties.ini"
  : >"$staging/firstrun.ini"

  while IFS=';' read -r id _; do
    for file in "$data/images/$id".*; do
      [ -f "$file" ] || continue
      name="images/${file##*/}"
      [ -e "$prefix/$name" ] || pictures+=("$name")
    done
  done <"$staging/NEWimages.ini"
  program_folder_copy "$data" "${pictures[@]}"

  {
    echo "# Tolvan installation, written by scripts/install or the tolvan command; read by both and by scripts/uninstall."
    echo "version=${version:-?}"
    printf 'file=%s\n' "${program_files[@]}"
    { marker_values "$prefix" starter; cut -d';' -f1 "$data/NEWimages.ini" | tr -d '\r'; } | awk 'NF && !seen[$0]++ { print "starter=" $0 }'
  } >"$staging/$INSTALL_MARKER"

  # Move in (rename: atomic, and a running Tolvan keeps its old files).
  # From here on the folder is an installation, complete or repairable.
  created=()
  old_files=$(marker_values "$prefix" file)
  program_folder_move_in "$prefix" "${program_files[@]}" "${pictures[@]}"
  mkdir -p -- "$prefix/images" "$prefix/import" "$prefix/Addon"
  # The tables before their marker: a start never sees the marker without them.
  program_folder_move_in "$prefix" "${tables[@]}"
  # Program files that the previous version shipped and this one does not.
  for file in "${program_files[@]}"; do shipped["$file"]=1; done
  while IFS= read -r file; do
    if [ -n "$file" ] && [ -z "${shipped["$file"]:-}" ] && program_file_name "$file"; then
      gone+=("$prefix/$file")
    fi
  done <<<"$old_files"
  [ ${#gone[@]} -eq 0 ] || rm -f -- "${gone[@]}"

  program_folder_check "$prefix" "${program_files[@]}" "${pictures[@]}" "${tables[@]}"
  program_folder_sync "$prefix" "${program_files[@]}" "${pictures[@]}" "${tables[@]}" \
    "${staging#"$prefix"/}/$INSTALL_MARKER"
  program_folder_move_in "$prefix" "$INSTALL_MARKER"
  sync -- "$prefix"
  rm -rf -- "$staging"
  staging=""
}

# Copies the named files (paths relative to the folder) into the staging folder, keeping
# their subfolders: one cp for all of them.
program_folder_copy() {
  local from=$1
  shift
  [ $# -gt 0 ] || return 0
  (cd -- "$from" && cp --parents --preserve=mode,timestamps -- "$@" "$staging/")
}

# Moves the named files from the staging folder into the program folder, one mv per
# subfolder; each file arrives by its own rename.
program_folder_move_in() {
  local prefix=$1 file folder sources
  local -A folder_of=() folders=()
  shift
  for file; do
    folder=.
    [[ $file != */* ]] || folder=${file%/*}
    folder_of["$file"]=$folder
    folders["$folder"]=1
  done
  for folder in "${!folders[@]}"; do
    sources=()
    for file; do
      if [ "${folder_of["$file"]}" = "$folder" ]; then sources+=("$staging/$file"); fi
    done
    mkdir -p -- "$prefix/$folder"
    mv -f -t "$prefix/$folder" -- "${sources[@]}"
  done
}

# True for a name the marker may list: a path inside the program folder.
program_file_name() {
  [[ $1 != /* && /$1/ != */../* && /$1/ != */./* ]]
}

# Stops the install when a file it shipped is not in the folder. The marker has not been
# written then, so the next install or start completes the folder.
program_folder_check() {
  local prefix=$1 file missing=()
  shift
  for file; do
    [ -f "$prefix/$file" ] || missing+=("$file")
  done
  [ ${#missing[@]} -eq 0 ] \
    || fail "$(say BestandenOntbreken "after the update %1 files are missing in '%2' (among them '%3'). The installation is not complete; it is tried again the next time." \
      "${#missing[@]}" "$prefix" "${missing[0]}")"
}

# Flushes the named files and the folders that hold them to disk, so that after a power cut
# a marker never stands beside files that were lost.
program_folder_sync() {
  local prefix=$1 file paths=()
  local -A folders=(["$prefix"]=1)
  shift
  for file; do
    paths+=("$prefix/$file")
    [[ $file != */* ]] || folders["$prefix/${file%/*}"]=1
  done
  sync -- "${paths[@]}" "${!folders[@]}"
}
