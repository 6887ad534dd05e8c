# shellcheck shell=bash
# Sourced by the script tests: a scratch folder removed on exit ($work), fail MESSAGE to note a
# failed case and go on, and finish MESSAGE to end with the status the cases earned, saying
# MESSAGE when every case passed.
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() {
    echo "FAIL: $*"
    failures=$((failures + 1))
}
finish() {
    [ "$failures" = 0 ] || exit 1
    echo "$1"
}
