#!/bin/bash
# ensure_packages against a stand-in apt-get on PATH: while another program holds the package
# manager's lock it waits and tries again, for a bounded time and saying why, in any language the
# caller speaks; any other failure ends it at once; after the set-up (KELVO_NO_INSTALL=1) it
# installs nothing and names what is missing.
#   apt_lock_test.sh SOURCE_DIR
set -euo pipefail
source "$1/scripts/deps.sh"
# shellcheck source=tests/scripts/testing.sh
source "$(dirname "$0")/testing.sh"

# The stand-ins: no package is installed; apt-get answers each call from a script of outcomes,
# one a line (locked, missing or ok), the last repeated, and logs what it was asked. As the real
# one, it speaks the language of its locale (gettext: LANGUAGE first, unless the locale is C).
mkdir "$work/bin"
cat >"$work/bin/dpkg-query" <<'STAND_IN'
#!/bin/sh
exit 1
STAND_IN
cat >"$work/bin/apt-get" <<'STAND_IN'
#!/bin/bash
echo "$*" >>"$KELVO_TEST_DIR/calls"
n=$(wc -l <"$KELVO_TEST_DIR/calls")
outcome=$(sed -n "${n}p" "$KELVO_TEST_DIR/outcomes")
[ -n "$outcome" ] || outcome=$(tail -n 1 "$KELVO_TEST_DIR/outcomes")
locale=${LC_ALL:-${LC_MESSAGES:-${LANG:-C}}}
language=en
case $locale in C | C.* | POSIX) ;; *) language=${LANGUAGE:-$locale} ;; esac
case $outcome:$language in
    locked:ru*) echo "E: Не удалось получить блокировку /var/lib/dpkg/lock-frontend. Она удерживается процессом 4242 (unattended-upgr)" >&2; exit 100 ;;
    locked:*) echo "E: Could not get lock /var/lib/dpkg/lock-frontend. It is held by process 4242 (unattended-upgr)" >&2; exit 100 ;;
    missing:*) echo "E: Unable to locate package kelvo-no-such-package" >&2; exit 100 ;;
esac
STAND_IN
cat >"$work/bin/sudo" <<'STAND_IN'
#!/bin/sh
[ "$1" = -n ] && shift
exec "$@"
STAND_IN
chmod +x "$work/bin"/*

# case NAME "OUTCOMES" STATUS CALLS WAITS [VARIABLE=VALUE...]: the outcomes of apt-get's calls,
# then whether ensure_packages passes (0) or fails (1), how many times apt-get was called and how
# many waits were announced, in the caller's environment with the variables given.
case_() {
    local name=$1 outcomes=$2 want_status=$3 want_calls=$4 want_waits=$5
    shift 5
    rm -f "$work/calls"
    touch "$work/calls"
    tr ' ' '\n' <<<"$outcomes" >"$work/outcomes"
    local status=0
    # shellcheck disable=SC2163  # the case's own VARIABLE=VALUE words, after the set-up's default
    (export KELVO_NO_INSTALL=0 "$@" PATH="$work/bin:$PATH" KELVO_TEST_DIR=$work KELVO_APT_WAIT=3 \
        KELVO_APT_PAUSE=1 &&
        ensure_packages kelvo-test-package) >"$work/out" 2>&1 || status=1
    local calls waits
    calls=$(wc -l <"$work/calls")
    waits=$(grep -c '^>> waiting for the package manager: another program holds its lock' "$work/out" || true)
    if [ "$status" != "$want_status" ] || [ "$calls" != "$want_calls" ] || [ "$waits" != "$want_waits" ]; then
        fail "$name: status $status, $calls calls, $waits waits; wanted $want_status, $want_calls, $want_waits"
        sed 's/^/    /' "$work/out"
    fi
    if [ "$want_status" = 1 ] && [ "$want_waits" -gt 0 ] &&
        ! grep -q 'stayed locked by another program for 3 s' "$work/out"; then
        fail "$name: the failure does not say the lock stayed held"
    fi
}

case_ "free at once: update, then install" "ok" 0 2 0
case_ "update locked twice, then free" "locked locked ok" 0 4 2
case_ "install locked once, then free" "ok locked ok" 0 3 1
case_ "locked past the limit: fails after 3 waits" "locked" 1 4 3
case_ "another failure ends it at once" "ok missing" 1 2 0
case_ "a Russian caller's locked update, then free" "locked ok" 0 3 1 \
    LANG=ru_RU.UTF-8 LC_ALL=ru_RU.UTF-8 LANGUAGE=ru
case_ "a Russian caller's language alone, locked past the limit" "locked" 1 4 3 \
    LANG=C.UTF-8 LC_ALL= LANGUAGE=ru:en LC_MESSAGES=ru_RU.UTF-8
case_ "after the set-up nothing is installed" "ok" 1 0 0 KELVO_NO_INSTALL=1
grep -q "missing Debian packages, which only the set-up installs: kelvo-test-package" "$work/out" ||
    fail "after the set-up the missing package is not named"

finish "apt lock: every case passed"
