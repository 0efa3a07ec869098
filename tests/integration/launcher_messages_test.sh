# The messages of the `tolvan` command come from the shipped language files, section
# [Opstarter], in the language config.ini names; Dutch when none is named or a key is missing;
# English, as the developer scripts speak, where no language is in use.
set -euo pipefail
source "$TOLVAN_TESTS/integration/install_helpers.sh"
source "$root/scripts/lib/messages.sh"

shared="$root/assets/lang"
folder="$work/program folder"
mkdir -p "$folder"

expect_said() { # WHAT EXPECTED KEY ENGLISH VALUE...
  local what=$1 expected=$2 said
  shift 2
  said=$(say "$@")
  [ "$said" = "$expected" ] || fail_test "$what: said '$said', expected '$expected'"
}

# No language in use: the English text handed over, values in place, one pass.
expect_said "no language" "Error: a%2b" Fout 'Error: %1' 'a%2b'

# Each language as config.ini names it; the Spanish file's 8-bit letters come out as UTF-8.
declare -A expected=([Nederlands]="Fout: 50%1 kwijt" [English]="Error: 50%1 kwijt" [Español]="Error: 50%1 kwijt")
declare -A advice=([Nederlands]="maak de map schrijfbaar en start Tolvan opnieuw."
  [English]="make the folder writable and start Tolvan again."
  [Español]="haga que se pueda escribir en la carpeta e inicie Tolvan de nuevo.")
for language in Nederlands English Español; do
  printf '[settings]\r\nimage=2\r\n[taal]\r\ntaal=%s\r\n' "$language" >"$folder/config.ini"
  use_user_language "$folder" "$shared"
  expect_said "$language" "${expected[$language]}" Fout 'Error: %1' '50%1 kwijt'
  expect_said "$language advice" "${advice[$language]}" AdviesSchrijfbaar 'x'
done
use_user_language "$folder" "$shared"
expect_said "Spanish letters" "Tolvan no se pudo actualizar a la versión 2.0: r Se inicia la versión instalada 1.0; Tolvan lo volverá a intentar en el próximo inicio." \
  NietBijgewerkt x 2.0 r 1.0

# A language file without the key (an older or hand-made one) and an unknown language: Dutch.
printf '[Opstarter]\r\nFout=Erreur : %%1\r\n' >"$folder/Français.lng"
printf '[taal]\r\ntaal=Français\r\n' >"$folder/config.ini"
use_user_language "$folder" "$shared"
expect_said "own file" "Erreur : x" Fout 'Error: %1' x
expect_said "key missing from the own file" "onbekende fout" OnbekendeFout 'unknown error'
printf '[taal]\r\ntaal=Klingon\r\n' >"$folder/config.ini"
use_user_language "$folder" "$shared"
expect_said "unknown language" "Fout: x" Fout 'Error: %1' x
# Before the program folder is known: Dutch from the shared files.
use_user_language "" "$shared"
expect_said "no folder yet" "Fout: x" Fout 'Error: %1' x
echo "ok"
