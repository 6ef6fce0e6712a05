# Run at build time, after a test binary is linked: lists the binary's tests and writes one CTest test per
# test suite, run in one process (see ekv_test_suites in EkvTargets.cmake). Inputs (-D): BINARY, and
# SETTINGS, a file that sets TEST_FILTER (a GoogleTest filter, empty for every test), TEST_PREFIX,
# TEST_SUFFIX, EXTRA_ARGS, PROPERTIES (CTest's, as name value pairs), WORKING_DIRECTORY and OUTPUT.

include("${SETTINGS}")
set(PER_TEST_TIMEOUT 300)
set(DISCOVERY_TIMEOUT 120)

function(ekv_list_tests out_suites filter)
  set(args ${EXTRA_ARGS} --gtest_list_tests)
  if(filter)
    list(APPEND args "--gtest_filter=${filter}")
  endif()
  execute_process(COMMAND "${BINARY}" ${args}
                  WORKING_DIRECTORY "${WORKING_DIRECTORY}"
                  TIMEOUT ${DISCOVERY_TIMEOUT}
                  OUTPUT_VARIABLE listing
                  ERROR_VARIABLE errors
                  RESULT_VARIABLE result)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "Listing the tests of ${BINARY} failed (${result}):\n${listing}\n${errors}")
  endif()
  # A line "Suite." opens a suite, each "  Test" under it is one of its tests; "  # GetParam() = ..." and
  # "  # TypeParam = ..." notes follow names. Semicolons never appear in test names.
  string(REPLACE "\n" ";" lines "${listing}")
  set(suites "")
  set(suite "")
  foreach(line IN LISTS lines)
    string(REGEX REPLACE "[ ]+#.*$" "" line "${line}")
    if(line MATCHES "^([^ ]+)\\.$")
      set(suite "${CMAKE_MATCH_1}")
      list(APPEND suites "${suite}")
      set(tests_${suite} "")
    elseif(suite AND line MATCHES "^  ([^ ]+)$")
      list(APPEND tests_${suite} "${CMAKE_MATCH_1}")
    endif()
  endforeach()
  set(${out_suites} "${suites}" PARENT_SCOPE)
  foreach(suite IN LISTS suites)
    set(tests_${suite} "${tests_${suite}}" PARENT_SCOPE)
  endforeach()
endfunction()

ekv_list_tests(suites "${TEST_FILTER}")
if(TEST_FILTER)
  # Which suites the filter takes whole: those run as "Suite.*", the others by their tests' names.
  foreach(suite IN LISTS suites)
    set(chosen_${suite} "${tests_${suite}}")
  endforeach()
  ekv_list_tests(all_suites "")
  foreach(suite IN LISTS suites)
    list(LENGTH chosen_${suite} chosen)
    list(LENGTH tests_${suite} whole)
    if(chosen EQUAL whole)
      set(filter_${suite} "${suite}.*")
    else()
      list(TRANSFORM chosen_${suite} PREPEND "${suite}.")
      list(JOIN chosen_${suite} ":" filter_${suite})
    endif()
    set(count_${suite} ${chosen})
  endforeach()
else()
  foreach(suite IN LISTS suites)
    set(filter_${suite} "${suite}.*")
    list(LENGTH tests_${suite} count_${suite})
  endforeach()
endif()

set(quoted_args "")
foreach(arg IN LISTS EXTRA_ARGS)
  string(APPEND quoted_args " [==[${arg}]==]")
endforeach()
set(quoted_props "")
foreach(prop IN LISTS PROPERTIES)
  string(APPEND quoted_props " [==[${prop}]==]")
endforeach()

set(content "")
foreach(suite IN LISTS suites)
  set(name "${TEST_PREFIX}${suite}${TEST_SUFFIX}")
  # A suite has the time each of its tests had on its own, up to half an hour.
  math(EXPR timeout "${count_${suite}} * ${PER_TEST_TIMEOUT}")
  if(timeout GREATER 1800)
    set(timeout 1800)
  endif()
  if(timeout LESS ${PER_TEST_TIMEOUT})
    set(timeout ${PER_TEST_TIMEOUT})
  endif()
  string(APPEND content
         "add_test([==[${name}]==] [==[${BINARY}]==]${quoted_args} [==[--gtest_filter=${filter_${suite}}]==])\n"
         "set_tests_properties([==[${name}]==] PROPERTIES WORKING_DIRECTORY [==[${WORKING_DIRECTORY}]==]"
         " SKIP_RETURN_CODE 77 TIMEOUT ${timeout}${quoted_props})\n")
endforeach()
file(WRITE "${OUTPUT}" "${content}")
