include_guard(GLOBAL)
# The resources of a Windows program: the icon MAINICON (32 × 32 pixels, 16 colours, made
# at build time from a square XPM icon: the toolkit's unless the program names its own),
# version information and the application manifest (UTF-8 as the ANSI code page, the
# system's current look for the message box, no administrator rights). The copyright line
# is the installer's too.
find_program(KOLVARIN_IMAGEMAGICK_CONVERT convert REQUIRED)
set(KOLVARIN_COPYRIGHT "Copyright 2026 The Kolvarin developers")
set(KOLVARIN_ICON_SOURCE ${PROJECT_SOURCE_DIR}/toolkit/resources/MAINICON.xpm)

# kolvarin_windows_icon(XPM OUT_VARIABLE): the Windows icon made from XPM, with a target
# <name>_ico that makes it (MAINICON_ico for the toolkit's); OUT_VARIABLE receives its path.
function(kolvarin_windows_icon source out)
    get_filename_component(name ${source} NAME_WLE)
    set(ico ${CMAKE_BINARY_DIR}/resources/${name}.ico)
    if(NOT TARGET ${name}_ico)
        add_custom_command(OUTPUT ${ico}
            COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/resources
            COMMAND ${KOLVARIN_IMAGEMAGICK_CONVERT} ${source} -type Palette -colors 16 ${ico}
            DEPENDS ${source}
            COMMENT "Converting ${name}.xpm to a Windows icon"
            VERBATIM)
        add_custom_target(${name}_ico DEPENDS ${ico})
    endif()
    set(${out} ${ico} PARENT_SCOPE)
endfunction()
kolvarin_windows_icon(${KOLVARIN_ICON_SOURCE} KOLVARIN_ICO)

# kolvarin_windows_resources(TARGET DESCRIPTION [ICON XPM]): embeds the resources in the program.
function(kolvarin_windows_resources target description)
    cmake_parse_arguments(PARSE_ARGV 2 arg "" "ICON" "")
    set(ico ${KOLVARIN_ICO})
    set(ico_target MAINICON_ico)
    if(arg_ICON)
        kolvarin_windows_icon(${arg_ICON} ico)
        get_filename_component(name ${arg_ICON} NAME_WLE)
        set(ico_target ${name}_ico)
    endif()
    set(KOLVARIN_RC_DESCRIPTION "${description}")
    set(KOLVARIN_RC_NAME "${target}")
    set(KOLVARIN_RC_ICON "${ico}")
    set(KOLVARIN_RC_MANIFEST "${PROJECT_SOURCE_DIR}/packaging/windows/program.manifest")
    set(rc ${CMAKE_CURRENT_BINARY_DIR}/${target}.rc)
    configure_file(${PROJECT_SOURCE_DIR}/packaging/windows/program.rc.in ${rc} @ONLY)
    target_sources(${target} PRIVATE ${rc})
    set_source_files_properties(${rc} PROPERTIES OBJECT_DEPENDS "${ico};${KOLVARIN_RC_MANIFEST}")
    add_dependencies(${target} ${ico_target})
endfunction()
