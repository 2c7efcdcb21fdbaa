# Runs inside ctest, before any test starts: turns a test program's test suites into one ctest
# entry each, `<program>.<Suite>`, running `<program> --gtest_filter=<Suite>.*`.
#
# A suite shares one process rather than a process a test: most of a sanitizer test's time is the
# start and end of its process (registering a 300 MB program's globals, the leak scan, a fresh GL
# context), which cost three times the tests themselves. Each suite still starts clean, and the
# program's `.Whole` entry runs every suite in one process.
#
# Expects: suite_program (the name), suite_exe, suite_dir (working directory), suite_env (the
# environment, a list), suite_timeout, suite_list (where the found suites are kept between runs).

if(NOT EXISTS "${suite_exe}")
  add_test("${suite_program}_NOT_BUILT" "${suite_program}_NOT_BUILT")
  return()
endif()

if(NOT EXISTS "${suite_list}" OR "${suite_exe}" IS_NEWER_THAN "${suite_list}")
  execute_process(COMMAND "${suite_exe}" --gtest_list_tests
    WORKING_DIRECTORY "${suite_dir}" TIMEOUT 60
    OUTPUT_VARIABLE listing ERROR_VARIABLE listing_errors RESULT_VARIABLE listed)
  if(NOT listed EQUAL 0)
    message(FATAL_ERROR "${suite_exe} --gtest_list_tests ended with ${listed}:\n${listing}${listing_errors}")
  endif()
  # Suite lines start in the first column and end their name with a dot; a typed or
  # parameterised suite may add a comment after it. Test lines are indented.
  string(REPLACE "\n" ";" lines "${listing}")
  set(suites)
  foreach(line IN LISTS lines)
    if(line MATCHES "^([^ #][^ ]*)\\.( |$)")
      list(APPEND suites "${CMAKE_MATCH_1}")
    endif()
  endforeach()
  file(WRITE "${suite_list}" "${suites}")
endif()

file(READ "${suite_list}" suites)
foreach(suite IN LISTS suites)
  set(entry "${suite_program}.${suite}")
  add_test("${entry}" "${suite_exe}" "--gtest_filter=${suite}.*")
  set_tests_properties("${entry}" PROPERTIES
    WORKING_DIRECTORY "${suite_dir}" TIMEOUT "${suite_timeout}" ENVIRONMENT "${suite_env}")
endforeach()
