# Stages the Windows programs with what they need to run, and writes the two downloads.
# Run with cmake -P and these variables: PROGRAMS (the .exe files), QT_PREFIX, RUNTIME_DLLS,
# STRIP, STAGE, LICENSES (files for licenses/), QT_TRANSLATIONS, NSIS_SCRIPT, MAKENSIS,
# ICON, VERSION, OUTPUT_DIR. Lists are separated by "|".
foreach(list PROGRAMS RUNTIME_DLLS LICENSES)
    string(REPLACE "|" ";" ${list} "${${list}}")
endforeach()
file(REMOVE_RECURSE ${STAGE})
file(MAKE_DIRECTORY ${STAGE} ${STAGE}/licenses)

# The programs, Qt's libraries and plugins, and the MinGW runtime, stripped.
set(binaries ${PROGRAMS} ${RUNTIME_DLLS})
foreach(module Core Gui Widgets)
    list(APPEND binaries ${QT_PREFIX}/bin/Qt6${module}.dll)
endforeach()
foreach(file IN LISTS binaries)
    file(COPY ${file} DESTINATION ${STAGE})
endforeach()
# The windows' platform, and the offscreen one kolvarin-sim draws its charts on.
file(COPY ${QT_PREFIX}/plugins/platforms/qwindows.dll ${QT_PREFIX}/plugins/platforms/qoffscreen.dll
    DESTINATION ${STAGE}/plugins/platforms)
file(GLOB_RECURSE staged_binaries ${STAGE}/*.exe ${STAGE}/*.dll)
foreach(file IN LISTS staged_binaries)
    execute_process(COMMAND ${STRIP} --strip-unneeded ${file} COMMAND_ERROR_IS_FATAL ANY)
endforeach()
# Qt looks for its plugins and translations beside the programs.
file(WRITE ${STAGE}/qt.conf "[Paths]\nPrefix = .\n")
if(QT_TRANSLATIONS)
    file(COPY ${QT_TRANSLATIONS} DESTINATION ${STAGE}/translations)
endif()
foreach(license IN LISTS LICENSES)
    file(COPY ${license} DESTINATION ${STAGE}/licenses)
endforeach()

# The lists of files for the installer: what it writes and what its uninstaller removes.
file(GLOB_RECURSE staged RELATIVE ${STAGE} ${STAGE}/*)
list(SORT staged)
set(install_lines "")
set(remove_lines "")
set(folders "")
foreach(file IN LISTS staged)
    string(REPLACE "/" "\\" windows_file "${file}")
    get_filename_component(folder "${file}" DIRECTORY)
    string(REPLACE "/" "\\" windows_folder "${folder}")
    string(APPEND install_lines "SetOutPath \"$INSTDIR\\${windows_folder}\"\nFile \"${STAGE}/${file}\"\n")
    string(APPEND remove_lines "Delete \"$INSTDIR\\${windows_file}\"\n")
    while(folder)
        list(APPEND folders "${folder}")
        get_filename_component(folder "${folder}" DIRECTORY)
    endwhile()
endforeach()
list(REMOVE_DUPLICATES folders)
list(SORT folders ORDER DESCENDING) # the deepest first
foreach(folder IN LISTS folders)
    string(REPLACE "/" "\\" windows_folder "${folder}")
    string(APPEND remove_lines "RMDir \"$INSTDIR\\${windows_folder}\"\n")
endforeach()
string(APPEND install_lines "SetOutPath \"$INSTDIR\"\n")
get_filename_component(lists ${STAGE} DIRECTORY)
file(WRITE ${lists}/install-files.nsh "${install_lines}")
file(WRITE ${lists}/uninstall-files.nsh "${remove_lines}")

# The downloads, each written beside its place under a temporary name, then renamed.
file(MAKE_DIRECTORY ${OUTPUT_DIR})
set(zip ${OUTPUT_DIR}/kolvarin-${VERSION}-win64.zip)
get_filename_component(stage_parent ${STAGE} DIRECTORY)
get_filename_component(stage_name ${STAGE} NAME)
execute_process(COMMAND ${CMAKE_COMMAND} -E tar cf ${zip}.partial --format=zip ${stage_name}
    WORKING_DIRECTORY ${stage_parent} COMMAND_ERROR_IS_FATAL ANY)
file(RENAME ${zip}.partial ${zip})

set(setup ${OUTPUT_DIR}/kolvarin-${VERSION}-setup.exe)
execute_process(COMMAND ${MAKENSIS} -V2 -DVERSION=${VERSION} -DSTAGE=${STAGE} -DOUTFILE=${setup}.partial
    -DFILES=${lists}/install-files.nsh -DUNFILES=${lists}/uninstall-files.nsh -DICON=${ICON} ${NSIS_SCRIPT}
    COMMAND_ERROR_IS_FATAL ANY)
file(RENAME ${setup}.partial ${setup})
message(STATUS "Windows downloads: ${zip}, ${setup}")
