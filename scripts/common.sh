# shellcheck shell=bash
# Sourced by the scripts: die MESSAGE prints the message under the script's name and ends it;
# abspath PATH gives a path as the caller wrote it from the caller's folder, so that it still holds
# after the script changes folder (a bare name stays a command, found on PATH); median reads
# numbers, one a line (blank lines skipped), and prints their median ("nan" for none);
# kelvo_cache prints the machine's cache folder, kept outside every clone: $KELVO_CACHE, else
# /var/cache/kelvo, or ~/.cache/kelvo where that cannot be written; copy_checkout SOURCE DEST
# copies what a fresh clone of SOURCE holds, with its edits: the files git knows and the new ones
# it does not ignore (everything but build/ outside git), dated, as a clone's, when copied.
die() {
    echo "!! ${0##*/}: $*" >&2
    exit 1
}
abspath() {
    case $1 in */*) realpath -m -- "$1" ;; *) echo "$1" ;; esac
}
median() {
    # %.10g: instruction counts stay whole numbers.
    sort -g | awk 'NF { v[++n] = $1 }
        END { if (!n) { print "nan"; exit }
              printf "%.10g\n", n % 2 ? v[(n + 1) / 2] : (v[n / 2] + v[n / 2 + 1]) / 2 }'
}
kelvo_cache() {
    local cache=${KELVO_CACHE:-}
    if [ -z "$cache" ]; then
        cache=/var/cache/kelvo
        if ! mkdir -p "$cache" 2>/dev/null || [ ! -w "$cache" ]; then
            cache=${XDG_CACHE_HOME:-$HOME/.cache}/kelvo
        fi
    fi
    echo "$cache"
}
copy_checkout() {
    mkdir -p "$2"
    if git -C "$1" rev-parse --git-dir >/dev/null 2>&1; then
        (cd "$1" && git ls-files -z --cached --others --exclude-standard |
            tar --null --ignore-failed-read -T - -cf - 2>/dev/null) | tar -xmf - -C "$2"
    else
        tar --exclude=./build -C "$1" -cf - . | tar -xmf - -C "$2"
    fi
}
