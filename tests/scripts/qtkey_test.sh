#!/bin/bash
# The cache key of Qt for Windows (scripts/windows-qt.sh --key): the same inputs give the same
# folder, and a change to anything that shapes the build gives another (so the Qt built from the
# old inputs is never taken): a patch to Qt's source, an option, the toolchain file, a Debian
# revision of the cross binutils or of the Windows headers, the compiler flags of the environment;
# a change to the script that drives the build alone keeps the folder (no needless rebuild).
#   qtkey_test.sh SOURCE_DIR
set -euo pipefail
failed=()
fail() { failed+=("$*"); }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# A copy of what the key reads, to change one input at a time.
mkdir -p "$work/tree/scripts" "$work/tree/packaging/windows" "$work/bin"
cp "$1/scripts/windows-qt.sh" "$1/scripts/windows-qt-recipe.sh" "$1/scripts/deps.sh" \
    "$1/scripts/common.sh" "$work/tree/scripts/"
cp "$1/packaging/windows/mingw-w64-x86_64.cmake" "$work/tree/packaging/windows/"
script=$work/tree/scripts/windows-qt.sh
recipe=$work/tree/scripts/windows-qt-recipe.sh
key() { KELVO_CACHE=$work/cache bash "$script" --key; }
unset CFLAGS CXXFLAGS LDFLAGS

first=$(key)
echo "key: $first"
[[ $first == "$work/cache/qt-6.4.2-mingw-"* ]] || fail "the folder is not in the cache: $first"
[ "$(key)" = "$first" ] || fail "the same inputs gave another folder"
[ -e "$work/cache" ] && fail "--key built or created something"

# changed WHAT: the key after the change differs from the first.
changed() {
    [ "$(key)" != "$first" ] || fail "the key did not change with $1"
}

# One patch to Qt's source, and one option, each changed by a character.
grep -q "s/^#ifdef Q_OS_WIN\$/#if 0/" "$recipe" || fail "the test no longer finds the Direct3D patch"
sed -i 's|s/^#ifdef Q_OS_WIN\$/#if 0/|s/^#ifdef Q_OS_WIN$/#if 00/|' "$recipe"
changed "a patch to Qt's source"
cp "$1/scripts/windows-qt-recipe.sh" "$recipe"
[ "$(key)" = "$first" ] || fail "the restored recipe gave another folder"
grep -q -- -DFEATURE_jpeg=OFF "$recipe" || fail "the test no longer finds the JPEG option"
sed -i 's/-DFEATURE_jpeg=OFF/-DFEATURE_jpeg=ON/' "$recipe"
changed "an option"
cp "$1/scripts/windows-qt-recipe.sh" "$recipe"

echo "# another line" >>"$script"
[ "$(key)" = "$first" ] || fail "a change to the driving script alone gave another folder"
cp "$1/scripts/windows-qt.sh" "$script"

for flags in CFLAGS CXXFLAGS LDFLAGS; do
    now=$(export "$flags=-O1" && key)
    [ "$now" != "$first" ] || fail "the key did not change with $flags in the environment"
done

echo "# another line" >>"$work/tree/packaging/windows/mingw-w64-x86_64.cmake"
changed "the toolchain file"
cp "$1/packaging/windows/mingw-w64-x86_64.cmake" "$work/tree/packaging/windows/"

# A new Debian revision of one package, through a dpkg-query that reports it so when asked
# about it (and answers every other question as the real one).
for package in binutils-mingw-w64-x86-64 mingw-w64-x86-64-dev g++-mingw-w64-x86-64-posix; do
    cat >"$work/bin/dpkg-query" <<EOF
#!/bin/bash
case " \$* " in
    *" $package "*) { /usr/bin/dpkg-query "\$@" | grep -v '^$package '; echo "$package 99"; } ;;
    *) exec /usr/bin/dpkg-query "\$@" ;;
esac
EOF
    chmod +x "$work/bin/dpkg-query"
    now=$(PATH=$work/bin:$PATH key)
    [ "$now" != "$first" ] || fail "the key did not change with a new revision of $package"
done

if [ ${#failed[@]} -gt 0 ]; then
    printf 'FAIL: %s\n' "${failed[@]}"
    exit 1
fi
echo "the key covers the patch, the options, the toolchain file, the packages and the flags"
