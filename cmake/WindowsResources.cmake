include_guard(GLOBAL)
# The resources of a Windows program: the icon MAINICON (32 × 32 pixels, 16 colours, made
# at build time from the toolkit's XPM icon), version information and the application
# manifest (UTF-8 as the ANSI code page, the system's current look for the message box,
# no administrator rights). The copyright line is the installer's too.
find_program(KOLVARIN_IMAGEMAGICK_CONVERT convert REQUIRED)
set(KOLVARIN_COPYRIGHT "Copyright 2026 The Kolvarin developers")
set(KOLVARIN_ICO ${CMAKE_BINARY_DIR}/resources/MAINICON.ico)
set(KOLVARIN_ICON_SOURCE ${PROJECT_SOURCE_DIR}/toolkit/resources/MAINICON.xpm)
add_custom_command(OUTPUT ${KOLVARIN_ICO}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/resources
    COMMAND ${KOLVARIN_IMAGEMAGICK_CONVERT} ${KOLVARIN_ICON_SOURCE} -type Palette -colors 16 ${KOLVARIN_ICO}
    DEPENDS ${KOLVARIN_ICON_SOURCE}
    COMMENT "Converting the program icon to a Windows icon"
    VERBATIM)
add_custom_target(kolvarin_ico DEPENDS ${KOLVARIN_ICO})

# kolvarin_windows_resources(TARGET DESCRIPTION): embeds the resources in the program.
function(kolvarin_windows_resources target description)
    set(KOLVARIN_RC_DESCRIPTION "${description}")
    set(KOLVARIN_RC_NAME "${target}")
    set(KOLVARIN_RC_ICON "${KOLVARIN_ICO}")
    set(KOLVARIN_RC_MANIFEST "${PROJECT_SOURCE_DIR}/packaging/windows/program.manifest")
    set(rc ${CMAKE_CURRENT_BINARY_DIR}/${target}.rc)
    configure_file(${PROJECT_SOURCE_DIR}/packaging/windows/program.rc.in ${rc} @ONLY)
    target_sources(${target} PRIVATE ${rc})
    set_source_files_properties(${rc} PROPERTIES OBJECT_DEPENDS "${KOLVARIN_ICO};${KOLVARIN_RC_MANIFEST}")
    add_dependencies(${target} kolvarin_ico)
endfunction()
