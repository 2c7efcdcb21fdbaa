# Runs inside ctest, before any test starts: turns a test program's test suites into one ctest
# entry each, `<program>.<Suite>`, running `<program> --gtest_filter=<Suite>.*`.
#
# A suite shares one process rather than a process a test: most of a sanitizer test's time is the
# start and end of its process (registering a 300 MB program's globals, the leak scan, a fresh GL
# context), which cost three times the tests themselves. Each suite still starts clean, and the
# program's `.Whole` entry runs every suite in one process.
#
# A program whose whole run is split (suite_whole_shards above 1) gets its `.Whole/<n>` entries
# here too, each every n-th test of the program in one process. They are named by a filter, not by
# the test framework's shard variables: a test that runs its own program as a child would pass
# those on, and the child would then skip the one test it was started for.
#
# Expects: suite_program (the name), suite_exe, suite_dir (working directory), suite_env (the
# environment, a list), suite_whole_shards, suite_list (where the found tests are kept between
# runs). Each entry's limit on its time is made of what it takes (EntryLimits.cmake).

include("${CMAKE_CURRENT_LIST_DIR}/EntryLimits.cmake")

if(NOT EXISTS "${suite_exe}")
  add_test("${suite_program}_NOT_BUILT" "${suite_program}_NOT_BUILT")
  return()
endif()

if(NOT EXISTS "${suite_list}" OR "${suite_exe}" IS_NEWER_THAN "${suite_list}")
  execute_process(COMMAND "${suite_exe}" --gtest_list_tests
    WORKING_DIRECTORY "${suite_dir}" TIMEOUT 600
    OUTPUT_VARIABLE listing ERROR_VARIABLE listing_errors RESULT_VARIABLE listed)
  if(NOT listed EQUAL 0)
    message(FATAL_ERROR "${suite_exe} --gtest_list_tests ended with ${listed}:\n${listing}${listing_errors}")
  endif()
  # Suite lines start in the first column and end their name with a dot, test lines are indented
  # by two; either may carry a comment after its name (a typed or parameterised test's value).
  string(REPLACE "\n" ";" lines "${listing}")
  set(tests)
  set(suite)
  foreach(line IN LISTS lines)
    if(line MATCHES "^([^ #][^ ]*)\\.( |$)")
      set(suite "${CMAKE_MATCH_1}")
    elseif(suite AND line MATCHES "^  ([^ ]+)")
      list(APPEND tests "${suite}.${CMAKE_MATCH_1}")
    endif()
  endforeach()
  file(WRITE "${suite_list}" "${tests}")
endif()

file(READ "${suite_list}" tests)
set(suites)
foreach(test IN LISTS tests)
  string(REGEX REPLACE "\\.[^.]*$" "" suite "${test}")
  list(APPEND suites "${suite}")
endforeach()
list(REMOVE_DUPLICATES suites)
foreach(suite IN LISTS suites)
  set(entry "${suite_program}.${suite}")
  add_test("${entry}" "${suite_exe}" "--gtest_filter=${suite}.*")
  # The by-name sweeps keep four children busy for minutes: started first, so that a run without
  # the timings of one before does not wait for them at its end.
  if(suite MATCHES "^ByName(Sweep|Members)$")
    set_tests_properties("${entry}" PROPERTIES COST 50000)
  endif()
  quobbler_entry_limit("${entry}" limit)
  set_tests_properties("${entry}" PROPERTIES
    WORKING_DIRECTORY "${suite_dir}" TIMEOUT "${limit}" ENVIRONMENT "${suite_env}")
endforeach()

if(suite_whole_shards GREATER 1)
  list(LENGTH tests count)
  foreach(shard RANGE 1 ${suite_whole_shards})
    set(filter)
    math(EXPR index "${shard} - 1")
    while(index LESS count)
      list(GET tests ${index} test)
      string(APPEND filter ":${test}")
      math(EXPR index "${index} + ${suite_whole_shards}")
    endwhile()
    string(SUBSTRING "${filter}" 1 -1 filter)
    set(entry "${suite_program}.Whole/${shard}")
    add_test("${entry}" "${suite_exe}" "--gtest_filter=${filter}")
    # Long, so started first (see the program's `.Whole` entry).
    quobbler_entry_limit("${entry}" limit)
    set_tests_properties("${entry}" PROPERTIES
      WORKING_DIRECTORY "${suite_dir}" TIMEOUT "${limit}" COST 100000 ENVIRONMENT "${suite_env}")
  endforeach()
endif()
