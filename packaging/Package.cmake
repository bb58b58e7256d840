# The Debian package of everything `cmake --install` installs, made from a Release build
# by the target `package` (see README). Its dependencies are those of the linked shared
# libraries (dpkg-shlibdeps) and the parts Qt loads at run time.
set(CPACK_PACKAGE_NAME kolvarin)
set(CPACK_PACKAGE_VENDOR "The Kolvarin developers")
set(KOLVARIN_PACKAGE_MAINTAINER "Kolvarin developers <developers@kolvarin.org>"
    CACHE STRING "Maintainer field of the Debian package")
set(CPACK_PACKAGE_CONTACT ${KOLVARIN_PACKAGE_MAINTAINER})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "record roulette numbers and track stakes and balance")
# The extended description; the summary above is its first line (the synopsis).
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "\
Kolvarin is a German-language desktop tool for a roulette player at a
single-zero table. After every spin the player types the number that came
up; Kolvarin shows the twelve most recent numbers, the numbers to bet one
unit each on next, the stake, the win and the new balance.
A profit target and a loss limit can be set; Kolvarin says when either is
reached. It places no bets itself and handles no money.
Kolvarin Chancen (kolvarin-chancen) shows in a window the exact odds of the
rule for a starting balance, target and loss limit as they are typed, and
kolvarin-sim computes them, simulates the rule and replays recorded spins on
the command line.")

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_KOLVARIN_STRIP ${CMAKE_STRIP})
set(CPACK_PRE_BUILD_SCRIPTS ${CMAKE_CURRENT_SOURCE_DIR}/StripPackage.cmake)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
# A helper for a game, not a game: a utility, in Debian's sections (whose "games" is for
# programs in /usr/games) and on the desktop (a calculator: desktop entry and metainfo).
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Loaded by Qt, not linked: the German texts of Qt's own dialogs and buttons. The X11
# platform plugin comes with libqt6gui6; the Wayland one is recommended for Wayland desktops.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-translations-l10n")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-wayland")

include(CPack)
