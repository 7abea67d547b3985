# Fails when a file of the game's folders includes a platform header other than platform/Game.h.
# Run as: cmake -DSRC=<source dir> -P check_game_includes.cmake
#
# Exceptions, each "file|header|reason", kept to this one list:
set(EXCEPTIONS
    # none today; for example:
    # "src/menus/Some_Menu.cpp|platform/app/Scenario.h|temporary: until ... (issue N)"
)

file(GLOB_RECURSE files RELATIVE ${SRC}
     ${SRC}/src/foundation/* ${SRC}/src/shooting/* ${SRC}/src/stunt/* ${SRC}/src/menus/*
     ${SRC}/src/monetisation/* ${SRC}/src/flow/*)
set(bad "")
foreach(f ${files})
  file(STRINGS ${SRC}/${f} lines REGEX "^[ \t]*#[ \t]*include[ \t]*[<\"]platform/")
  foreach(line ${lines})
    string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*[<\"]([^>\"]+)[>\"].*$" "\\1" header "${line}")
    if(header STREQUAL "platform/Game.h")
      continue()
    endif()
    set(allowed FALSE)
    foreach(e ${EXCEPTIONS})
      string(REPLACE "|" ";" parts "${e}")
      list(GET parts 0 ef)
      list(GET parts 1 eh)
      if(ef STREQUAL f AND eh STREQUAL header)
        set(allowed TRUE)
      endif()
    endforeach()
    if(NOT allowed)
      string(APPEND bad "\n  ${f}: includes ${header}")
    endif()
  endforeach()
endforeach()
if(bad)
  message(FATAL_ERROR "game files may include only platform/Game.h from the platform:${bad}\n"
                      "Add what the game needs to src/platform/Game.h.")
endif()
