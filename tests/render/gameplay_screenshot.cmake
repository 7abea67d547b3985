# Renders the real "Gameplay" scene offscreen at its first level (snow) and checks the picture shows
# the level: the sky, the dirt road, the snow, the rider's bike, the HUD's top bar and the level box.
# cmake -DTRAILFIRE=... -DCHECK=... -DOUT=... -P gameplay_screenshot.cmake
file(REMOVE ${OUT})
file(REMOVE_RECURSE ${OUT}.data)  # a fresh install: level 0
execute_process(COMMAND ${TRAILFIRE} --offscreen --scene Gameplay --data-dir ${OUT}.data
                        --screenshot-after 4 ${OUT}
                RESULT_VARIABLE run_rc)
if(NOT run_rc EQUAL 0)
  message(FATAL_ERROR "trailfire exited with ${run_rc}")
endif()
execute_process(COMMAND ${CHECK} ${OUT} 60
                        0.5 0.2 214 228 241 30      # sky
                        0.5 0.95 129 102 77 35      # road
                        0.03 0.6 255 255 255 25     # snow
                        0.5 0.67 51 103 179 45      # rider
                        0.1 0.03 128 140 152 30     # HUD top bar
                        0.04 0.2 54 63 71 25        # level box
                RESULT_VARIABLE check_rc)
if(NOT check_rc EQUAL 0)
  message(FATAL_ERROR "the screenshot ${OUT} does not show the first level")
endif()
