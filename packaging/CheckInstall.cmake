# Installs the build into PREFIX and checks that the desktop entry's program and icon
# are there, and that the icon is a 32×32 PNG.
# Usage: cmake -DBUILD_DIR=… -DAPP_ID=… -DPREFIX=… -P CheckInstall.cmake
file(REMOVE_RECURSE ${PREFIX})
execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${PREFIX}
    RESULT_VARIABLE result OUTPUT_QUIET)
if(NOT result EQUAL 0)
    message(FATAL_ERROR "cmake --install failed: ${result}")
endif()

set(desktop_file ${PREFIX}/share/applications/${APP_ID}.desktop)
set(metainfo ${PREFIX}/share/metainfo/${APP_ID}.metainfo.xml)
foreach(installed ${desktop_file} ${metainfo})
    if(NOT EXISTS ${installed})
        message(FATAL_ERROR "not installed: ${installed}")
    endif()
endforeach()

file(STRINGS ${desktop_file} exec REGEX "^Exec=")
file(STRINGS ${desktop_file} icon REGEX "^Icon=")
string(REPLACE "Exec=" "" exec "${exec}")
string(REPLACE "Icon=" "" icon "${icon}")
if(NOT EXISTS ${PREFIX}/bin/${exec})
    message(FATAL_ERROR "the desktop entry starts '${exec}', which is not in ${PREFIX}/bin")
endif()

# The simulator is installed beside the program, with its bash completion.
if(NOT EXISTS ${PREFIX}/bin/kolvarin-sim)
    message(FATAL_ERROR "kolvarin-sim is not in ${PREFIX}/bin")
endif()
if(NOT EXISTS ${PREFIX}/share/bash-completion/completions/kolvarin-sim)
    message(FATAL_ERROR "kolvarin-sim's bash completion is not in ${PREFIX}/share/bash-completion/completions")
endif()

set(png ${PREFIX}/share/icons/hicolor/32x32/apps/${icon}.png)
if(NOT EXISTS ${png})
    message(FATAL_ERROR "the desktop entry's icon '${icon}' is not in the hicolor theme: ${png}")
endif()
# PNG signature, then the IHDR chunk with width and height as 32-bit big-endian numbers.
file(READ ${png} header LIMIT 24 HEX)
if(NOT header MATCHES "^89504e470d0a1a0a0000000d49484452")
    message(FATAL_ERROR "not a PNG file: ${png}")
endif()
string(SUBSTRING ${header} 32 16 size)
if(NOT size STREQUAL "0000002000000020")
    message(FATAL_ERROR "the icon is not 32×32 (IHDR size ${size}): ${png}")
endif()
