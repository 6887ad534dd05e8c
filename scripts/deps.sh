# shellcheck shell=bash
# Sourced by the run and test scripts: installs the Debian packages that are missing.
# ensure_packages [--no-install-recommends] PKG... installs only what dpkg does not already have;
# the option keeps out what the packages only recommend (a whole desktop, for some managers).
# With KELVO_NO_INSTALL=1 (the test command's steps, after its set-up, and every CTest test) it
# changes nothing: it names what is missing and fails. It returns its failure, so that a caller
# can still say what it was doing.

ensure_packages() {
    local missing=() options=()
    local pkg
    if [ "${1:-}" = --no-install-recommends ]; then
        options=(--no-install-recommends)
        shift
    fi
    for pkg in "$@"; do
        if ! dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q 'install ok installed'; then
            missing+=("$pkg")
        fi
    done
    if [ ${#missing[@]} -eq 0 ]; then
        return 0
    fi
    if [ "${KELVO_NO_INSTALL:-0}" = 1 ]; then
        echo "!! missing Debian packages, which only the set-up installs: ${missing[*]}" >&2
        return 1
    fi
    echo ">> installing Debian packages: ${missing[*]}"
    local apt
    apt_command apt install -y "${options[@]}" "${missing[@]}" || return 1
    # The package lists of a fresh machine are empty or old.
    apt_locked "${apt[@]}" update -qq || return 1
    apt_locked "${apt[@]}" install -y -qq "${options[@]}" "${missing[@]}"
}

# apt_command NAME [ARG...]: sets the array NAME to the apt-get to run, as root or through password-less
# sudo, speaking English whatever the caller's language (apt_locked reads its messages), or says
# the command to run by hand (apt-get ARG...) and fails.
apt_command() {
    local -n command_=$1
    # sudo keeps no environment, so apt-get is told through env.
    command_=(env DEBIAN_FRONTEND=noninteractive LC_ALL=C LANGUAGE= apt-get)
    [ "$(id -u)" -eq 0 ] && return 0
    if command -v sudo >/dev/null 2>&1 && sudo -n true 2>/dev/null; then
        command_=(sudo "${command_[@]}")
        return 0
    fi
    echo "!! cannot change the system's packages: not root and no password-less sudo. Run:" >&2
    echo "   sudo apt-get ${*:2}" >&2
    return 1
}

# apt_locked APT-GET... runs apt-get and, while another program holds the package manager's lock
# (unattended upgrades on a freshly booted machine), waits for it and tries again, for at most
# KELVO_APT_WAIT seconds (900): apt-get itself gives up on a held lock at once. Its messages are
# read in English (apt_command runs it so); a lock still held at the end returns APT_STILL_LOCKED.
APT_STILL_LOCKED=75
apt_locked() {
    local limit=${KELVO_APT_WAIT:-900} pause=${KELVO_APT_PAUSE:-10} waited=0 status log
    log=$(mktemp)
    while :; do
        { "$@" 2>&1; echo $? >"$log.status"; } | tee "$log"
        status=$(cat "$log.status")
        if [ "$status" -eq 0 ] ||
            ! grep -Eq 'Could not get lock|Unable to acquire the dpkg frontend lock|Unable to lock' "$log"; then
            break
        fi
        if [ "$waited" -ge "$limit" ]; then
            echo "!! the package manager stayed locked by another program for $limit s" \
                "(KELVO_APT_WAIT sets how long to wait)" >&2
            status=$APT_STILL_LOCKED
            break
        fi
        echo ">> waiting for the package manager: another program holds its lock" \
            "($waited s of at most $limit s)" >&2
        sleep "$pause"
        waited=$((waited + pause))
    done
    rm -f "$log" "$log.status"
    return "$status"
}

# ensure_locale NAME (ru_RU.UTF-8): the locale is generated when the system has none of it
# (Orca speaks Russian only in a Russian locale); set-up only, never from inside a test.
ensure_locale() {
    local name=$1
    if locale -a 2>/dev/null | sed 's/utf8$/UTF-8/I' | grep -qix "$name"; then
        return 0
    fi
    echo ">> generating the $name locale"
    as_root sed -i "s/^# *\($name UTF-8\)/\1/" /etc/locale.gen || return 1
    if ! grep -q "^$name UTF-8" /etc/locale.gen; then
        echo "$name UTF-8" | as_root tee -a /etc/locale.gen >/dev/null || return 1
    fi
    as_root locale-gen >/dev/null
}

# ensure_source_package PACKAGE=VERSION: apt knows Debian's source packages, so that `apt-get
# source` fetches PACKAGE (Qt for Windows is built from Debian's own Qt source); set-up only.
ensure_source_package() {
    apt-get source --print-uris "$1" >/dev/null 2>&1 && return 0
    local list=/etc/apt/sources.list.d/kelvo-deb-src.sources apt status=0
    if [ "${KELVO_NO_INSTALL:-0}" = 1 ]; then
        echo "!! apt knows no source of $1, and only the set-up adds Debian's sources ($list)" >&2
        return 1
    fi
    apt_command apt update || return 1
    echo ">> adding Debian's source packages to apt ($list)"
    # apt refuses a second entry for the archive that names its key differently from the first,
    # so the entry follows the system's own: with the archive's keyring, or without.
    source_entry() {
        printf 'Types: deb-src\nURIs: http://deb.debian.org/debian\nSuites: bookworm bookworm-updates\n'
        printf 'Components: main\n%s' "$1"
    }
    source_entry "Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg
" | as_root tee "$list" >/dev/null || return 1
    apt_locked "${apt[@]}" update -qq || status=$?
    if [ "$status" != 0 ] && [ "$status" != "$APT_STILL_LOCKED" ]; then
        source_entry "" | as_root tee "$list" >/dev/null || return 1
        status=0
        apt_locked "${apt[@]}" update -qq || status=$?
    fi
    if [ "$status" != 0 ]; then
        as_root rm -f "$list"
        echo "!! cannot add Debian's source packages to apt" >&2
        return 1
    fi
}

# shellcheck disable=SC2034  # the package lists are for the scripts that source this one
# Packages that building the program needs.
BUILD_PACKAGES=(cmake g++ ninja-build qt6-base-dev qt6-base-dev-tools qt6-base-private-dev
    libqt6gui6 libfontconfig-dev libxcb1-dev libwayland-dev wayland-protocols fonts-liberation2)
# Packages that the tests need (scripts/test.sh installs them in its set-up): GoogleTest and
# Benchmark, the compiler cache, the X11 tools, the sanitizers' and fuzzer's clang, valgrind, the package checks, the
# desktop suite's managers and compositor, the screen reader and its speech, the linters.
# shellcheck disable=SC2034
TEST_PACKAGES=(libgtest-dev libgmock-dev libbenchmark-dev ccache xvfb xauth x11-xserver-utils xdotool
    xclip imagemagick clang libclang-rt-14-dev valgrind x11-utils python3 desktop-file-utils
    appstream dpkg-dev file lintian man-db libx11-dev libxdamage-dev at-spi2-core python3-pyatspi
    dbus-x11 openbox metacity dbus-daemon wmctrl x11-apps weston xwayland qt6-wayland orca
    speech-dispatcher speech-dispatcher-espeak-ng espeak-ng locales clang-format shellcheck pyflakes3
    python3-xlib)
# The same, without what they only recommend: the other managers of the desktop suite (kwin
# alone would bring in most of a Plasma desktop, 618 packages instead of 139), and devscripts'
# hardening-check for the package's program.
# shellcheck disable=SC2034
TEST_PACKAGES_NO_RECOMMENDS=(xfwm4 xfce4-settings fluxbox kwin-x11 kwin-style-breeze i3-wm
    devscripts)
# Packages that packing the program as a Debian package needs: dpkg-shlibdeps (dpkg-dev) and file
# find the libraries it links, so that the package depends on them.
# shellcheck disable=SC2034
PACKAGE_PACKAGES=(dpkg-dev file)

# as_root COMMAND... runs COMMAND as root (directly, or through password-less sudo).
as_root() {
    if [ "$(id -u)" -eq 0 ]; then
        "$@"
    elif command -v sudo >/dev/null 2>&1 && sudo -n true 2>/dev/null; then
        sudo "$@"
    else
        echo "!! not root and no password-less sudo: cannot run $*" >&2
        return 1
    fi
}

# Packages that building Qt for Windows needs (scripts/windows-qt.sh): the cross compilers, the
# host Qt whose tools generate code for the target, and what unpacks Debian's source package.
# With their recommendations the cross compilers and wine bring in hundreds of packages more.
WINDOWS_QT_PACKAGES=(cmake ninja-build perl dpkg-dev xz-utils g++-mingw-w64-x86-64-posix
    gcc-mingw-w64-x86-64-posix binutils-mingw-w64-x86-64 qt6-base-dev qt6-base-dev-tools)
# Building the program, its tests and packages for Windows (scripts/windows-package.sh); Info-ZIP
# packs the zip.
# shellcheck disable=SC2034
WINDOWS_PACKAGES=("${WINDOWS_QT_PACKAGES[@]}" googletest nsis zip)
# Running them under wine on a private X server (scripts/windows-test.sh).
# shellcheck disable=SC2034
WINDOWS_TEST_PACKAGES=(wine wine64 fonts-wine fonts-liberation2 xvfb xauth openbox xdotool x11-utils
    xclip imagemagick python3)
