#!/bin/bash
# installer_test.sh INSTALLER WINDOWRECT: the installer under wine, in the session's prefix: a
# silent install for the whole machine, the Start-menu shortcut's target exists and starts the
# program, the uninstaller is registered, and a silent uninstall leaves nothing of it behind.
set -uo pipefail
installer=$1
probe=$2
title="Расчет параметров оповещения KELVO"
key='HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\KelvoCalculator'
failures=0

# expect WHAT COMMAND...: COMMAND's status decides.
expect() {
    local what=$1
    shift
    if "$@"; then
        echo "ok   $what"
    else
        echo "FAIL $what"
        failures=$((failures + 1))
    fi
}

# not COMMAND...: COMMAND fails (its output is not wanted).
not() {
    ! "$@" >/dev/null 2>&1
}

# within SECONDS COMMAND...: COMMAND succeeds within SECONDS.
within() {
    local deadline=$((SECONDS + $1))
    shift
    until "$@"; do
        [ "$SECONDS" -lt "$deadline" ] || return 1
        sleep 0.2
    done
}

window_shown() {
    wine "$probe" "$title" >/dev/null 2>&1
}

window_gone() {
    ! window_shown
}

if [ -z "${WINEPREFIX:-}" ] || [ -z "${DISPLAY:-}" ]; then
    echo "FAIL no wine session: run through scripts/windows-test.sh"
    exit 1
fi
drive=$WINEPREFIX/drive_c
folder="$drive/Program Files/KELVO Calculator"
shortcut="$drive/ProgramData/Microsoft/Windows/Start Menu/Programs/$title.lnk"
# Everything in the prefix's drive but the temporary folders, where the uninstaller runs from.
snapshot() {
    find "$drive" -path '*/Temp' -prune -o -print | sort
}
before=$(mktemp)
after=$(mktemp)
entry=$(mktemp --suffix=.reg)
trap 'rm -f "$before" "$after" "$entry"' EXIT

# entry_value NAME: the uninstall entry's string NAME, from an export of its key (reg query
# prints in the console's code page, where the C locale turns Cyrillic into '?').
entry_value() {
    wine reg export "$key" "$(winepath -w "$entry" | tr -d '\r')" /y >/dev/null 2>&1 || return 1
    iconv -f UTF-16 -t UTF-8 "$entry" | tr -d '\r' | sed -n "s/^\"$1\"=\"\(.*\)\"\$/\1/p"
}
snapshot >"$before"

# Every wine program is given a time limit: one that waits for a dialog nobody sees ends the test.
status=0
timeout -k 10 120 wine "$installer" /S || status=$?
expect "the silent install ends with status 0 within 120 s ($status; 124: still running)" \
    test "$status" -eq 0
expect "the program is in Program Files\\KELVO Calculator" test -f "$folder/KelvoCalculator.exe"
expect "its uninstaller too" test -f "$folder/uninstall.exe"
expect "the Start menu of all users has the shortcut \"$title\"" test -f "$shortcut"
# The link holds its target's Windows path: the one that names the program.
target=$({ strings -e l "$shortcut"; strings "$shortcut"; } 2>/dev/null |
    grep -o -i -m 1 '[A-Z]:\\.*KelvoCalculator\.exe' | head -n 1)
target_unix=$(winepath -u "${target:-none}" 2>/dev/null | tr -d '\r')
expect "the shortcut's target exists and is the installed program: ${target:-none}" \
    test -n "$target" -a -f "$target_unix" -a "$target_unix" -ef "$folder/KelvoCalculator.exe"
uninstall=$(wine reg query "$key" /v QuietUninstallString 2>/dev/null | tr -d '\r')
expect "the uninstaller is registered, silent with /S: ${uninstall##* REG_SZ }" \
    grep -q 'uninstall.exe" /S' <<<"$uninstall"
name=$(entry_value DisplayName)
expect "Apps and features lists it as \"$title\": \"$name\"" test "$name" = "$title"

# The shortcut, opened as Explorer would, starts the program.
wine start "$(winepath -w "$shortcut" | tr -d '\r')" >/dev/null 2>&1
expect "the shortcut starts the program: its window is there" within 30 window_shown
window=$(xdotool search --onlyvisible --name "$title" 2>/dev/null | head -n 1)
if [ -n "$window" ]; then
    timeout 15 xdotool windowactivate --sync "$window" key --clearmodifiers alt+F4 2>/dev/null
fi
expect "the program started from the shortcut closes" within 15 window_gone

# The uninstaller copies itself to the temporary folder and runs from there.
timeout -k 10 60 wine "$folder/uninstall.exe" /S
expect "the silent uninstall removes the program's folder" within 30 test ! -e "$folder"
expect "and the shortcut" test ! -e "$shortcut"
expect "and its registration" within 10 not wine reg query "$key"
snapshot >"$after"
left=$(comm -13 "$before" "$after")
expect "nothing is left behind in the prefix's drive${left:+: $left}" test -z "$left"

echo "$failures failure(s)"
[ "$failures" -eq 0 ]
