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

# vl_tests(<target> [DEPS libs…] [GUI]) builds every .cpp of the current Tests/<Area> folder
# into one GoogleTest binary. GUI tests get a QApplication and run under Xvfb.
function(vl_tests target)
  cmake_parse_arguments(A "GUI" "" "DEPS" ${ARGN})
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
  add_test(NAME ${target} COMMAND ${target} --gtest_brief=1)
  set_tests_properties(${target} PROPERTIES ENVIRONMENT
    "VL_BIN=${CMAKE_BINARY_DIR}/bin;VL_SOURCE_DIR=${CMAKE_SOURCE_DIR};VL_FIXTURES=${CMAKE_SOURCE_DIR}/Tests/Fixtures")
endfunction()

# vl_script_test(<name> <script> [args…]): an end-to-end run of the program driven by a shell script.
function(vl_script_test name script)
  add_test(NAME ${name} COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/${script} ${ARGN})
  set_tests_properties(${name} PROPERTIES ENVIRONMENT
    "VL_BIN=${CMAKE_BINARY_DIR}/bin;VL_SOURCE_DIR=${CMAKE_SOURCE_DIR};VL_FIXTURES=${CMAKE_SOURCE_DIR}/Tests/Fixtures")
endfunction()

# vl_benchmark(<target> <sources…> DEPS libs…)
function(vl_benchmark target)
  cmake_parse_arguments(A "" "" "DEPS" ${ARGN})
  find_package(benchmark REQUIRED)
  add_executable(${target} ${A_UNPARSED_ARGUMENTS})
  target_link_libraries(${target} PRIVATE ${A_DEPS} benchmark::benchmark)
endfunction()
