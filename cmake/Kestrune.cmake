# Build helpers.
#
# The game logic and the console-library layer exist once per edition: every
# file registered with ks_edition_sources() is compiled twice, once with
# KS_EDITION_US (namespace `us`) and once with KS_EDITION_JP (namespace `jp`).
# Files registered with ks_host_sources() are the process-wide part and are
# compiled once. Both land in the static library kestrune_lib.

define_property(GLOBAL PROPERTY KS_EDITION_SOURCES BRIEF_DOCS "edition sources" FULL_DOCS "edition sources")
define_property(GLOBAL PROPERTY KS_HOST_SOURCES BRIEF_DOCS "process-wide sources" FULL_DOCS "process-wide sources")

function(ks_edition_sources)
  foreach(f ${ARGN})
    get_filename_component(abs "${f}" ABSOLUTE)
    set_property(GLOBAL APPEND PROPERTY KS_EDITION_SOURCES "${abs}")
  endforeach()
endfunction()

function(ks_host_sources)
  foreach(f ${ARGN})
    get_filename_component(abs "${f}" ABSOLUTE)
    set_property(GLOBAL APPEND PROPERTY KS_HOST_SOURCES "${abs}")
  endforeach()
endfunction()

set(KS_EDITION_DEFS_us KS_EDITION_US=1)
set(KS_EDITION_DEFS_jp KS_EDITION_JP=1)

function(ks_common_target t)
  target_include_directories(${t} PUBLIC ${PROJECT_SOURCE_DIR})
  # FFmpeg's headers only: its libraries are loaded on first use
  # (host/movie/ffmpeg_lib.h).
  target_link_libraries(${t} PUBLIC PkgConfig::SDL2 PkgConfig::OPENAL PkgConfig::WEBP
    ks_ffmpeg_headers OpenGL::GL Threads::Threads)
endfunction()

# The edition sources of one folder are compiled as one unit (per edition):
# the headers they share are read once. So names at file scope (in an
# unnamed namespace or static), file-scope macros and using-directives must
# differ between the .cpp files of a folder. A file with options of its own
# (COMPILE_OPTIONS on the source) is compiled alone.
function(ks_group_by_folder)
  foreach(f ${ARGN})
    get_filename_component(dir "${f}" DIRECTORY)
    file(RELATIVE_PATH rel "${PROJECT_SOURCE_DIR}" "${dir}")
    string(MAKE_C_IDENTIFIER "${rel}" group)
    set_source_files_properties("${f}" PROPERTIES UNITY_GROUP "${group}")
  endforeach()
endfunction()

# Drops libFuzzer's coverage instrumentation from the compile options of the
# calling folder (the sanitizers stay) and appends the options given.
function(ks_without_fuzzer_coverage)
  get_directory_property(options COMPILE_OPTIONS)
  list(TRANSFORM options REPLACE "^-fsanitize=fuzzer-no-link,(.*)$" "-fsanitize=\\1")
  list(APPEND options ${ARGN})
  set_directory_properties(PROPERTIES COMPILE_OPTIONS "${options}")
endfunction()

# Per-pixel and per-sample loops: the rasteriser, the geometry engine, the
# sound mixer, the movie decoder. Under the fuzzers' instrumentation every
# comparison in them would be traced, which took half of a sanitized screen
# test's time, for branches on pixel and sample arithmetic rather than on
# bytes an input chooses. Their edges are still counted, so the fuzzers
# that draw or mix stay guided. Such a file is compiled alone.
function(ks_hot_loop_sources)
  if(KS_FUZZ)
    foreach(f ${ARGN})
      set_property(SOURCE ${CMAKE_CURRENT_SOURCE_DIR}/${f} DIRECTORY ${PROJECT_SOURCE_DIR}
        APPEND PROPERTY COMPILE_OPTIONS -fno-sanitize-coverage=trace-cmp)
    endforeach()
  endif()
endfunction()

# The standard headers most of the game's units read, precompiled once per
# edition library (clang only, as for the tests).
set(KS_LIB_PCH_HEADERS <algorithm> <array> <cmath> <cstddef> <cstdint> <cstdio> <cstdlib> <cstring>
  <functional> <memory> <string> <string_view> <utility> <vector>)

