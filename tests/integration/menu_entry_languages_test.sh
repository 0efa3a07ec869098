# The menu entry, its actions, the start at login and the software-centre entry speak Dutch,
# English and Spanish: every translatable text of the entries has its [nl], [en] and [es]
# version, the metainfo's summary, description and caption have Dutch and Spanish beside the
# English default, and the files stay valid for desktop-file-validate and a pedantic appstreamcli.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
source "$root/scripts/lib/installation.sh"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail_test() { echo "FAIL: $*" >&2; exit 1; }

desktop_entry_text "$root/assets/desktop/tolvan.desktop.in" tolvan >"$work/tolvan.desktop"
desktop_entry_text "$root/assets/desktop/tolvan-autostart.desktop.in" tolvan /usr/bin/tolvan \
  >"$work/tolvan-autostart.desktop"
desktop-file-validate "$work/tolvan.desktop" "$work/tolvan-autostart.desktop" || fail_test "the entries do not validate"

# Each group's translatable keys: the key, then its three languages, each with a text.
check_languages() {
  local file=$1
  awk -v file="$file" '
    /^\[/ { group = $0; next }
    /^(Name|GenericName|Comment|Keywords)=/ {
      key = substr($0, 1, index($0, "=") - 1); plain[group SUBSEP key] = 1
    }
    /^(Name|GenericName|Comment|Keywords)\[[a-z]+\]=./ {
      key = substr($0, 1, index($0, "[") - 1)
      lang = substr($0, index($0, "[") + 1, index($0, "]") - index($0, "[") - 1)
      seen[group SUBSEP key SUBSEP lang] = 1
    }
    END {
      missing = 0
      for (entry in plain) {
        split(entry, part, SUBSEP)
        for (i = 1; i <= 3; i++) {
          lang = (i == 1 ? "nl" : i == 2 ? "en" : "es")
          if (!((part[1] SUBSEP part[2] SUBSEP lang) in seen)) {
            print file ": " part[1] " " part[2] " has no [" lang "]"; missing = 1
          }
        }
      }
      exit missing
    }' "$file"
}
check_languages "$work/tolvan.desktop" || fail_test "a text of the menu entry is not in every language"
check_languages "$work/tolvan-autostart.desktop" || fail_test "a text of the start at login is not in every language"

# The product's own name stays unlocalised; the actions default to English, Dutch under [nl].
grep -qx 'Name=Tolvan' "$work/tolvan.desktop" || fail_test "the entry's name is not the product's"
for action in 'change:Next Wallpaper:Volgende achtergrond' 'show:Open:Openen' 'quit:Quit:Afsluiten'; do
  IFS=: read -r id english dutch <<<"$action"
  group=$(sed -n "/^\[Desktop Action $id\]/,/^\[/p" "$work/tolvan.desktop")
  grep -qx "Name=$english" <<<"$group" || fail_test "action $id does not default to \"$english\""
  grep -qx "Name\[nl\]=$dutch" <<<"$group" || fail_test "action $id is not \"$dutch\" in Dutch"
done

metainfo="$work/nl.vorne_software.tolvan.metainfo.xml"
sed -e 's/@VERSION@/1.0.0/' -e 's/@DATE@/2026-01-01/' "$root/assets/desktop/tolvan.metainfo.xml.in" >"$metainfo"
appstreamcli validate --no-net --pedantic "$metainfo" || fail_test "the metainfo does not validate"
# Every English paragraph, item, summary and caption has a Dutch and a Spanish one.
for tag in summary p li caption; do
  english=$(grep -c "<$tag>" "$metainfo" || true)
  [ "$english" -gt 0 ] || fail_test "no <$tag> in the metainfo"
  for lang in nl es; do
    translated=$(grep -c "<$tag xml:lang=\"$lang\">" "$metainfo" || true)
    [ "$translated" -eq "$english" ] || fail_test "$english <$tag> in English but $translated in \"$lang\""
  done
done
echo "menu entry, start at login and metainfo: three languages, valid"
