# shellcheck shell=bash
# Sourced by scripts/sanitize.sh: sanitizer_options ROOT exports the options of AddressSanitizer,
# LeakSanitizer and UndefinedBehaviorSanitizer for the tests of the clone at ROOT. A path in them
# is quoted: the sanitizers split their options at spaces and colons, and a clone's folder may
# hold either.
sanitizer_options() {
    export ASAN_OPTIONS="detect_leaks=1:abort_on_error=0:strict_string_checks=1:check_initialization_order=1:strict_init_order=1:detect_stack_use_after_return=1"
    export LSAN_OPTIONS="suppressions='$1/scripts/lsan-qt.supp':print_suppressions=0"
    export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
}
