# Sourced by test scripts (POSIX sh and bash). `cannot_run REASON` ends a
# test that cannot run here because a tool or a feature of the system is
# missing: exit 77 (the test's SKIP_RETURN_CODE) on a developer's machine,
# exit 1 in a CI run ("CI" set to anything but empty, "0" or "false"), the
# same rule as cannot_run.h.
cannot_run() {
  case "${CI:-}" in
    "" | 0 | false)
      echo "$1: skipped"
      exit 77
      ;;
    *)
      echo "$1 (a CI run must run this test)"
      exit 1
      ;;
  esac
}
