# Writes OUT: one ctest entry per test suite of the unit-test binary EXE. Each entry is a process,
# and a sanitizer build's process costs about a quarter of a second to start and check for leaks:
# one per suite rather than one per test saves most of that, and a failure still names its suite.
# A test that skips itself (it needs something this machine lacks) says so in its suite's output.
execute_process(COMMAND ${EXE} --gtest_list_tests OUTPUT_VARIABLE listing RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "unit_tests --gtest_list_tests failed (${result})")
endif()
string(REPLACE "\n" ";" lines "${listing}")
set(out "")
foreach(line ${lines})
  # Suite lines start in the first column and end in '.', before an optional "  # TypeParam" note.
  if(line MATCHES "^([^ #][^ ]*)\\.( .*)?$")
    set(suite ${CMAKE_MATCH_1})
    string(APPEND out "add_test([=[unit/${suite}]=] [=[${EXE}]=] [=[--gtest_filter=${suite}.*]=])\n")
    string(APPEND out "set_tests_properties([=[unit/${suite}]=] PROPERTIES TIMEOUT 120)\n")
  endif()
endforeach()
file(WRITE ${OUT} "${out}")
