# Renders the real "Gameplay" scene offscreen on a fresh install (its first level, snow) and checks
# the picture shows the level: the sky, the dirt road, the snow, the rider's bike, the HUD's top bar
# and the level box.
# cmake -DTRAILFIRE=... -DCHECK=... -DOUT=... -P gameplay_screenshot.cmake
include(${CMAKE_CURRENT_LIST_DIR}/screenshot_check.cmake)
check_screenshot("the first level" 60
  RUN --scene Gameplay --screenshot-after 4
  PROBES
    0.5 0.04 214 228 241 30     # sky, where the top banner goes
    0.3 0.85 129 102 77 35      # road
    0.03 0.6 255 255 255 25     # snow
    0.5 0.67 51 103 179 45      # rider
    0.1 0.15 128 140 152 30     # HUD top bar, below the banner
    0.04 0.9 54 63 71 25)       # level box
