# Run after a test program is linked (cmake -P): lists its tests and writes
# the CTest file that registers them. A suite that costs much (by COSTS, the
# table of what each suite took in a sanitized run: tests/suite-costs.txt) is
# a CTest test of its own, "<program>/<Suite>"; the cheaper suites of a program
# share tests of up to GROUP_COST seconds, "<program>/<Suite>+<Suite>+...", as
# a start of a sanitized program costs about a CPU-second. Each test runs its
# suites' tests in one program start, each in a process forked for it (see
# tests/support/fork_runner.cpp); CTest selects by any suite's name (-R) and
# starts the costliest tests first (COST), so no long one is left for the end.
#
# Inputs: EXE (the program), PROGRAM (its target name), OUT (the file to write),
# WORKDIR (where the tests run), TIMEOUT (the least limit of a test, in
# seconds; a costly one gets twenty times its cost), WRAPPER (a
# command the program runs under, or empty), COSTS (the table; may be missing).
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

# Seconds (sanitized, CPU) per suite of this program; a suite not in the
# table (new, or renamed) counts as DEFAULT_COST.
set(OWN_COST 15)
set(GROUP_COST 30)
set(DEFAULT_COST 5)
set(costs_text "")
if(COSTS AND EXISTS "${COSTS}")
  file(STRINGS "${COSTS}" costs_text REGEX "^${PROGRAM}/")
endif()

function(cost_of suite out)
  set(c ${DEFAULT_COST})
  foreach(row IN LISTS costs_text)
    if(row MATCHES "^${PROGRAM}/([^ ]+) ([0-9.]+)$" AND CMAKE_MATCH_1 STREQUAL suite)
      set(c ${CMAKE_MATCH_2})
      break()
    endif()
  endforeach()
  set(${out} ${c} PARENT_SCOPE)
endfunction()

set(body "")
function(add_one suites cost)
  string(REPLACE ";" "+" joined "${suites}")
  string(REPLACE ";" ".*:" filter "${suites}")
  set(name "${PROGRAM}/${joined}")
  # Twenty times its cost, and never less than TIMEOUT: a loaded machine
  # makes a test slower, never red; only a hang reaches the limit.
  string(REGEX REPLACE "\\..*$" "" whole "${cost}")
  math(EXPR limit "${whole} * 20")
  if(limit LESS ${TIMEOUT})
    set(limit ${TIMEOUT})
  endif()
  string(APPEND body
    "add_test([==[${name}]==] ${launch} [==[--gtest_filter=${filter}.*]==])\n"
    "set_tests_properties([==[${name}]==] PROPERTIES WORKING_DIRECTORY [==[${WORKDIR}]==] TIMEOUT ${limit} COST ${cost})\n")
  set(body "${body}" PARENT_SCOPE)
endfunction()

string(REPLACE "\n" ";" lines "${listing}")
set(group "")
set(group_cost 0)
foreach(line IN LISTS lines)
  # Suite lines start in column 0 and end with '.' (a type parameter may follow).
  if(line MATCHES "^([^ #][^ ]*)\\.( .*)?$")
    set(suite "${CMAKE_MATCH_1}")
    if(suite MATCHES "^DISABLED_")
      continue()
    endif()
    cost_of("${suite}" c)
    if(c GREATER_EQUAL ${OWN_COST})
      add_one("${suite}" ${c})
      continue()
    endif()
    # GREATER compares decimals; math() sums whole seconds (one more per
    # suite for its share of the start).
    string(REGEX REPLACE "\\..*$" "" whole "${c}")
    math(EXPR next "${group_cost} + ${whole} + 1")
    if(group AND next GREATER ${GROUP_COST})
      add_one("${group}" ${group_cost})
      set(group "")
      math(EXPR next "${whole} + 1")
    endif()
    list(APPEND group "${suite}")
    set(group_cost ${next})
  endif()
endforeach()
if(group)
  add_one("${group}" ${group_cost})
endif()
if(body STREQUAL "")
  message(FATAL_ERROR "${EXE} lists no tests")
endif()
file(WRITE "${OUT}.new" "${body}")
file(RENAME "${OUT}.new" "${OUT}")