# Object library `name` of edition `e` (us or jp) from the edition sources
# given, into the caller's `objs`.
function(ks_edition_library name e)
  add_library(${name} OBJECT ${ARGN})
  set_target_properties(${name} PROPERTIES UNITY_BUILD ${KS_UNITY} UNITY_BUILD_MODE GROUP)
  target_compile_definitions(${name} PRIVATE ${KS_EDITION_DEFS_${e}})
  if(KS_SHARED_LIB)
    set_target_properties(${name} PROPERTIES POSITION_INDEPENDENT_CODE ON)
  endif()
  ks_common_target(${name})
  if(KS_LIB_PCH AND CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    target_precompile_headers(${name} PRIVATE ${KS_LIB_PCH_HEADERS})
  endif()
  set(objs ${objs} $<TARGET_OBJECTS:${name}> PARENT_SCOPE)
endfunction()

function(ks_finish_library)
  get_property(ed GLOBAL PROPERTY KS_EDITION_SOURCES)
  get_property(host GLOBAL PROPERTY KS_HOST_SOURCES)
  ks_group_by_folder(${ed})
  set(objs)
  ks_edition_library(ks_edition_us us ${ed})
  if(KS_FUZZ)
    # The fuzzers drive the USA/Asia copy, and the Japanese copy only through
    # its text window (fuzz_text_window_jp). The rest of the Japanese copy
    # runs in tests alone, where the coverage's comparison tracing (a call on
    # every comparison) took a third of their time: it is compiled without
    # the fuzzers' coverage. The sanitizers stay.
    set(fuzzed ${ed})
    list(FILTER fuzzed INCLUDE REGEX "/logic/text/[^/]+$")
    list(REMOVE_ITEM ed ${fuzzed})
    ks_edition_library(ks_edition_jp_fuzzed jp ${fuzzed})
    ks_edition_library(ks_edition_jp jp ${ed})
    target_compile_options(ks_edition_jp PRIVATE -fno-sanitize=fuzzer-no-link)
  else()
    ks_edition_library(ks_edition_jp jp ${ed})
  endif()
  if(KS_SHARED_LIB)
    add_library(kestrune_lib SHARED ${host} ${objs})
  else()
    add_library(kestrune_lib STATIC ${host} ${objs})
  endif()
  ks_common_target(kestrune_lib)
endfunction()

# Object libraries `name`_us and `name`_jp: a tool's or test library's own
# sources compiled once per edition, like the game's code; their objects are
# listed in the variable `out`.
function(ks_edition_objects out name)
  set(objs)
  foreach(e us jp)
    add_library(${name}_${e} OBJECT ${ARGN})
    target_compile_definitions(${name}_${e} PRIVATE ${KS_EDITION_DEFS_${e}})
    target_link_libraries(${name}_${e} PRIVATE kestrune_lib)
    if(KS_FUZZ AND e STREQUAL "jp")
      # No fuzzer drives this copy (ks_finish_library).
      target_compile_options(${name}_${e} PRIVATE -fno-sanitize=fuzzer-no-link)
    endif()
    list(APPEND objs $<TARGET_OBJECTS:${name}_${e}>)
  endforeach()
  set(${out} ${objs} PARENT_SCOPE)
endfunction()

# A test executable compiled once (process-wide code, tools).
function(ks_add_test name)
  add_executable(${name} ${ARGN})
  ks_test_target(${name})
endfunction()

# A test executable whose sources are compiled once per edition, so every
# test runs against both editions' copies (suite names get _us / _jp).
function(ks_add_edition_test name)
  ks_edition_objects(objs ${name} ${ARGN})
  foreach(e us jp)
    ks_test_compile_options(${name}_${e})
    target_link_libraries(${name}_${e} PRIVATE ks_discbuilder GTest::gtest GTest::gmock)
  endforeach()
  add_executable(${name} ${objs})
  ks_test_target(${name})
endfunction()

# Test code is compiled for speed of building: one translation unit per test
# object (the files of a test program share the GoogleTest and test-support
# headers), no optimisation, no fuzzer coverage, no line tables (a failed
# check names its file and line itself; a sanitizer's report still has the
# function names, and the lines of the code under test). The sanitizers stay,
# and the code under test keeps the build's own options.
# The headers every test reads (GoogleTest, the test support, the standard
# library) are precompiled once, by ks_test_pch (tests/CMakeLists.txt), and
# reused by every test object: they are most of a test object's compile time.
# Edition headers stay out of it, so one header serves both editions.
function(ks_test_compile_options t)
  set_target_properties(${t} PROPERTIES UNITY_BUILD ON UNITY_BUILD_MODE BATCH UNITY_BUILD_BATCH_SIZE 0)
  target_compile_options(${t} PRIVATE -O0 -g0)
  if(TARGET ks_test_pch)
    target_precompile_headers(${t} REUSE_FROM ks_test_pch)
  endif()
endfunction()

function(ks_test_target name)
  ks_test_compile_options(${name})
  # The runner and main() are compiled once, in ks_test_main (tests/CMakeLists.txt).
  target_link_libraries(${name} PRIVATE ks_test_main kestrune_lib ks_discbuilder GTest::gtest GTest::gmock)
  ks_register_suites(${name})
endfunction()

# CTest tests of one or more test suites (cmake/KsTestSuites.cmake, by the
# suites' costs in tests/suite-costs.txt), found by listing the program after
# each link; the program runs each of the tests in a process forked for it. A per-test time limit lives in the runner
# (KS_TEST_TIMEOUT), so the suite's own limit only catches a hung runner.
function(ks_register_suites name)
  set(suites "${CMAKE_CURRENT_BINARY_DIR}/${name}_suites.cmake")
  set(include "${CMAKE_CURRENT_BINARY_DIR}/${name}_include.cmake")
  add_custom_command(TARGET ${name} POST_BUILD
    COMMAND ${CMAKE_COMMAND} -D EXE=$<TARGET_FILE:${name}> -D PROGRAM=${name} -D OUT=${suites}
      -D WORKDIR=${CMAKE_CURRENT_BINARY_DIR} -D TIMEOUT=600 -D COSTS=${PROJECT_SOURCE_DIR}/tests/suite-costs.txt
      "-D WRAPPER=$<$<BOOL:$<TARGET_PROPERTY:${name},KS_OWN_DISPLAY>>:${PROJECT_SOURCE_DIR}/tests/support/own-display.sh>"
      -P ${PROJECT_SOURCE_DIR}/cmake/KsTestSuites.cmake
    VERBATIM)
  file(WRITE "${include}"
    "if(EXISTS [==[${suites}]==])\n"
    "  include([==[${suites}]==])\n"
    "else()\n"
    "  add_test([==[${name}/NOT_BUILT]==] [==[${name}/NOT_BUILT]==])\n"
    "endif()\n")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES "${include}")
