#!/usr/bin/env bash
# The release under Wine, in a fresh Wine prefix and on a display of its own: the zip holds exactly
# the shipped files; a silent install puts them into the user's programs folder with the Start-menu
# shortcut and the uninstall entry; the installed tool starts and writes its settings; an install
# over it keeps the settings; a silent uninstall removes what was installed and keeps the settings,
# and with /REMOVESETTINGS removes what the tool made and the folder when nothing else is left in it.
# An older release (the same programs, packaged here under a lower build number with its own
# ToolVer.ini) installed into a folder of the player's choice is upgraded in place.
# Given the public key the release was signed with, the zip and the updater served beside it carry
# minisign signatures for their names and builds.
# Usage: installer_test.sh <package folder> <release name> <work folder> [<public key>]
set -euo pipefail
package=$1 release=$2 work=$3 public_key=${4:-}
zip="$package/$release.zip"
setup="$package/$release-setup.exe"
source "$(dirname "$0")/../../scripts/lib/display.sh"

fail() {
  echo "FAIL: $*" >&2
  exit 1
}
check() {
  local what=$1
  shift
  "$@" || fail "$what"
}

shipped=(Login.dll Tavrix.exe ToolVer.ini tavro.DAT tavroUpdateTool.exe tvocomm.dll)
key='HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall\Tavrix'

# --- the zip ---
[ -f "$zip" ] || fail "missing $zip"
[ -f "$setup" ] || fail "missing $setup"
zip_names=$(unzip -Z1 "$zip" | LC_ALL=C sort | tr '\n' ' ')
[ "$zip_names" = "${shipped[*]} " ] || fail "the zip holds [$zip_names], expected [${shipped[*]}]"
rm -rf "$work"
mkdir -p "$work/zip"
unzip -q "$zip" -d "$work/zip"

