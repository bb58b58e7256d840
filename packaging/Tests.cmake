# Each program's entry and metainfo are valid; its windows name the entry, on X (window
# class and StartupWMClass) and on Wayland (app id and entry name): the end-to-end case
# desktop-entry (tests/e2e/e2e_entry.py) on the program itself.
# The validators come with desktop-file-utils and appstream (scripts/install-dependencies test).
find_program(DESKTOP_FILE_VALIDATE desktop-file-validate)
find_program(APPSTREAMCLI appstreamcli)
find_program(KOLVARIN_E2E_PYTHON NAMES python3 PATHS /usr/bin NO_DEFAULT_PATH)
set(KOLVARIN_DESKTOP_IDS)
foreach(program IN LISTS KOLVARIN_DESKTOP_PROGRAMS)
    get_target_property(id ${program} KOLVARIN_DESKTOP_ID)
    list(APPEND KOLVARIN_DESKTOP_IDS ${id})
    set(entry ${CMAKE_CURRENT_SOURCE_DIR}/${id}.desktop)
    if(DESKTOP_FILE_VALIDATE)
        add_test(NAME packaging_desktop_file.${program} COMMAND ${DESKTOP_FILE_VALIDATE} ${entry})
        set_tests_properties(packaging_desktop_file.${program} PROPERTIES LABELS packaging)
    endif()
    if(APPSTREAMCLI)
        add_test(NAME packaging_metainfo.${program}
            COMMAND ${APPSTREAMCLI} validate --no-net --pedantic ${CMAKE_CURRENT_SOURCE_DIR}/${id}.metainfo.xml)
        set_tests_properties(packaging_metainfo.${program} PROPERTIES LABELS packaging)
    endif()
    foreach(lane IN ITEMS e2e wayland)
        set(options)
        if(lane STREQUAL "wayland")
            set(options --wayland)
        endif()
        add_test(NAME ${lane}.desktop-entry.${program}
            COMMAND ${KOLVARIN_E2E_PYTHON} ${PROJECT_SOURCE_DIR}/tests/e2e/e2e_run.py ${options}
                --binary $<TARGET_FILE:${program}> desktop-entry)
        set_tests_properties(${lane}.desktop-entry.${program} PROPERTIES LABELS "${lane};packaging" TIMEOUT 300
            ENVIRONMENT KOLVARIN_E2E_DESKTOP_ENTRY=${entry})
    endforeach()
    # On X under the German locale of the tests' own, as every other case of that lane.
    set_tests_properties(e2e.desktop-entry.${program} PROPERTIES FIXTURES_REQUIRED german_locale
        ENVIRONMENT "KOLVARIN_E2E_DESKTOP_ENTRY=${entry};LOCPATH=${PROJECT_BINARY_DIR}/locale;LANG=de_DE.UTF-8;KOLVARIN_E2E_LANG=de_DE.UTF-8")
endforeach()
# The installed tree holds the programs, the icons the desktop entries name, and the
# metainfo finds its desktop entry there.
set(KOLVARIN_INSTALL_TEST ${CMAKE_CURRENT_BINARY_DIR}/install-test)
add_test(NAME packaging_install
    COMMAND ${CMAKE_COMMAND} -DBUILD_DIR=${PROJECT_BINARY_DIR} "-DAPP_IDS=${KOLVARIN_DESKTOP_IDS}"
        "-DICON_SIZES=${KOLVARIN_ICON_SIZES}" -DPREFIX=${KOLVARIN_INSTALL_TEST}
        -P ${CMAKE_CURRENT_SOURCE_DIR}/CheckInstall.cmake)
set_tests_properties(packaging_install PROPERTIES LABELS packaging FIXTURES_SETUP packaging_tree)
if(APPSTREAMCLI)
    add_test(NAME packaging_installed_tree COMMAND ${APPSTREAMCLI} validate-tree --no-net ${KOLVARIN_INSTALL_TEST})
    set_tests_properties(packaging_installed_tree PROPERTIES LABELS packaging FIXTURES_REQUIRED packaging_tree)
endif()
# Every file of the installed tree, every library the programs load and every font they
# embed has a row in the licence table whose licence allows shipping it with Kolvarin;
# the copyright file names the same licences.
# The sanitizer tree leaves it out: its programs load the sanitizers' runtimes, which no
# download carries.
find_package(Python3 REQUIRED COMPONENTS Interpreter)
if(NOT KOLVARIN_SANITIZE)
    add_test(NAME packaging_licenses
        COMMAND ${Python3_EXECUTABLE} ${CMAKE_CURRENT_SOURCE_DIR}/tests/check_licenses.py
            --table ${CMAKE_CURRENT_SOURCE_DIR}/licenses.txt --tree deb ${KOLVARIN_INSTALL_TEST}
            --copyright ${CMAKE_CURRENT_SOURCE_DIR}/debian/copyright)
    set_tests_properties(packaging_licenses PROPERTIES LABELS packaging FIXTURES_REQUIRED packaging_tree)
endif()
# The licence check itself, on small trees of its own: what it must let pass and what it
# must reject. The compiler makes the trees' program and the library it loads.
add_test(NAME packaging_licence_check
    COMMAND ${Python3_EXECUTABLE} ${CMAKE_CURRENT_SOURCE_DIR}/tests/check_licenses_test.py
        ${CMAKE_CURRENT_SOURCE_DIR}/tests/check_licenses.py ${CMAKE_CXX_COMPILER})
set_tests_properties(packaging_licence_check PROPERTIES LABELS packaging)

# The Debian package, built from its own Release tree without the test tools, checked with
# lintian, installed with apt into a clean Debian 12 root and started there. It does not
# depend on this tree's build options, so the sanitizer tree leaves it out. Alone, as it
# builds the program again; the first run also makes the clean root (debootstrap).
if(NOT KOLVARIN_SANITIZE)
    add_test(NAME package_deb
        COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/tests/package-test.sh ${PROJECT_SOURCE_DIR}
            ${CMAKE_CURRENT_BINARY_DIR}/package-test)
    set_tests_properties(package_deb PROPERTIES LABELS package RUN_SERIAL TRUE TIMEOUT 2400
        SKIP_RETURN_CODE 77)
endif()
# Two packages built from the same commit in different folders are identical bit for bit.
if(NOT KOLVARIN_SANITIZE)
    add_test(NAME package_reproducible
        COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/tests/reproducible-test.sh ${PROJECT_SOURCE_DIR}
            ${CMAKE_CURRENT_BINARY_DIR}/reproducible-test)
    set_tests_properties(package_reproducible PROPERTIES LABELS package RUN_SERIAL TRUE TIMEOUT 2400)
endif()
