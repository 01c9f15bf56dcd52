# Installs the build into a fresh prefix and checks what `cmake --install` promises: the binary, the assets beside it
# in share/kalimor (which the installed binary finds and plays from), the desktop entry and the icon at each size.
#   cmake -DBUILD=<build folder> -DPREFIX=<empty folder> -P install_check.cmake
file(REMOVE_RECURSE ${PREFIX})
execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD} --prefix ${PREFIX} RESULT_VARIABLE status OUTPUT_QUIET)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "cmake --install failed: ${status}")
endif()
foreach(file bin/kalimor share/kalimor/scenes/game.json share/kalimor/levels.json share/applications/kalimor.desktop
        share/icons/hicolor/scalable/apps/kalimor.svg share/icons/hicolor/256x256/apps/kalimor.png
        share/icons/hicolor/48x48/apps/kalimor.png)
  if(NOT EXISTS ${PREFIX}/${file})
    message(FATAL_ERROR "not installed: ${file}")
  endif()
endforeach()
file(READ ${PREFIX}/share/applications/kalimor.desktop entry)
foreach(line "Exec=kalimor" "Icon=kalimor" "Type=Application")
  string(FIND "${entry}" "${line}" at)
  if(at LESS 0)
    message(FATAL_ERROR "the desktop entry has no ${line}")
  endif()
endforeach()

# The installed game plays from the installed assets: without their catalogue it says so, though the source tree
# still has one.
file(REMOVE ${PREFIX}/share/kalimor/levels.json)
file(WRITE ${PREFIX}/script.jsonl "{\"do\":\"boot\"}\n{\"do\":\"log\"}\n")
execute_process(COMMAND ${PREFIX}/bin/kalimor --headless --script ${PREFIX}/script.jsonl
                RESULT_VARIABLE status OUTPUT_VARIABLE replies ERROR_QUIET)
if(NOT status EQUAL 0 OR NOT replies MATCHES "\"scene\":1" OR NOT replies MATCHES "levels.json: cannot be read")
  message(FATAL_ERROR "the installed game did not play from its installed assets (status ${status}):\n${replies}")
endif()
file(REMOVE_RECURSE ${PREFIX})
