#!/usr/bin/env bash
# Runs the program-sound tests of video_tests inside the sound server that pipewire_device.sh
# starts (see Tests/Video/CMakeLists.txt).
QT_QPA_PLATFORM=offscreen exec "$VL_BIN/video_tests" --gtest_brief=1 --gtest_filter='AppSound.*'
