# Renders the render fixture offscreen and checks the screenshot shows the scene: enough distinct
# colours, and the expected colour where the fixture puts the crate, the barrel, the road, the enemy
# car and the health bar over it (a bar behind the camera must not show in the sky), the grass,
# the sky and the HUD's health bar and pause button.
# cmake -DTRAILFIRE=... -DCHECK=... -DASSETS=... -DOUT=... -P offscreen_screenshot.cmake
include(${CMAKE_CURRENT_LIST_DIR}/screenshot_check.cmake)
check_screenshot("the fixture scene" 40
  RUN --assets ${ASSETS} --screenshot-after 1
  PROBES
    0.34 0.48 217 151 69 40     # crate
    0.655 0.47 221 60 49 40     # barrel
    0.45 0.85 76 76 80 30       # road
    0.61 0.38 55 92 175 40      # enemy car
    0.1 0.6 99 181 74 40        # grass
    0.5 0.2 175 197 228 40      # sky
    0.12 0.063 48 224 64 30     # health bar fill
    0.588 0.316 48 224 64 30    # the car's own bar: health left
    0.618 0.316 224 32 32 30    # and damage taken, from the right
    0.03 0.9 32 96 208 30)      # pause button
