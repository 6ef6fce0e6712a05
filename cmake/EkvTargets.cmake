# Compiler settings shared by every target of our own code.

set(EKV_WARNINGS -Wall -Wextra -Wpedantic -Werror -Wno-unused-parameter)

set(EKV_SANITIZER_FLAGS "")
if(EKV_SANITIZE AND EKV_TSAN)
  message(FATAL_ERROR "EKV_SANITIZE and EKV_TSAN are separate builds")
endif()
if(EKV_SANITIZE)
  set(EKV_SANITIZER_FLAGS -fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer)
elseif(EKV_TSAN)
  set(EKV_SANITIZER_FLAGS -fsanitize=thread -fno-omit-frame-pointer)
endif()

# The libFuzzer binaries link our libraries, so every target of our own code carries libFuzzer's coverage
# hooks; the binaries themselves add libFuzzer's main (tests/fuzz).
if(EKV_LIBFUZZER)
  if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    message(FATAL_ERROR "EKV_LIBFUZZER needs clang: configure with -DCMAKE_CXX_COMPILER=clang++")
  endif()
  list(APPEND EKV_SANITIZER_FLAGS -fsanitize=fuzzer-no-link)
endif()

# ekv_target_settings(<target>): warnings as errors and the sanitizer flags.
function(ekv_target_settings target)
  target_compile_options(${target} PRIVATE ${EKV_WARNINGS} ${EKV_SANITIZER_FLAGS})
  if(EKV_SANITIZE OR EKV_TSAN)
    target_link_options(${target} PUBLIC ${EKV_SANITIZER_FLAGS})
  endif()
  # The checked build's programs are linked at a fixed address: every pointer of the checkers' data for
  # each checked site (millions in a test binary) would otherwise be relocated each time a test process
  # starts, which on a small machine is a good part of the test run. Its programs are only run by the tests.
  get_target_property(type ${target} TYPE)
  if(EKV_SANITIZE AND type STREQUAL "EXECUTABLE")
    target_link_options(${target} PRIVATE -no-pie)
  endif()
endfunction()

