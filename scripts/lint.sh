#!/bin/bash
# lint.sh [SOURCE_DIR]: every C++ source is as clang-format writes it (the repository's
# .clang-format), every shell script is shellcheck -x clean and every Python script pyflakes3
# clean. Prints each violation and fails on any. The files are those git tracks, so that scratch
# files in a work tree do not count (outside a git checkout: every file but build/). A missing
# tool is a failure, not a skip.
set -euo pipefail
cd "${1:-$(dirname "$0")/..}"

missing=()
for tool in clang-format shellcheck pyflakes3; do
    command -v "$tool" >/dev/null 2>&1 || missing+=("$tool")
done
if [ ${#missing[@]} -gt 0 ]; then
    echo "!! missing: ${missing[*]} (Debian: clang-format shellcheck pyflakes3)" >&2
    exit 1
fi

if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
    mapfile -d '' files < <(git ls-files -z --cached)
else
    mapfile -d '' files < <(find . -path ./build -prune -o -type f -printf '%P\0')
fi
cxx=() shell=() python=()
for file in "${files[@]}"; do
    [ -f "$file" ] || continue # deleted, not yet committed
    case ${file##*/} in
        *.cpp | *.h | *.c) cxx+=("$file") ;;
        *.sh) shell+=("$file") ;;
        *.py) python+=("$file") ;;
        *.*) ;;
        # A script without an ending, such as .ci/run, by its first line.
        *) if head -n 1 "$file" | grep -Eq '^#!.*/(env +)?(ba)?sh( |$)'; then shell+=("$file"); fi ;;
    esac
done

status=0
echo ">> clang-format $(clang-format --version | grep -Eo '[0-9]+\.[0-9.]+' | head -n 1): ${#cxx[@]} C++ files"
clang-format --dry-run -Werror --ferror-limit=3 "${cxx[@]}" || status=1
echo ">> shellcheck $(shellcheck --version | sed -n 's/^version: //p'): ${#shell[@]} shell scripts"
shellcheck -x "${shell[@]}" || status=1
echo ">> pyflakes3 $(pyflakes3 --version | grep -Eo '^[0-9.]+'): ${#python[@]} Python scripts"
pyflakes3 "${python[@]}" || status=1
if [ "$status" -ne 0 ]; then
    echo "!! lint: fix what is listed above (clang-format -i FILE formats a C++ file)" >&2
    exit 1
fi
echo ">> lint clean"