endfunction()

# The program's tests open real windows: each suite runs on a virtual X
# display of its own (tests/support/own-display.sh).
function(ks_test_own_display name)
  set_target_properties(${name} PROPERTIES KS_OWN_DISPLAY ON)
endfunction()

# libFuzzer target: one source defining LLVMFuzzerTestOneInput.
function(ks_add_fuzzer name)
  # The target's entry is renamed; fuzz/support/quiet_output.cpp (compiled
  # once, ks_fuzz_entry in fuzz/CMakeLists.txt) is the one libFuzzer calls,
  # which turns the program's own output off.
  add_executable(${name} ${ARGN} $<TARGET_OBJECTS:ks_fuzz_entry>)
  target_compile_definitions(${name} PRIVATE LLVMFuzzerTestOneInput=KsFuzzTestOneInput)
  target_link_options(${name} PRIVATE -fsanitize=fuzzer)
  # Fuzzers drive the USA/Asia copy of edition code.
  target_compile_definitions(${name} PRIVATE KS_EDITION_US=1)
  target_link_libraries(${name} PRIVATE kestrune_lib ks_discbuilder)
  set_property(GLOBAL APPEND PROPERTY KS_FUZZERS ${name})
endfunction()

# Google Benchmark target.
function(ks_add_bench name)
  add_executable(${name} ${ARGN})
  target_link_libraries(${name} PRIVATE kestrune_lib ks_discbuilder benchmark::benchmark)
  if(TARGET ks_bench_pch)
    target_precompile_headers(${name} REUSE_FROM ks_bench_pch)
  endif()
endfunction()
