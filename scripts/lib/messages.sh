# shellcheck shell=bash
# Messages of the shell code that users meet. The developer scripts speak English: `say` gives
# the English text it is handed. The `tolvan` command speaks the user's language: it calls
# use_user_language first, and `say` then takes the text of the key from the language files,
# section [Opstarter], as the program does.

language_files=()

# The value of KEY in SECTION of language file FILE (8-bit Windows-1252 or UTF-8, CRLF or LF
# line ends, case-insensitive names, a value in double quotes keeps its blanks), as UTF-8.
# Fails when the file or the key is missing.
language_value() {
  local file=$1 section=$2 key=$3 value
  [ -f "$file" ] && [ -r "$file" ] || return 1
  value=$(LC_ALL=C awk -v section="$section" -v key="$key" '
    BEGIN { section = tolower(section); key = tolower(key) }
    { sub(/\r$/, "") }
    /^[ \t]*\[/ { name = $0; sub(/^[ \t]*\[/, "", name); sub(/\][ \t]*$/, "", name); inside = (tolower(name) == section); next }
    inside {
      eq = index($0, "="); if (eq == 0) next
      name = substr($0, 1, eq - 1); gsub(/^[ \t]+|[ \t]+$/, "", name)
      if (tolower(name) != key) next
      v = substr($0, eq + 1); gsub(/^[ \t]+|[ \t]+$/, "", v)
      if (length(v) >= 2 && substr(v, 1, 1) == "\"" && substr(v, length(v), 1) == "\"") v = substr(v, 2, length(v) - 2)
      print v; found = 1; exit
    }
    END { exit found ? 0 : 1 }' "$file") || return 1
  if ! printf '%s' "$value" | iconv -f UTF-8 -t UTF-8 >/dev/null 2>&1; then
    value=$(printf '%s' "$value" | iconv -f WINDOWS-1252 -t UTF-8 2>/dev/null) || return 1
  fi
  printf '%s' "$value"
}

# Chooses the language of the user whose program folder is FOLDER: the one config.ini names,
# looked for in FOLDER and then in SHARED (the packaged language files), with Dutch, the
# program's default, behind it for keys an older or hand-made file lacks.
# FOLDER may be empty while the program folder is not known yet.
use_user_language() {
  local folder=$1 shared=$2 name=""
  language_files=()
  if [ -n "$folder" ]; then
    name=$(language_value "$folder/config.ini" taal taal 2>/dev/null) || name=""
  fi
  if [ -n "$name" ]; then
    language_files+=("$folder/$name.lng" "$shared/$name.lng")
  fi
  [ -z "$folder" ] || language_files+=("$folder/Nederlands.lng")
  language_files+=("$shared/Nederlands.lng")
}

# Prints the text of KEY with %1, %2, ... replaced by the further arguments: from the chosen
# language's files when use_user_language was called, else ENGLISH.
say() {
  local key=$1 text=$2 file found i value result="" rest
  shift 2
  for file in "${language_files[@]}"; do
    if found=$(language_value "$file" Opstarter "$key"); then
      text=$found
      break
    fi
  done
  # One pass from left to right, so that a value holding "%2" is not read again.
  rest=$text
  while [[ $rest == *%[1-9]* ]]; do
    result+=${rest%%%[1-9]*}
    rest=${rest#"${rest%%%[1-9]*}"}
    i=${rest:1:1}
    if [ "$i" -le $# ]; then value=${!i}; else value="%$i"; fi
    result+=$value
    rest=${rest:2}
  done
  printf '%s' "$result$rest"
}
