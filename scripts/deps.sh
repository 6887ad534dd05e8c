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
