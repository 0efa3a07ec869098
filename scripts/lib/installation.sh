# shellcheck shell=bash disable=SC2034  # the names are used by the scripts that source this
# Shared by scripts/install and scripts/uninstall: where a per-user installation lives,
# how it is recognised and the names of the entries that belong to it. Sourced, not run.

# The folder marker, written last by a complete install; it lists the program files and
# the starter pictures that installation shipped.
readonly INSTALL_MARKER=.tolvan-install
# Staging folders of an install in progress (or of one that was interrupted).
readonly STAGING_PREFIX=.tolvan-install.partial-

readonly MENU_ENTRY=tolvan.desktop
readonly ICON_NAME=tolvan
readonly ICON_SIZES=(22 32 64 256)
# What the program's first start writes for ".tvp" files (src/packages/association_files.h).
readonly PACKAGE_MIME_TYPE=application/x-tolvan-package
readonly PACKAGE_MIME_FILE=tolvan-package.xml
readonly IMPORTER_ENTRY=tolvan-importer.desktop

# Messages: English here, the user's language in the `tolvan` command (see messages.sh).
# shellcheck source=scripts/lib/messages.sh
source "$(dirname "${BASH_SOURCE[0]}")/messages.sh"

fail() {
  printf '%s\n' "$(say Fout 'Error: %1' "$*")" >&2
  exit 1
}

# An XDG base folder: the variable when it holds an absolute path, else the default.
xdg_folder() {
  local value=$1 fallback=$2
  if [[ $value == /* ]]; then printf '%s' "$value"; else printf '%s' "$fallback"; fi
}

data_home() { xdg_folder "${XDG_DATA_HOME:-}" "$HOME/.local/share"; }
config_home() { xdg_folder "${XDG_CONFIG_HOME:-}" "$HOME/.config"; }

# The program folder: --prefix made absolute, or the default under the data folder.
resolve_prefix() {
  local prefix=$1
  [[ ${HOME:-} == /* ]] || fail "$(say GeenHome 'HOME is not set (or not a full path); the menu entry and the data go there.')"
  [ -n "$prefix" ] || prefix="$(data_home)/tolvan"
  [[ $prefix == /* ]] || prefix="$PWD/$prefix"
  while [[ $prefix == */ && $prefix != / ]]; do prefix=${prefix%/}; done
  # The path goes into desktop entries, one line each.
  [[ $prefix =~ [[:cntrl:]] ]] && fail "$(say Stuurteken "the installation folder '%1' holds a control character." "$prefix")"
  printf '%s' "$prefix"
}

# One argument of a desktop entry's Exec key, reaching the program unchanged: quoted, with
# '"', '`', '$' and '\' escaped, '%' doubled, then the string escape ('\' doubled).
desktop_exec_argument() {
  local LC_ALL=C argument=$1 quoted='"' c i
  for ((i = 0; i < ${#argument}; i++)); do
    c=${argument:i:1}
    case $c in '"' | '`' | '$' | '\') quoted+='\' ;; esac
    quoted+=$c
    [ "$c" = % ] && quoted+=%
  done
  quoted+='"'
  printf '%s' "${quoted//\\/\\\\}"
}

# True when the folder holds a Tolvan installation, complete or interrupted.
is_installation() {
  local folder=$1 staging
  [ -f "$folder/$INSTALL_MARKER" ] && return 0
  [ -f "$folder/Tolvan" ] && [ -x "$folder/Tolvan" ] && return 0
  for staging in "$folder/$STAGING_PREFIX"*; do
    [ -d "$staging" ] && return 0
  done
  return 1
}

# True when the folder holds a complete installation: both programs, the marker and every
# program file the marker lists.
installation_complete() {
  local folder=$1 file
  [ -x "$folder/Tolvan" ] && [ -x "$folder/importer" ] && [ -f "$folder/$INSTALL_MARKER" ] || return 1
  while IFS= read -r file; do
    [ -z "$file" ] || [ -f "$folder/$file" ] || return 1
  done < <(marker_values "$folder" file)
  return 0
}

# The ids of the running processes whose executable is the folder's Tolvan.
running_tolvan() {
  local folder=$1 process exe
  for process in /proc/[0-9]*; do
    exe=$(readlink "$process/exe" 2>/dev/null) || continue
    [ "${exe% (deleted)}" = "$folder/Tolvan" ] && printf '%s\n' "${process#/proc/}"
  done
  return 0
}

# The values of `key=` lines of the marker.
marker_values() {
  local folder=$1 key=$2
  [ -f "$folder/$INSTALL_MARKER" ] || return 0
  sed -n "s/^$key=//p" "$folder/$INSTALL_MARKER"
}

# Writes standard input to the file: a temporary file in the same folder, then a rename.
write_file() {
  local target=$1 temporary
  mkdir -p -- "$(dirname -- "$target")" || return 1
  temporary=$(mktemp -- "$target.XXXXXX") || return 1
  cat >"$temporary" && chmod 644 -- "$temporary" && mv -f -- "$temporary" "$target" && return 0
  rm -f -- "$temporary"
  return 1
}

# True when the desktop entry's Exec line is the one for that program.
entry_runs() {
  local entry=$1 program=$2 suffix=${3:-}
  [ -f "$entry" ] && grep -qxF "Exec=$(desktop_exec_argument "$program")$suffix" "$entry"
}

# A desktop entry from its template in assets/desktop: every @EXEC@ becomes the program as
# desktop_exec_argument wrote it, every @TRYEXEC@ the program's plain path (a string value:
# only '\' is escaped; the path is absolute and free of control characters).
desktop_entry_text() {
  local template program=$2 path=${3:-}
  template=$(<"$1") || return 1
  template=${template//@EXEC@/"$program"}
  printf '%s\n' "${template//@TRYEXEC@/"${path//\\/\\\\}"}"
}
