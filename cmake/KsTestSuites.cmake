# Run after a test program is linked (cmake -P): lists its tests and writes
# the CTest file that registers one CTest test per test suite. A suite's
# tests then run in one program start, each in a process forked for it (see
# tests/support/fork_runner.cpp), and CTest can still select suites by name.
#
# Inputs: EXE (the program), PROGRAM (its target name), OUT (the file to write),
# WORKDIR (where the tests run), TIMEOUT (seconds per suite), WRAPPER (a
# command the program runs under, or empty).
execute_process(
  COMMAND "${EXE}" --gtest_list_tests
  WORKING_DIRECTORY "${WORKDIR}"
  OUTPUT_VARIABLE listing
  ERROR_VARIABLE errors
  RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "${EXE} --gtest_list_tests failed (${rc}):\n${errors}")
endif()

if(WRAPPER)
  set(launch "[==[${WRAPPER}]==] [==[${EXE}]==]")
else()
  set(launch "[==[${EXE}]==]")
endif()

string(REPLACE "\n" ";" lines "${listing}")
set(body "")
foreach(line IN LISTS lines)
  # Suite lines start in column 0 and end with '.' (a type parameter may follow).
  if(line MATCHES "^([^ #][^ ]*)\\.( .*)?$")
    set(suite "${CMAKE_MATCH_1}")
    if(suite MATCHES "^DISABLED_")
      continue()
    endif()
    set(name "${PROGRAM}/${suite}")
    string(APPEND body
      "add_test([==[${name}]==] ${launch} [==[--gtest_filter=${suite}.*]==])\n"
      "set_tests_properties([==[${name}]==] PROPERTIES WORKING_DIRECTORY [==[${WORKDIR}]==] TIMEOUT ${TIMEOUT})\n")
  endif()
endforeach()
if(body STREQUAL "")
  message(FATAL_ERROR "${EXE} lists no tests")
endif()
file(WRITE "${OUT}.new" "${body}")
file(RENAME "${OUT}.new" "${OUT}")
