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
    local apt=(apt-get)
    if [ "$(id -u)" -ne 0 ]; then
        if command -v sudo >/dev/null 2>&1 && sudo -n true 2>/dev/null; then
            apt=(sudo apt-get)
        else
            echo "!! cannot install packages: not root and no password-less sudo. Run:" >&2
            echo "   sudo apt-get install -y ${options[*]} ${missing[*]}" >&2
            exit 1
        fi
    fi
    # The package lists of a fresh machine are empty or old.
    DEBIAN_FRONTEND=noninteractive "${apt[@]}" update -qq
    DEBIAN_FRONTEND=noninteractive "${apt[@]}" install -y -qq "${options[@]}" "${missing[@]}"
}

# shellcheck disable=SC2034  # the package lists are for the scripts that source this one
# Packages that building the program needs.
BUILD_PACKAGES=(cmake g++ ninja-build qt6-base-dev qt6-base-dev-tools qt6-base-private-dev
    libqt6gui6 libfontconfig-dev libxcb1-dev libwayland-dev wayland-protocols fonts-liberation2)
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
