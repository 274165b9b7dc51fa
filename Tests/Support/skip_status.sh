#!/usr/bin/env bash
# A test binary ends with 0 when everything passed, 77 (reported by ctest as skipped) when
# nothing failed and something was skipped, and 1 when something failed, skips or not; ctest,
# given the registration's SKIP_RETURN_CODE, then says "Skipped" or "Failed" accordingly.
set -euo pipefail
source "$(dirname "$0")/script.sh"
probe="$VL_BIN/skip_probe"

for case in pass:0 skip:77 fail+skip:1 fail:1; do
  mode=${case%%:*} want=${case#*:}
  status=0
  VL_SKIP_PROBE=$mode "$probe" --gtest_brief=1 > "$work/$mode.out" 2>&1 || status=$?
  [ "$status" = "$want" ] || fail "$mode: status $status, want $want" "$work/$mode.out"
done

# The same binaries under ctest, registered as the build registers every test binary.
mkdir "$work/ct"
{
  for mode in skip fail+skip; do
    name=${mode/+/_and_}
    echo "add_test($name \"$probe\" --gtest_brief=1)"
    echo "set_tests_properties($name PROPERTIES SKIP_RETURN_CODE 77 ENVIRONMENT \"VL_SKIP_PROBE=$mode\")"
  done
} > "$work/ct/CTestTestfile.cmake"
(cd "$work/ct" && ctest --output-on-failure > "$work/ctest.out" 2>&1) && fail "ctest passed a failing binary" "$work/ctest.out"
grep -Eq "skip .*\*\*\*Skipped" "$work/ctest.out" || fail "the skipping binary is not reported as skipped" "$work/ctest.out"
grep -Eq "fail_and_skip .*\*\*\*Failed" "$work/ctest.out" || fail "the failing binary is not reported as failed" "$work/ctest.out"
echo "skip status: ok"
