#!/usr/bin/env bash
# The Windows installer under Wine, in a prefix of its own: a silent install puts every file where
# it belongs and writes the uninstall entry, the installed program opens its window, the installed
# module passes the Windows VST3 host suite, and a silent uninstall takes away every installed file
# and the entry but keeps the user's settings. Also compares the installer's version resource and
# icons with the program's, and the zip's files with the installed ones.
# usage: windows-test.sh <dist-dir> <windows-build-dir>
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"
dist=$(absolute_folder "$1")
build=$(absolute_folder "$2")
setup="${dist}/Corvid-${version}-windows-x64-setup.exe"
archive="${dist}/Corvid-${version}-windows-x64.zip"
[[ -f "$setup" && -f "$archive" ]] || { echo "FAIL: no ${setup} or ${archive}" >&2; exit 1; }

# Debian's Python, which has python3-pefile.
/usr/bin/python3 "${here}/compare-version-resources.py" "$setup" "${build}/Corvid_artefacts/Release/Standalone/Corvid.exe" \
  || fail "the installer's version resource or icons differ from the program's"

prefix="${build}/packaging-wine-prefix"
"${here}/../windows/make-prefix.sh" "$prefix"
export WINEPREFIX=$prefix WINEARCH=win64 WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
work=$(mktemp -d)
xvfb_pid=
cleanup() {
  /usr/lib/wine/wineserver -k 2>/dev/null || true
  [[ -z $xvfb_pid ]] || { kill "$xvfb_pid" 2>/dev/null || true; wait "$xvfb_pid" 2>/dev/null || true; }
  rm -rf "$work"
}
trap cleanup EXIT
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"${work}/display" >"${work}/xvfb.log" 2>&1 &
xvfb_pid=$!
for _ in $(seq 100); do [[ -s "${work}/display" ]] && break; sleep 0.1; done
[[ -s "${work}/display" ]] || { cat "${work}/xvfb.log" >&2; echo "FAIL: Xvfb did not start" >&2; exit 1; }
export DISPLAY=:$(head -n1 "${work}/display")
wine() { /usr/lib/wine/wine64 "$@" 2> >(grep -v '^ALSA lib ' >&2); }
key='HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\Corvid'

drive_c="${prefix}/drive_c"
program_dir="${drive_c}/Program Files/Quarry Lane Systems/Corvid"
bundle="${drive_c}/Program Files/Common Files/VST3/Corvid.vst3"
shortcut="${drive_c}/ProgramData/Microsoft/Windows/Start Menu/Programs/Corvid.lnk"
presets="${drive_c}/ProgramData/VST3 Presets/Quarry Lane Systems/Corvid"

wine "$setup" /S || fail "silent install"
/usr/lib/wine/wineserver --wait
unzip -q "$archive" -d "${work}/zip"
cmp -s "${work}/zip/Corvid.exe" "${program_dir}/Corvid.exe" || fail "installed Corvid.exe is not the program"
diff -r "${work}/zip/Corvid.vst3" "$bundle" > /dev/null || fail "installed Corvid.vst3 is not the bundle"
[[ -f "${program_dir}/Uninstall.exe" ]] || fail "no uninstaller"
# Where Windows VST3 hosts list a plug-in's presets for every user, the archive's presets byte for byte.
[[ -n "$(find "${work}/zip/presets" -name '*.vstpreset')" ]] || fail "the archive holds no presets"
while IFS= read -r preset; do
  cmp -s "$preset" "${presets}/$(basename "$preset")" || fail "no $(basename "$preset") in ${presets}"
done < <(find "${work}/zip/presets" -name '*.vstpreset')
[[ -f "$shortcut" ]] || fail "no Start-menu shortcut"
entry=$(wine reg query "$key" 2>/dev/null | tr -d '\r') || fail "no uninstall entry"
for value in "DisplayName    REG_SZ    Corvid" "DisplayVersion    REG_SZ    ${version}" \
             "Publisher    REG_SZ    Quarry Lane Systems" "EstimatedSize    REG_DWORD    0x" \
             "UninstallString    REG_SZ    \"C:\\Program Files\\Quarry Lane Systems\\Corvid\\Uninstall.exe\""; do
  grep -qF "$value" <<< "$entry" || fail "uninstall entry lacks: ${value}"
done

# The installed program opens its window.
wine "C:\\Program Files\\Quarry Lane Systems\\Corvid\\Corvid.exe" > "${work}/program.log" 2>&1 &
window=
for _ in $(seq 600); do
  window=$(xwininfo -root -tree 2>/dev/null | grep -F '"Corvid"' || true)
  [[ -n "$window" ]] && break
  sleep 0.1
done
[[ -n "$window" ]] || fail "the installed Corvid.exe opened no window named Corvid"
/usr/lib/wine/wineserver -k 2>/dev/null || true
/usr/lib/wine/wineserver --wait 2>/dev/null || true

# The host suite names the module by its build-tree path on Z:. In this prefix Z: is a folder in
# which that path leads to the installed bundle, so the suite loads what the installer put down.
host_suite="${build}/corvid_windows_vst3_host_tests.exe"
if [[ -f "$host_suite" ]]; then
  fake_root="${prefix}/z-root"
  mkdir -p "${fake_root}${build}/Corvid_artefacts/Release/VST3"
  ln -s "$bundle" "${fake_root}${build}/Corvid_artefacts/Release/VST3/Corvid.vst3"
  # The suite itself (and any DLL beside it) is reached through Y:, which maps the real root.
  ln -sfn / "${prefix}/dosdevices/y:"
  rm -f "${prefix}/dosdevices/z:"
  ln -s "$fake_root" "${prefix}/dosdevices/z:"
  wine "Y:${host_suite//\//\\}" --gtest_brief=1 > "${work}/host.log" 2>&1 \
    || { tail -30 "${work}/host.log" >&2; fail "the Windows VST3 host suite on the installed module"; }
  /usr/lib/wine/wineserver --wait 2>/dev/null || true
  rm -f "${prefix}/dosdevices/z:" && ln -s / "${prefix}/dosdevices/z:"
  rm -f "${prefix}/dosdevices/y:"
else
  fail "no ${host_suite}; build the Windows tests first"
fi

# A settings file of the user's, then the silent uninstall.
# %APPDATA% of the prefix's one user (Wine names the folder after the account running it).
user_dir=$(find "${drive_c}/users" -mindepth 1 -maxdepth 1 -type d ! -name Public | head -n1)
settings_dir="${user_dir}/AppData/Roaming/Corvid"
mkdir -p "$settings_dir"
echo '<?xml version="1.0"?><PROPERTIES/>' > "${settings_dir}/Corvid.settings"
wine "C:\\Program Files\\Quarry Lane Systems\\Corvid\\Uninstall.exe" /S || fail "silent uninstall"
/usr/lib/wine/wineserver --wait
for gone in "${program_dir}" "$bundle" "$shortcut" "${drive_c}/Program Files/Quarry Lane Systems" \
            "${drive_c}/ProgramData/VST3 Presets"; do
  [[ ! -e "$gone" ]] || fail "left after uninstall: ${gone}"
done
wine reg query "$key" > /dev/null 2>&1 && fail "the uninstall entry is still there"
[[ -f "${settings_dir}/Corvid.settings" ]] || fail "the uninstaller removed the user's settings"

finish "Windows installer"
