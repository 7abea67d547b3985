# Renders the real "Gameplay" scene offscreen on a fresh install (its first level, snow) 4 s into
# the level's opening flight and checks the picture shows the level: the sky, the dirt road ahead,
# the snow and the level box (the HUD waits for the end of the opening).
# cmake -DTRAILFIRE=... -DCHECK=... -DOUT=... -P gameplay_screenshot.cmake
include(${CMAKE_CURRENT_LIST_DIR}/screenshot_check.cmake)
check_screenshot("the first level" 60
  RUN --scene Gameplay --screenshot-after 4
  PROBES
    0.5 0.04 214 228 241 30     # sky, where the top banner goes
    0.52 0.6 129 102 77 35      # road
    0.58 0.75 129 102 77 35     # road, nearer
    0.9 0.6 255 255 255 25      # snow
    0.04 0.9 54 63 71 25)       # level box
