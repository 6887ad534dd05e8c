#!/bin/bash
# The screen-reader test with the real Orca: a private X server under openbox, session bus and
# accessibility bus, speech-dispatcher speaking Russian through espeak-ng into no sound device,
# then orca_test.py drives Orca and the program by keys and reads what Orca said.
# Usage: orca_run.sh PROGRAM [LAYOUT...]   (layouts: desktop laptop; both unless told)
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=scripts/session.sh
source "$here/../../../scripts/session.sh"
program=$1
shift

# A missing tool is a failure, not a skip: CI would otherwise pass without having looked.
missing=()
for tool in Xvfb openbox xdotool dbus-daemon dbus-send /usr/libexec/at-spi-bus-launcher \
    speech-dispatcher espeak-ng /usr/bin/python3; do
    command -v "$tool" >/dev/null 2>&1 || missing+=("$tool")
done
for module in pyatspi orca.orca speechd; do
    # Found, not imported: Orca's main module wants a display.
    /usr/bin/python3 -c "import importlib.util as u, sys; sys.exit(u.find_spec('$module') is None)" \
        2>/dev/null || missing+=("python module $module")
done
[ -e /usr/lib/speech-dispatcher-modules/sd_espeak-ng ] || missing+=("sd_espeak-ng")
[ ${#missing[@]} -eq 0 ] ||
    die "missing: ${missing[*]} (Debian: xvfb openbox xdotool dbus-daemon dbus-bin at-spi2-core" \
        "python3-pyatspi orca speech-dispatcher speech-dispatcher-espeak-ng espeak-ng)"

# Orca speaks Russian only in a Russian locale, which the set-up of scripts/test.sh generates.
locale -a 2>/dev/null | grep -qix 'ru_RU.utf-\?8' ||
    die "no ru_RU.UTF-8 locale, in which Orca speaks Russian: scripts/test.sh generates it" \
        "in its set-up (Debian: locales, then ru_RU.UTF-8 in /etc/locale.gen and locale-gen)"

work=$(mktemp -d)
pids=()
# shellcheck disable=SC2317  # run by the trap
stop_all() {
    local i
    for ((i = ${#pids[@]} - 1; i >= 0; i--)); do
        kill "${pids[i]}" 2>/dev/null || true
        wait "${pids[i]}" 2>/dev/null || true
    done
    # Orca's logs, to read what it did: ORCA_LOGS=FOLDER keeps them.
    if [ -n "${ORCA_LOGS:-}" ]; then
        mkdir -p "$ORCA_LOGS"
        cp "$work"/orca-*.log "$ORCA_LOGS"/ 2>/dev/null || true
    fi
    stop_private_session
}
trap stop_all EXIT

# Everything of this run keeps to its own folder: home, runtime folder, settings, buses.
unset QT_ACCESSIBILITY QT_LINUX_ACCESSIBILITY_ALWAYS_ON
export LANG=ru_RU.UTF-8 LANGUAGE=ru LC_ALL=ru_RU.UTF-8
start_private_session "$work" --accessibility

# Orca's mouse review finds windows through the window manager.
openbox --config-file /dev/null >"$work/openbox.log" 2>&1 &
pids+=($!)

# With no sound device the stock configuration can leave the next client waiting: the audio
# goes to an ALSA file sink on /dev/null, with a configuration of this run's own.
cat >"$HOME/.asoundrc" <<'EOF'
pcm.!default { type file slave.pcm "nowhere" file "/dev/null" format "raw" }
pcm.nowhere { type null }
EOF
speechd=$work/speechd
mkdir -p "$speechd/modules"
cp /etc/speech-dispatcher/modules/espeak-ng.conf "$speechd/modules/"
cat >"$speechd/speechd.conf" <<EOF
LogLevel 3
LogDir "$work"
AudioOutputMethod "alsa"
DefaultModule espeak-ng
AddModule "espeak-ng" "sd_espeak-ng" "espeak-ng.conf"
DefaultLanguage "ru"
DefaultVolume 100
EOF
export SPEECHD_ADDRESS=unix_socket:$work/speechd.sock
speech-dispatcher --run-single --timeout 0 --config-dir "$speechd" \
    --communication-method unix_socket --socket-path "$work/speechd.sock" \
    --pid-file "$work/speechd.pid" >"$work/speechd.out" 2>&1 &
pids+=($!)
for _ in $(seq 100); do
    [ -S "$work/speechd.sock" ] && break
    sleep 0.1
done
[ -S "$work/speechd.sock" ] || die "speech-dispatcher did not start: $(cat "$work/speechd.out")"

status=0
/usr/bin/python3 "$here/orca_test.py" --program "$program" --work "$work" "$@" || status=$?
exit "$status"
