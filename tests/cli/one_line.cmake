# Runs the game with ARGS and checks that it fails, saying why on stderr in a line matching EXPECT,
# and (with ONLY=1) in that one line alone: every notice used to come twice, from the log echo
# and for the person.
separate_arguments(args UNIX_COMMAND "${ARGS}")
execute_process(COMMAND ${TRAILFIRE} ${args} RESULT_VARIABLE code OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(code EQUAL 0)
  message(FATAL_ERROR "expected a failure, got exit code 0\nstdout: ${out}\nstderr: ${err}")
endif()
if(NOT err MATCHES "${EXPECT}")
  message(FATAL_ERROR "expected a line matching '${EXPECT}', got:\n${err}")
endif()
string(REGEX REPLACE "\n$" "" trimmed "${err}")
string(REPLACE "\n" ";" lines "${trimmed}")
list(LENGTH lines count)
if(ONLY AND NOT count EQUAL 1)
  message(FATAL_ERROR "expected only that line, got ${count}:\n${err}")
endif()
