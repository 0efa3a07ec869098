# shellcheck shell=bash disable=SC2034  # mode, staging and created are read by the callers
# Shared by scripts/install and the Debian package's `tolvan` command: puts a build's program
# files and starter collection into a user's program folder. Sourced after installation.sh.
#
# Over an existing installation it is an update: each program file is replaced by a rename
# (a running Tolvan keeps its copy until its next start), the user's tables, settings,
# pictures, add-ons and Tolvan.bmp are left alone, and the starter pictures the user does not
# have yet arrive as NEWcollecties.ini/NEWimages.ini with the marker firstrun.ini, which the
# next start merges. Everything is first copied into a staging folder inside the program
# folder and then moved in; the installation marker is written last, so an interrupted
# install is repaired by the next one.
#
# Two steps: open_program_folder checks and prepares the folder (before anything slow runs),
# fill_program_folder moves the new files in. Both set globals: `mode` (fresh or update),
# `staging` and `created`, which program_folder_cleanup undoes when the run fails.

# What the refusals advise; the tolvan command has no options and says its own.
advice_unwritable="kies met --prefix een map waarin u mag schrijven."
advice_foreign="Kies met --prefix een andere map, of installeer er toch in met --force."

created=() # folders of the prefix's path that this run made; removed again on failure
staging=""
mode=fresh

program_folder_cleanup() {
  [ -z "$staging" ] || rm -rf -- "$staging"
  local i
  for ((i = ${#created[@]} - 1; i >= 0; i--)); do rmdir -- "${created[i]}" 2>/dev/null || true; done
}

program_folder_not_writable() {
  fail "in de installatiemap '$1' kan niet worden geschreven ($2). Er is niets geïnstalleerd; $advice_unwritable"
}

# Checks the folder (an installation to update, an empty or new folder, or refused unless
# `force` is 1), makes it and its staging folder, and removes what an interrupted install left.
open_program_folder() {
  local prefix=$1 force=$2 folder reason old missing=()
  trap program_folder_cleanup EXIT
  mode=fresh
  if [ -e "$prefix" ] && [ ! -d "$prefix" ]; then
    fail "'$prefix' bestaat al en is geen map. Er is niets geïnstalleerd."
  elif [ -d "$prefix" ]; then
    if is_installation "$prefix"; then
      if [ -x "$prefix/Tolvan" ]; then mode=update; fi
    elif [ -n "$(ls -A -- "$prefix" 2>/dev/null)" ] && [ "$force" -eq 0 ]; then
      fail "'$prefix' bevat al andere bestanden en is geen Tolvan-installatie. $advice_foreign"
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
  local file name id user_collections pending old_files program_files=(Tolvan importer) pictures=()

  for file in "$data"/*.lng "$data"/graph/*; do
    [ -f "$file" ] && program_files+=("${file#"$data"/}")
  done
  for file in "${program_files[@]}"; do
    case $file in
      Tolvan | importer) program_folder_copy "$programs" "$file" ;;
      *) program_folder_copy "$data" "$file" ;;
    esac
  done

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
      if [ ! -e "$prefix/$name" ]; then
        program_folder_copy "$data" "$name"
        pictures+=("$name")
      fi
    done
  done <"$staging/NEWimages.ini"

  {
    echo "# Tolvan installation, written by scripts/install or the tolvan command; read by both and by scripts/uninstall."
    echo "version=${version:-?}"
    printf 'file=%s\n' "${program_files[@]}"
    { marker_values "$prefix" starter; cut -d';' -f1 "$data/NEWimages.ini" | tr -d '\r'; } | awk 'NF && !seen[$0]++ { print "starter=" $0 }'
  } >"$staging/$INSTALL_MARKER"

  # Move in, file by file (rename: atomic, and a running Tolvan keeps its old files).
  # From here on the folder is an installation, complete or repairable.
  created=()
  old_files=$(marker_values "$prefix" file)
  for file in "${program_files[@]}" "${pictures[@]}"; do program_folder_move_in "$prefix" "$file"; done
  mkdir -p -- "$prefix/images" "$prefix/import" "$prefix/Addon"
  # The tables before their marker: a start never sees the marker without them.
  for file in NEWcollecties.ini NEWimages.ini firstrun.ini; do program_folder_move_in "$prefix" "$file"; done
  # Program files that the previous version shipped and this one does not.
  while IFS= read -r file; do
    [ -n "$file" ] || continue
    printf '%s\n' "${program_files[@]}" | grep -qxF -- "$file" || rm -f -- "${prefix:?}/$file"
  done <<<"$old_files"
  program_folder_move_in "$prefix" "$INSTALL_MARKER"
  rm -rf -- "$staging"
  staging=""
}

program_folder_copy() {
  mkdir -p -- "$staging/$(dirname -- "$2")"
  cp --preserve=mode,timestamps -- "$1/$2" "$staging/$2"
}

program_folder_move_in() {
  mkdir -p -- "$1/$(dirname -- "$2")"
  mv -f -- "$staging/$2" "$1/$2"
}
