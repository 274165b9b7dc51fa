#!/bin/bash
# --cameras prints one "name | model | unique id" line per device of the capture double, and
# nothing (exit 0) when there is none.
set -u
lib=$1
bin=$VL_BIN/varnlight
fail() { echo "FAIL: $*"; exit 1; }

out=$(VL_CAPTURE_LIB=$lib VL_FAKE_CAMERAS='Cam A|VendorID_1133 ProductID_2142|usb-cam-a;Desk|VendorID_7 ProductID_8|usb-desk' \
  QT_QPA_PLATFORM=offscreen timeout 60 "$bin" --cameras) || fail "exit $?"
want=$'Cam A | VendorID_1133 ProductID_2142 | usb-cam-a\nDesk | VendorID_7 ProductID_8 | usb-desk'
[ "$out" = "$want" ] || fail "got: $out"

out=$(VL_CAPTURE_LIB=$lib VL_FAKE_CAMERAS= QT_QPA_PLATFORM=offscreen timeout 60 "$bin" --cameras) || fail "none: exit $?"
[ -z "$out" ] || fail "none: got: $out"
echo ok
