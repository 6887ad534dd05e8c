# shellcheck shell=bash
# Sourced by the scripts: die MESSAGE prints the message under the script's name and ends it;
# abspath PATH gives a path as the caller wrote it from the caller's folder, so that it still holds
# after the script changes folder (a bare name stays a command, found on PATH); median reads
# numbers, one a line (blank lines skipped), and prints their median ("nan" for none).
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
