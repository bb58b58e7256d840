# The tests of the Windows build, run under Wine: every test carries the label wine, and
# each program runs through tests/wine/wine-run (CMAKE_CROSSCOMPILING_EMULATOR), in a Wine
# prefix of its own copied from a template kept in the build tree.
set(KOLVARIN_GOOGLETEST_SOURCE /usr/src/googletest CACHE PATH "GoogleTest's source (Debian: googletest)")
set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
set(BUILD_GMOCK OFF CACHE BOOL "" FORCE)
add_subdirectory(${KOLVARIN_GOOGLETEST_SOURCE} ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL SYSTEM)
# Wine finds the DLLs the programs need through WINEPATH: Qt's and the MinGW runtime's.
foreach(dll libstdc++-6.dll libwinpthread-1.dll)
    execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=${dll} OUTPUT_VARIABLE path
        OUTPUT_STRIP_TRAILING_WHITESPACE)
    get_filename_component(folder "${path}" DIRECTORY)
    list(APPEND KOLVARIN_WINE_DLL_PATHS "${folder}")
endforeach()
list(PREPEND KOLVARIN_WINE_DLL_PATHS "${QT6_INSTALL_PREFIX}/${QT6_INSTALL_BINS}")
list(REMOVE_DUPLICATES KOLVARIN_WINE_DLL_PATHS)
set(KOLVARIN_WINE_TEMPLATE ${CMAKE_BINARY_DIR}/wine-template)
# The template is made with the build, outside every test's time budget (wineboot may take
# minutes on a loaded machine); a test makes it again only when Wine has changed since.
find_program(KOLVARIN_WINE_PYTHON NAMES python3 PATHS /usr/bin NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH REQUIRED)
add_custom_command(OUTPUT ${KOLVARIN_WINE_TEMPLATE}/.kolvarin-template-complete
    COMMAND ${KOLVARIN_WINE_PYTHON} ${PROJECT_SOURCE_DIR}/tests/wine/wine_env.py ${KOLVARIN_WINE_TEMPLATE}
    COMMENT "Making the Wine prefix that the tests copy" VERBATIM)
add_custom_target(wine_template ALL DEPENDS ${KOLVARIN_WINE_TEMPLATE}/.kolvarin-template-complete)
set(KOLVARIN_WINE_ARGUMENTS --template ${KOLVARIN_WINE_TEMPLATE})
foreach(folder IN LISTS KOLVARIN_WINE_DLL_PATHS)
    list(APPEND KOLVARIN_WINE_ARGUMENTS --path ${folder})
endforeach()
# The test programs show no window on a screen: Wine's null display driver, no X server.
set(CMAKE_CROSSCOMPILING_EMULATOR ${PROJECT_SOURCE_DIR}/tests/wine/wine-run ${KOLVARIN_WINE_ARGUMENTS} --headless)
# Qt Test programs: their log through a file (see wine-run).
set(KOLVARIN_QTEST_EMULATOR ${CMAKE_CROSSCOMPILING_EMULATOR} --qtest)
