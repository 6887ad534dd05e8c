# shellcheck shell=bash
# Sourced by the run and test scripts: installs the Debian packages that are missing.
# ensure_packages [--no-install-recommends] PKG... installs only what dpkg does not already have;
# the option keeps out what the packages only recommend (a whole desktop, for some managers).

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
    echo ">> installing Debian packages: ${missing[*]}"
    # sudo keeps no environment, so apt-get is told through env.
    local apt=(env DEBIAN_FRONTEND=noninteractive apt-get)
    if [ "$(id -u)" -ne 0 ]; then
        if command -v sudo >/dev/null 2>&1 && sudo -n true 2>/dev/null; then
            apt=(sudo "${apt[@]}")
        else
            echo "!! cannot install packages: not root and no password-less sudo. Run:" >&2
            echo "   sudo apt-get install -y ${options[*]} ${missing[*]}" >&2
            exit 1
        fi
    fi
    # The package lists of a fresh machine are empty or old.
    apt_locked "${apt[@]}" update -qq || exit 1
    apt_locked "${apt[@]}" install -y -qq "${options[@]}" "${missing[@]}" || exit 1
}

# apt_locked APT-GET... runs apt-get and, while another program holds the package manager's lock
# (unattended upgrades on a freshly booted machine), waits for it and tries again, for at most
# KELVO_APT_WAIT seconds (900): apt-get itself gives up on a held lock at once.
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
    as_root sed -i "s/^# *\($name UTF-8\)/\1/" /etc/locale.gen
    grep -q "^$name UTF-8" /etc/locale.gen || echo "$name UTF-8" | as_root tee -a /etc/locale.gen >/dev/null
    as_root locale-gen >/dev/null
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
        exit 1
    fi
}

# Packages that building Qt for Windows needs (scripts/windows-qt.sh): the cross compilers, the
# host Qt whose tools generate code for the target, and what unpacks Debian's source package.
# With their recommendations the cross compilers and wine bring in hundreds of packages more.
WINDOWS_QT_PACKAGES=(cmake ninja-build perl dpkg-dev xz-utils g++-mingw-w64-x86-64-posix
    gcc-mingw-w64-x86-64-posix binutils-mingw-w64-x86-64 qt6-base-dev qt6-base-dev-tools)
# Building the program, its tests and packages for Windows (scripts/windows-package.sh).
# shellcheck disable=SC2034
WINDOWS_PACKAGES=("${WINDOWS_QT_PACKAGES[@]}" googletest nsis)
# Running them under wine on a private X server (scripts/windows-test.sh).
# shellcheck disable=SC2034
WINDOWS_TEST_PACKAGES=(wine wine64 fonts-wine fonts-liberation2 xvfb xauth openbox xdotool x11-utils
    xclip imagemagick python3)
