# Shared by the offscreen screenshot tests: runs trailfire offscreen with a fresh data directory
# until it writes ${OUT}, then has ${CHECK} look for at least MIN_COLOURS distinct colours and the
# probed colours (X Y R G B TOLERANCE each).
function(check_screenshot what min_colours)
  cmake_parse_arguments(SHOT "" "" "RUN;PROBES" ${ARGN})
  file(REMOVE ${OUT})
  file(REMOVE_RECURSE ${OUT}.data)
  execute_process(COMMAND ${TRAILFIRE} --offscreen --data-dir ${OUT}.data ${SHOT_RUN} --screenshot-file ${OUT}
                  RESULT_VARIABLE run_rc)
  if(NOT run_rc EQUAL 0)
    message(FATAL_ERROR "trailfire exited with ${run_rc}")
  endif()
  if(NOT EXISTS ${OUT})
    message(FATAL_ERROR "no screenshot at ${OUT}")
  endif()
  execute_process(COMMAND ${CHECK} ${OUT} ${min_colours} ${SHOT_PROBES} RESULT_VARIABLE check_rc)
  if(NOT check_rc EQUAL 0)
    message(FATAL_ERROR "the screenshot ${OUT} does not show ${what}")
  endif()
endfunction()
