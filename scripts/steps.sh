# shellcheck shell=bash
# Sourced by scripts/test.sh: step NAME COMMAND... runs one step of the test command, timed, and
# notes whether it passed; a failed step does not end the run, so one run tells every problem.
# steps_summary prints one line a step, the failed ones named again at the end, and returns
# non-zero when any step failed. A step's command runs in a subshell whose errexit bash turns
# off: a script, or a function that returns its own failure.
steps_names=()
steps_results=()

step() {
    local name=$1 start status=0
    shift
    start=$(date +%s)
    echo ">> step $name: $*"
    # A subshell, so that a step's own exit (die) ends only the step.
    ("$@") || status=$?
    local took=$(($(date +%s) - start))
    steps_names+=("$name")
    if [ "$status" -eq 0 ]; then
        steps_results+=("passed in $took s")
    else
        steps_results+=("FAILED (status $status) after $took s")
    fi
    echo ">> step $name: ${steps_results[-1]}"
    return 0
}

steps_summary() {
    local i failed=()
    echo ">> summary of the test command:"
    for i in "${!steps_names[@]}"; do
        printf '   %-12s %s\n' "${steps_names[i]}" "${steps_results[i]}"
        [[ ${steps_results[i]} == passed* ]] || failed+=("${steps_names[i]}")
    done
    if [ ${#failed[@]} -gt 0 ]; then
        echo "!! failed steps: ${failed[*]}; the test command ends with status 1" >&2
        return 1
    fi
    echo ">> every step passed; the test command ends with status 0"
}
