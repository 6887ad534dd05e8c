#!/bin/bash
# The sanitizers' options of scripts/sanitize.sh (scripts/sanitizers.sh) in a clone whose folder
# has a space, Cyrillic letters and a colon in its path: a program that leaks in a function the
# suppressions name runs clean, so the file was found and read, and the same program with the
# suppression taken out is caught leaking, so the leak is there to be suppressed.
#   sanitizeroptions_test.sh SOURCE_DIR
set -euo pipefail
source "$1/scripts/common.sh"
source "$1/scripts/sanitizers.sh"
command -v g++ >/dev/null || die "no g++"
# shellcheck source=tests/scripts/testing.sh
source "$(dirname "$0")/testing.sh"

root="$work/сборка kelvo: копия/tree"
mkdir -p "$root/scripts"
cat >"$work/leak.cpp" <<'EOF'
#include <cstdlib>
extern "C" __attribute__((noinline)) void* kelvo_deliberate_leak() { return std::malloc(64); }
void* volatile kept;
int main() {
    kept = kelvo_deliberate_leak();
    kept = nullptr;
    return 0;
}
EOF
g++ -fsanitize=address -fno-omit-frame-pointer -g -O0 "$work/leak.cpp" -o "$root/leak" ||
    die "cannot build the leaking program with AddressSanitizer"

# runs SUPPRESSIONS: the program under the options, with that suppressions file at the clone's
# place for it; its output in $work/out, its status in $status.
runs() {
    printf '%s\n' "$1" >"$root/scripts/lsan-qt.supp"
    status=0
    (sanitizer_options "$root" && "$root/leak") >"$work/out" 2>&1 || status=$?
}

runs "leak:kelvo_deliberate_leak"
if [ "$status" != 0 ] || grep -q "ERROR" "$work/out"; then
    fail "with the leak suppressed, the program failed (status $status)"
    sed 's/^/    /' "$work/out"
fi
runs "leak:kelvo_no_such_function"
if [ "$status" = 0 ] || ! grep -q "detected memory leaks" "$work/out"; then
    fail "with no suppression for it, the leak went unseen (status $status)"
    sed 's/^/    /' "$work/out"
fi

finish "sanitizer options: the suppressions are read from a folder with a space, a colon and Cyrillic"
