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
  target_link_libraries(${t} PUBLIC PkgConfig::SDL2 PkgConfig::OPENAL PkgConfig::WEBP
    PkgConfig::FFMPEG OpenGL::GL Threads::Threads)
endfunction()

function(ks_finish_library)
  get_property(ed GLOBAL PROPERTY KS_EDITION_SOURCES)
  get_property(host GLOBAL PROPERTY KS_HOST_SOURCES)
  set(objs)
  foreach(e us jp)
    add_library(ks_edition_${e} OBJECT ${ed})
    target_compile_definitions(ks_edition_${e} PRIVATE ${KS_EDITION_DEFS_${e}})
    ks_common_target(ks_edition_${e})
    list(APPEND objs $<TARGET_OBJECTS:ks_edition_${e}>)
  endforeach()
  add_library(kestrune_lib STATIC ${host} ${objs})
  ks_common_target(kestrune_lib)
endfunction()

# A test executable compiled once (process-wide code, tools).
function(ks_add_test name)
  add_executable(${name} ${ARGN})
  ks_test_target(${name})
endfunction()

# A test executable whose sources are compiled once per edition, so every
# test runs against both editions' copies (suite names get _us / _jp).
function(ks_add_edition_test name)
  set(objs)
  foreach(e us jp)
    add_library(${name}_${e} OBJECT ${ARGN})
    target_compile_definitions(${name}_${e} PRIVATE ${KS_EDITION_DEFS_${e}})
    target_link_libraries(${name}_${e} PRIVATE kestrune_lib ks_discbuilder GTest::gtest GTest::gmock)
    list(APPEND objs $<TARGET_OBJECTS:${name}_${e}>)
  endforeach()
  add_executable(${name} ${objs})
  ks_test_target(${name})
endfunction()

function(ks_test_target name)
  target_sources(${name} PRIVATE ${PROJECT_SOURCE_DIR}/tests/support/test_main.cpp)
  target_compile_definitions(${name} PRIVATE KS_TEST_SOURCE_DIR="${PROJECT_SOURCE_DIR}"
    KS_TEST_BUILD_DIR="${PROJECT_BINARY_DIR}")
  target_link_libraries(${name} PRIVATE kestrune_lib ks_discbuilder GTest::gtest GTest::gmock)
  gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60 PROPERTIES TIMEOUT 300)
endfunction()

# libFuzzer target: one source defining LLVMFuzzerTestOneInput.
function(ks_add_fuzzer name)
  add_executable(${name} ${ARGN})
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
endfunction()