# ekv_library(<name> <dir>...): one static library made of every source of the given trees.
function(ekv_library name)
  set(sources "")
  foreach(dir ${ARGN})
    file(GLOB_RECURSE found CONFIGURE_DEPENDS ${dir}/*.cpp ${dir}/*.cc ${dir}/*.c)
    list(APPEND sources ${found})
  endforeach()
  if(NOT sources)
    return()
  endif()
  add_library(${name} STATIC ${sources})
  ekv_target_settings(${name})
endfunction()

# The lock that tests holding a real-time stream take: a simulated device running on its own clock, or
# the recording engine's threads running against one, with the driver's real-time waits (a DMA transfer's
# completion, the mailbox's) on the road. Two such tests at once starve each other of the cores that the
# devices and driver they stand for would never have to share; every other test still runs beside them.
set(EKV_STREAM_LOCK realtime_stream)

# ekv_test(<name> DIR <dir> LIBS <libs...> [ONLY <regex>] [EXCLUDE <regex>] [SERIAL] [LOCK <resource>]
#          [STREAMING <gtest filter>] [ALONE <gtest filter>]):
# one GoogleTest binary of the test sources under dir whose file names match. LOCK names a resource
# (a fixed port, say) that no two tests holding the same lock use at once. The tests that STREAMING's
# filter selects also take the stream lock. The tests that ALONE's filter selects run with no other test
# beside them: they read back what they wrote to something every process shares (the debug log), where a
# test in another process could write the same texts.
function(ekv_test name)
  cmake_parse_arguments(T "SERIAL" "DIR;ONLY;EXCLUDE;LOCK;STREAMING;ALONE" "LIBS" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${T_DIR}/*.cpp)
  if(T_ONLY)
    list(FILTER sources INCLUDE REGEX "${T_ONLY}")
  endif()
  if(T_EXCLUDE)
    list(FILTER sources EXCLUDE REGEX "${T_EXCLUDE}")
  endif()
  if(NOT sources)
    return()
  endif()
  add_executable(${name} ${sources})
  ekv_target_settings(${name})
  target_link_libraries(${name} PRIVATE ${T_LIBS} ekv_test_main GTest::gtest GTest::gmock Threads::Threads)
  # Tests that read files of the source tree find it here, whatever form __FILE__ takes in the build.
  target_compile_definitions(${name} PRIVATE EKV_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
  # Each test is labelled with its binary, so that a run can pick binaries (scripts/test-tsan does).
  set(props LABELS ${name})
  if(T_SERIAL)
    list(APPEND props RUN_SERIAL TRUE)
  endif()
  if(T_LOCK AND T_STREAMING)
    message(FATAL_ERROR "ekv_test(${name}): a binary takes either LOCK or STREAMING")
  endif()
  if(T_LOCK)
    list(APPEND props RESOURCE_LOCK ${T_LOCK})
  endif()
  # The tests that neither STREAMING nor ALONE selects (all of them when neither is given).
  set(rest)
  if(T_STREAMING OR T_ALONE)
    set(rest TEST_FILTER "-${T_STREAMING}:${T_ALONE}")
  endif()
  ekv_test_suites(${name} ${rest} PROPERTIES ${props})
  # ALONE's filter selects no streaming test: a test that runs alone needs no lock. It may take part of a
  # suite, whose other tests run with the rest: its CTest name says it runs alone.
  if(T_STREAMING)
    ekv_test_suites(${name} TEST_FILTER "${T_STREAMING}" PROPERTIES ${props} RESOURCE_LOCK ${EKV_STREAM_LOCK})
  endif()
  if(T_ALONE)
    ekv_test_suites(${name} TEST_FILTER "${T_ALONE}" TEST_SUFFIX ".alone" PROPERTIES ${props} RUN_SERIAL TRUE)
  endif()
endfunction()

# ekv_test_suites(<target> [TEST_FILTER <gtest filter>] [TEST_PREFIX <p>] [TEST_SUFFIX <s>]
#                 [EXTRA_ARGS <arg>...] [PROPERTIES <name> <value>...]):
# once <target> is linked, one CTest test for each GoogleTest suite it holds (of the tests the filter
# selects), named after the suite, which runs the suite's tests in one process. In the checked build a
# test process takes most of a second to start (the sanitizers register every global of the binary), which
# for every test on its own was more than half of the whole run on a small machine. A suite whose tests
# were all skipped is reported as skipped (the test main's exit code 77); each test keeps 300 s.
set(EKV_TEST_SUITES_SCRIPT ${CMAKE_CURRENT_LIST_DIR}/EkvTestSuitesList.cmake)
function(ekv_test_suites target)
  cmake_parse_arguments(S "" "TEST_FILTER;TEST_PREFIX;TEST_SUFFIX" "EXTRA_ARGS;PROPERTIES" ${ARGN})
  get_property(counter TARGET ${target} PROPERTY EKV_SUITE_LISTS)
  if(NOT counter)
    set(counter 0)
  endif()
  math(EXPR counter "${counter} + 1")
  set_property(TARGET ${target} PROPERTY EKV_SUITE_LISTS ${counter})
  set(base "${CMAKE_CURRENT_BINARY_DIR}/${target}_suites_${counter}")
  # The settings go in a file of their own: lists and quotes pass through it unchanged.
  set(settings "")
  foreach(var TEST_FILTER TEST_PREFIX TEST_SUFFIX EXTRA_ARGS PROPERTIES)
    set(quoted "")
    foreach(item IN LISTS S_${var})
      string(APPEND quoted " [==[${item}]==]")
    endforeach()
    string(APPEND settings "set(${var}${quoted})\n")
  endforeach()
  string(APPEND settings "set(WORKING_DIRECTORY [==[${CMAKE_CURRENT_BINARY_DIR}]==])\n"
                         "set(OUTPUT [==[${base}_tests.cmake]==])\n")
  file(WRITE "${base}_settings.cmake" "${settings}")
  add_custom_command(
    TARGET ${target} POST_BUILD
    BYPRODUCTS "${base}_tests.cmake"
    COMMAND "${CMAKE_COMMAND}" -D "BINARY=$<TARGET_FILE:${target}>" -D "SETTINGS=${base}_settings.cmake"
            -P "${EKV_TEST_SUITES_SCRIPT}"
    VERBATIM)
  file(WRITE "${base}_include.cmake"
       "if(EXISTS [==[${base}_tests.cmake]==])\n"
       "  include([==[${base}_tests.cmake]==])\n"
       "else()\n"
       "  add_test([==[${target}_NOT_BUILT]==] [==[${target}_NOT_BUILT]==])\n"
       "endif()\n")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES "${base}_include.cmake")
endfunction()
