# Links kolvarin_warnings into every library and program defined in the project's own
# folders: the warnings are stated once, and sources added from elsewhere (GoogleTest's,
# added as a system subdirectory from outside the tree) keep their own.
function(kolvarin_apply_warnings directory)
    get_property(targets DIRECTORY ${directory} PROPERTY BUILDSYSTEM_TARGETS)
    foreach(target IN LISTS targets)
        get_target_property(type ${target} TYPE)
        if(type MATCHES "^(STATIC_LIBRARY|SHARED_LIBRARY|MODULE_LIBRARY|OBJECT_LIBRARY|EXECUTABLE)$")
            target_link_libraries(${target} PRIVATE kolvarin_warnings)
        endif()
    endforeach()
    get_property(subdirectories DIRECTORY ${directory} PROPERTY SUBDIRECTORIES)
    foreach(subdirectory IN LISTS subdirectories)
        cmake_path(IS_PREFIX PROJECT_SOURCE_DIR "${subdirectory}" NORMALIZE ours)
        if(ours)
            kolvarin_apply_warnings(${subdirectory})
        endif()
    endforeach()
endfunction()
