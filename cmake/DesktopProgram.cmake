include_guard(GLOBAL)
# kolvarin_desktop_program(TARGET ID ICON): a program with windows, known to the desktop as
# ID (reverse domain name, as org.kolvarin.Kolvarin). The program gets KOLVARIN_DESKTOP_ID
# and hands it to QGuiApplication::setDesktopFileName before its first window, which ties
# its windows to the entry: the app id on Wayland. On X the window class (WM_CLASS, the
# program's application name) is named by the entry's StartupWMClass.
# packaging/ then installs packaging/ID.desktop and packaging/ID.metainfo.xml, makes the
# hicolor icons from ICON (a square XPM) and tests the entry and the windows on X and
# Wayland (packaging/CMakeLists.txt).
function(kolvarin_desktop_program target id icon)
    target_compile_definitions(${target} PRIVATE KOLVARIN_DESKTOP_ID="${id}")
    set_target_properties(${target} PROPERTIES KOLVARIN_DESKTOP_ID ${id} KOLVARIN_DESKTOP_ICON ${icon})
    set_property(GLOBAL APPEND PROPERTY KOLVARIN_DESKTOP_PROGRAMS ${target})
endfunction()
