#!/bin/bash
# The test command's steps: each runs even after one failed, the summary names every failed one
# and fails, and a run whose steps all passed passes.
#   steps_test.sh SOURCE_DIR
set -euo pipefail
source "$1/scripts/common.sh"
source "$1/scripts/steps.sh"
failures=0
fail() {
    echo "FAIL: $*"
    failures=$((failures + 1))
}

ran=()
passing() { ran+=(passing); }
dying() { die "on purpose"; }

# Run in this shell, as scripts/test.sh runs them: a failure, a die and a false in between.
step first true
step second false
step third dying
step fourth sh -c 'exit 3'
step fifth true
status=0
summary=$(steps_summary 2>&1) || status=$?
echo "$summary"
[ "$status" -ne 0 ] || fail "the summary passed with failed steps"
grep -q '^!! failed steps: second third fourth; the test command ends with status 1$' <<<"$summary" ||
    fail "the summary does not name exactly the failed steps"
grep -Eq '^ +fifth +passed in [0-9]+ s$' <<<"$summary" || fail "the step after the failures did not run"
grep -Eq '^ +fourth +FAILED \(status 3\)' <<<"$summary" || fail "the summary lost a step's status"

# A run of passing steps passes; a step runs in a subshell, so what it sets stays there.
steps_names=() steps_results=()
step one passing
step two true
steps_summary >/dev/null || fail "a run whose steps all passed failed"
[ ${#ran[@]} = 0 ] || fail "a step changed the test command's own variables"

[ "$failures" = 0 ] || exit 1
echo "steps: every case passed"
