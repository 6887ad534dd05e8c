# Sourced by the run and test scripts: installs the Debian packages that are missing.
# ensure_packages PKG... installs only what dpkg does not already have.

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

# install_missing APT-OPTION... -- PKG... installs the packages dpkg does not already have.
install_missing() {
    local options=()
    while [ "$1" != "--" ]; do
        options+=("$1")
        shift
    done
    shift
    local missing=()
    local pkg
    for pkg in "$@"; do
        if ! dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q 'install ok installed'; then
            missing+=("$pkg")
        fi
    done
    if [ ${#missing[@]} -eq 0 ]; then
        return 0
    fi
    echo ">> installing Debian packages: ${missing[*]}"
    if [ "$(id -u)" -ne 0 ] && ! { command -v sudo >/dev/null 2>&1 && sudo -n true 2>/dev/null; }; then
        echo "!! cannot install packages: not root and no password-less sudo. Run:" >&2
        echo "   sudo apt-get install -y ${options[*]} ${missing[*]}" >&2
        exit 1
    fi
    # The package lists of a fresh machine are empty or old.
    as_root env DEBIAN_FRONTEND=noninteractive apt-get update -qq
    as_root env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "${options[@]}" "${missing[@]}"
}

ensure_packages() {
    install_missing -- "$@"
}

# The cross compilers and wine bring in hundreds of packages more with their recommendations.
ensure_packages_no_recommends() {
    install_missing --no-install-recommends -- "$@"
}

# Packages that building the program needs.
BUILD_PACKAGES=(cmake g++ ninja-build qt6-base-dev qt6-base-dev-tools libqt6gui6 libfontconfig-dev
    libxcb1-dev fonts-liberation2)

# Packages that building Qt for Windows needs (scripts/windows-qt.sh): the cross compilers, the
# host Qt whose tools generate code for the target, and what unpacks Debian's source package.
WINDOWS_QT_PACKAGES=(cmake ninja-build perl dpkg-dev xz-utils g++-mingw-w64-x86-64-posix
    gcc-mingw-w64-x86-64-posix binutils-mingw-w64-x86-64 qt6-base-dev qt6-base-dev-tools)
# Building the program, its tests and packages for Windows (scripts/windows-package.sh).
WINDOWS_PACKAGES=("${WINDOWS_QT_PACKAGES[@]}" googletest nsis)
# Running them under wine on a private X server (scripts/windows-test.sh).
WINDOWS_TEST_PACKAGES=(wine wine64 fonts-wine fonts-liberation2 xvfb xauth openbox xdotool x11-utils
    xclip imagemagick python3)