# --- the signatures ---
if [ -n "$public_key" ]; then
  build=${release#Tavrix-}
  build=${build%%-*}
  build=${build##*.}
  updater_version=$(sed -n 's/^ver=\([0-9]*\).*/\1/p' "$work/zip/ToolVer.ini")
  check "the served updater is the zip's" cmp -s "$package/tavroUpdateTool.exe" "$work/zip/tavroUpdateTool.exe"
  for signed in "$release.zip:$build" "tavroUpdateTool.exe:$updater_version"; do
    name=${signed%%:*}
    comment=$(minisign -V -Q -p "$public_key" -m "$package/$name" -x "$package/$name.sig") ||
      fail "$name.sig does not verify"
    [ "$comment" = "tavrix ${signed#*:} $name" ] || fail "$name is signed as '$comment'"
  done
fi

# --- a fresh prefix and display ---
export WINEPREFIX="$work/prefix" WINEARCH=win64 WINEDEBUG=-all LC_ALL=zh_CN.UTF-8
# No Mono or Gecko; no menu entries or file associations on the host for the shortcut.
export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
unset DISPLAY
ensure_display
trap 'wineserver -k 2>/dev/null || true; [ -n "${TAVRIX_XVFB_PID:-}" ] && kill "$TAVRIX_XVFB_PID" 2>/dev/null || true' EXIT
wineboot -i >/dev/null 2>&1 || true
wineserver -w

windows_folder() {
  winepath -u "$(wine cmd /c echo "%$1%" 2>/dev/null | tr -d '\r')" 2>/dev/null
}
local_appdata=$(windows_folder LOCALAPPDATA)
appdata=$(windows_folder APPDATA)
dir="$local_appdata/Programs/Tavrix"
shortcut="$appdata/Microsoft/Windows/Start Menu/Programs/飞车Tavrix.lnk"
[ -d "$local_appdata" ] && [ -d "$appdata" ] || fail "the prefix's user folders are missing"
[ ! -e "$dir" ] || fail "the prefix is not fresh: $dir exists"

run_and_wait() {
  wine "$@" >/dev/null 2>&1 || fail "$* ended with $?"
  wineserver -w
}
uninstall_values() {
  wine reg query "$key" 2>/dev/null | tr -d '\r' | iconv -f GBK -t UTF-8
}
value_of() {
  printf '%s\n' "$2" | sed -n "s/^ *$1 *REG_[A-Z]* *//p"
}
program_files_as_shipped() {
  local name
  for name in "${shipped[@]}"; do
    cmp -s "$work/zip/$name" "$dir/$name" || return 1
  done
}
tool_window_shown() { xdotool search --name 'Tavrix' >/dev/null 2>&1; }
# Runs the check every half second until it holds, for up to a minute; its last answer.
wait_for() {
  for _ in $(seq 120); do
    "$@" && return 0
    sleep 0.5
  done
  "$@"
}
folder_names() {
  (cd "$dir" && LC_ALL=C ls -A | tr '\n' ' ')
}

# --- silent install ---
run_and_wait "$setup" /S
[ "$(folder_names)" = "${shipped[*]} uninstall.exe " ] || fail "installed folder holds [$(folder_names)]"
check "the installed files differ from the zip's" program_files_as_shipped
[ -f "$shortcut" ] || fail "no Start-menu shortcut $shortcut"
windows_dir=$(winepath -w "$dir")
grep -aqF "$windows_dir\\Tavrix.exe" "$shortcut" || fail "the shortcut does not lead to $windows_dir\\Tavrix.exe"

values=$(uninstall_values) || fail "no uninstall key"
version=${release#Tavrix-}
version=${version%%-*}
size=0
for name in "${shipped[@]}"; do size=$((size + $(stat -c %s "$dir/$name"))); done
expected=(
  "DisplayName|飞车Tavrix"
  "DisplayVersion|$version"
  "Publisher|Tavrix"
  "DisplayIcon|$windows_dir\\Tavrix.exe,0"
  "InstallLocation|$windows_dir"
  "UninstallString|\"$windows_dir\\uninstall.exe\""
  "QuietUninstallString|\"$windows_dir\\uninstall.exe\" /S"
  "EstimatedSize|$(printf '0x%x' $(((size + 1023) / 1024)))"
  "NoModify|0x1"
  "NoRepair|0x1"
)
for row in "${expected[@]}"; do
  name=${row%%|*} want=${row#*|}
  got=$(value_of "$name" "$values")
  [ "$got" = "$want" ] || fail "uninstall value $name is [$got], expected [$want]"
done

# --- the installed tool starts and writes its settings beside itself ---
wine "$dir/Tavrix.exe" >/dev/null 2>&1 &
tool=$!
wait_for test -s "$dir/Config.ini" || true
wait_for tool_window_shown || fail "the installed tool shows no window"
[ -s "$dir/Config.ini" ] || fail "the installed tool wrote no Config.ini"
grep -q '^VerySuperMode=1' "$dir/Config.ini" || fail "Config.ini lacks the first-run switches"
# The first frame it keeps for its next start, written once the window shows.
wait_for test -s "$dir/FirstFrame.cache" || fail "the installed tool kept no first frame"
wineserver -k
wait "$tool" || true
# What the player and the tool keep beside the programs: a chosen game path and a downloaded client.
printf 'GamePath=C:\\Games\\QQSpeed\\QQSpeed_Launch.exe\r\n' >>"$dir/Config.ini"
mkdir -p "$dir/Netgild"
echo client >"$dir/Netgild/netgild.exe"
settings=$(sha256sum <"$dir/Config.ini")
# Everything in the folder that the installer did not put there (the tool writes ver.ini too).
not_installed=$(folder_names | tr ' ' '\n' | grep -vxF -e uninstall.exe "${shipped[@]/#/-e}" | tr '\n' ' ')

# --- a second install over the running tool: it is closed, program files renewed, settings untouched ---
echo damaged >"$dir/tavro.DAT"
wine "$dir/Tavrix.exe" >/dev/null 2>&1 &
tool=$!
wait_for tool_window_shown || fail "the installed tool shows no window the second time"
run_and_wait "$setup" /S
wait "$tool" || true
! tool_window_shown || fail "the install left the running tool open"
[ "$(sha256sum <"$dir/Config.ini")" = "$settings" ] || fail "the second install changed Config.ini"
check "the second install did not renew the program files" program_files_as_shipped
[ -f "$dir/Netgild/netgild.exe" ] || fail "the second install removed the tool's download"

# --- silent uninstall: the programs go, the settings stay ---
run_and_wait "$dir/uninstall.exe" /S
[ "$(folder_names)" = "$not_installed" ] || fail "after uninstalling the folder holds [$(folder_names)]"
[ "$(sha256sum <"$dir/Config.ini")" = "$settings" ] || fail "the uninstall changed Config.ini"
[ ! -e "$shortcut" ] || fail "the uninstall left the shortcut"
! uninstall_values >/dev/null || fail "the uninstall left the uninstall key"

# --- install again, then a silent uninstall with /REMOVESETTINGS removes the folder ---
run_and_wait "$setup" /S
[ "$(sha256sum <"$dir/Config.ini")" = "$settings" ] || fail "installing again changed Config.ini"
run_and_wait "$dir/uninstall.exe" /S /REMOVESETTINGS
[ ! -e "$dir" ] || fail "/REMOVESETTINGS left [$(folder_names)]"
[ -d "$local_appdata/Programs" ] || fail "/REMOVESETTINGS removed the programs folder itself"
! uninstall_values >/dev/null || fail "the uninstall left the uninstall key"

# --- installed into a folder that holds the player's own files: /REMOVESETTINGS removes what the
# tool made, keeps everything else and the folder ---
run_and_wait "$setup" /S
mkdir -p "$dir/存档" "$dir/Netgild" "$dir/TavrixUpdate.old"
echo mine >"$dir/存档/race.sav"
echo mine >"$dir/readme.txt"
echo settings >"$dir/Config.ini"
echo client >"$dir/Netgild/netgild.exe"
echo part >"$dir/Netgild.zip.down"
echo old >"$dir/TavrixUpdate.old/Tavrix.exe"
echo dump >"$dir/Tavrix-crash-20261213-080000.dmp"
echo frame >"$dir/FirstFrame.cache"
run_and_wait "$dir/uninstall.exe" /S /REMOVESETTINGS
[ "$(folder_names)" = "readme.txt 存档 " ] || fail "/REMOVESETTINGS in a shared folder left [$(folder_names)]"
[ "$(cat "$dir/存档/race.sav")" = mine ] || fail "/REMOVESETTINGS touched the player's own files"
rm -rf "$dir"

# --- an upgrade over an older release installed into a folder of the player's choice: the running
# older tool is closed, the programs renewed in that folder, its settings kept, the entry renewed ---
installer=$(realpath "$package/../installer")
older_version="${version%.*}.$((${version##*.} - 1))"
older_setup="$work/Tavrix-$older_version-setup.exe"
mkdir -p "$work/older/stage"
cp "$installer/stage/"* "$work/older/stage/"
printf '[UpdateVer]\r\nver=1\r\n' >"$work/older/stage/ToolVer.ini"
sed "s|$installer/stage/|$work/older/stage/|" "$installer/files.nsh" >"$work/older/files.nsh"
makensis -INPUTCHARSET UTF8 -V1 "-DVERSION=$older_version" -DPUBLISHER=Tavrix "-DFILES=$work/older/files.nsh" \
  "-DART=$installer/art" "-DICON=$(dirname "$0")/../../res/images/tavrix_128.ico" "-DOUTFILE=$older_setup" \
  "$(dirname "$0")/../../packaging/tavrix.nsi" >/dev/null || fail "the older package could not be made"
chosen="$local_appdata/Games/飞车Tavrix"
run_and_wait "$older_setup" /S "/D=$(winepath -w "$chosen")"
[ "$(value_of DisplayVersion "$(uninstall_values)")" = "$older_version" ] || fail "the older release is not installed"
cmp -s "$work/older/stage/ToolVer.ini" "$chosen/ToolVer.ini" || fail "the older release's files are not installed"
# The older tool's own settings, with a game path the player chose.
wine "$chosen/Tavrix.exe" >/dev/null 2>&1 &
tool=$!
wait_for grep -qs '^VerySuperMode=1' "$chosen/Config.ini" || true
wineserver -k
wait "$tool" || true
printf 'GamePath=D:\\QQSpeed\\QQSpeed_Launch.exe\r\n' >>"$chosen/Config.ini"
settings=$(sha256sum <"$chosen/Config.ini")
wine "$chosen/Tavrix.exe" >/dev/null 2>&1 &
tool=$!
wait_for tool_window_shown || fail "the older tool shows no window"
run_and_wait "$setup" /S
wait "$tool" || true
! tool_window_shown || fail "the upgrade left the older tool open"
[ ! -e "$dir" ] || fail "the upgrade installed into the default folder instead of the chosen one"
dir=$chosen
check "the upgrade did not renew the program files" program_files_as_shipped
[ "$(sha256sum <"$dir/Config.ini")" = "$settings" ] || fail "the upgrade changed the settings"
values=$(uninstall_values) || fail "no uninstall key after the upgrade"
[ "$(value_of DisplayVersion "$values")" = "$version" ] || fail "the upgrade left DisplayVersion at the older one"
[ "$(value_of InstallLocation "$values")" = "$(winepath -w "$dir")" ] || fail "the upgrade moved the entry's folder"
run_and_wait "$dir/uninstall.exe" /S /REMOVESETTINGS
[ ! -e "$dir" ] || fail "uninstalling the upgraded release left [$(folder_names)]"

wineserver -k 2>/dev/null || true
rm -rf "$work"
echo "PASS"
