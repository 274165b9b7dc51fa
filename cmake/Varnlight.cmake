# Build helpers shared by every area. Sources are globbed per area folder so adding a file
# needs no edit here; only a new dependency does.

set(VL_PCH_HEADERS <string> <vector> <map> <memory> <functional> <optional> <mutex> <atomic>
  <nlohmann/json.hpp> <QtCore/QString> <QtCore/QObject>)

# vl_area(<target> [DEPS libs…] [PKGS pkg-config-names…])
function(vl_area target)
  cmake_parse_arguments(A "" "" "DEPS;PKGS" ${ARGN})
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h ${CMAKE_CURRENT_SOURCE_DIR}/*.c)
  add_library(${target} STATIC ${srcs})
  target_include_directories(${target} PUBLIC ${CMAKE_SOURCE_DIR}/Sources)
  target_link_libraries(${target} PUBLIC ${A_DEPS} nlohmann_json::nlohmann_json Qt6::Core Threads::Threads)
  foreach(pkg ${A_PKGS})
    string(MAKE_C_IDENTIFIER ${pkg} id)
    pkg_check_modules(VLPKG_${id} REQUIRED IMPORTED_TARGET ${pkg})
    target_link_libraries(${target} PUBLIC PkgConfig::VLPKG_${id})
  endforeach()
  target_precompile_headers(${target} PRIVATE ${VL_PCH_HEADERS})
endfunction()

# Every test entry runs with these; a binary or script that ends with status 77 skipped something
# and failed nothing, and ctest reports it as skipped.
set(VL_TEST_ENV "VL_BIN=${CMAKE_BINARY_DIR}/bin;VL_SOURCE_DIR=${CMAKE_SOURCE_DIR};VL_FIXTURES=${CMAKE_SOURCE_DIR}/Tests/Fixtures")
set(VL_SKIP_STATUS 77)

# vl_tests(<target> [DEPS libs…] [GUI] [ELSEWHERE cases…]) builds every .cpp of the current
# Tests/<Area> folder into one GoogleTest binary. GUI tests get a QApplication and run under Xvfb.
# ELSEWHERE names cases (gtest patterns) that another entry runs with what they need (a daemon of
# its own): this binary's own entry leaves them out rather than skipping them every time.
function(vl_tests target)
  cmake_parse_arguments(A "GUI" "" "DEPS;ELSEWHERE" ${ARGN})
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  add_executable(${target} ${srcs})
  target_link_libraries(${target} PRIVATE ${A_DEPS} vl_testsupport GTest::gtest GTest::gmock)
  if(A_GUI)
    target_compile_definitions(${target} PRIVATE VL_TEST_GUI=1)
    target_link_libraries(${target} PRIVATE vl_testmain_gui)
  else()
    target_link_libraries(${target} PRIVATE vl_testmain)
  endif()
  target_precompile_headers(${target} PRIVATE ${VL_PCH_HEADERS} <gtest/gtest.h>)
  set(filter)
  if(A_ELSEWHERE)
    list(JOIN A_ELSEWHERE ":" left_out)
    set(filter --gtest_filter=-${left_out})
  endif()
  vl_test_run(${target} ${target} ${filter})
endfunction()

# vl_test_run(<name> <target> [gtest arguments…]): an entry that runs a test binary (again, with
# a filter or an environment of its own appended by the caller).
function(vl_test_run name target)
  add_test(NAME ${name} COMMAND ${target} --gtest_brief=1 ${ARGN})
  set_tests_properties(${name} PROPERTIES ENVIRONMENT "${VL_TEST_ENV}" SKIP_RETURN_CODE ${VL_SKIP_STATUS})
endfunction()

# vl_script_test(<name> <script> [args…]): an end-to-end run of the program driven by a shell
# script; a script that cannot exercise what it checks here exits with status 77.
function(vl_script_test name script)
  add_test(NAME ${name} COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/${script} ${ARGN})
  set_tests_properties(${name} PROPERTIES ENVIRONMENT "${VL_TEST_ENV}" SKIP_RETURN_CODE ${VL_SKIP_STATUS})
endfunction()

# vl_benchmark(<target> <sources…> DEPS libs…)
function(vl_benchmark target)
  cmake_parse_arguments(A "" "" "DEPS" ${ARGN})
  find_package(benchmark REQUIRED)
  add_executable(${target} ${A_UNPARSED_ARGUMENTS})
  target_link_libraries(${target} PRIVATE ${A_DEPS} benchmark::benchmark)
endfunction()

# The main queue, workers and clock, for ThreadSanitizer binaries whose code under test uses them.
set(VL_TSAN_DISPATCH ${CMAKE_SOURCE_DIR}/Sources/Platform/Dispatch/Dispatch.cpp ${CMAKE_SOURCE_DIR}/Sources/Platform/Dispatch/Worker.cpp
  ${CMAKE_SOURCE_DIR}/Sources/Platform/Dispatch/Workers.cpp ${CMAKE_SOURCE_DIR}/Sources/Platform/Dispatch/Clock.cpp)

# vl_tsan_test(<name> <sources…> [LIBS libs…] [ENV VAR=value…]): a test binary built on its own
# with ThreadSanitizer from the listed sources (its own copies of the code under test, so no
# other area is instrumented), run as a test entry that fails on the first race.
function(vl_tsan_test name)
  cmake_parse_arguments(A "" "" "LIBS;ENV" ${ARGN})
  add_executable(${name} ${A_UNPARSED_ARGUMENTS})
  target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR}/Sources ${CMAKE_SOURCE_DIR}/Tests)
  target_compile_options(${name} PRIVATE -fsanitize=thread -O1 -g)
  target_link_options(${name} PRIVATE -fsanitize=thread)
  target_link_libraries(${name} PRIVATE GTest::gtest Threads::Threads ${A_LIBS})
  set_target_properties(${name} PROPERTIES AUTOMOC OFF)
  add_test(NAME ${name} COMMAND ${name} --gtest_brief=1)
  set(env "TSAN_OPTIONS=halt_on_error=1 exitcode=66" ${A_ENV})
  set_tests_properties(${name} PROPERTIES ENVIRONMENT "${env}")
endfunction()
