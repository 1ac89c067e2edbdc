# What `cmake --install` puts under the prefix:
#
#   include/nimbtabs/...                    every layer's public headers (Text.h stays private)
#   lib/libnimbtabs*.a                      the libraries, static
#   lib/cmake/NimbTabs/                     find_package(NimbTabs): NimbTabs::nimbtabs (the strip
#                                           with the framework), NimbTabs::headless, NimbTabs::sdl
#   lib/pkgconfig/nimbtabs.pc, nimbtabs-sdl.pc
#   bin/nimbtabs-showcase                   the showcase program (its window module is
#                                           lib/nimbtabs/nimbtabs-sdl.so)
#
# The libraries are static, so a consumer links cairo, pango, fontconfig (and SDL2 for the
# window backend) itself: the package file finds them with pkg-config again, and the pkg-config
# modules name them under Requires, which every link line needs, not only a --static one.
include(CMakePackageConfigHelpers)

set(NIMB_INSTALLED_TARGETS nimbtabs_core nimbtabs_drawing nimbtabs_forms nimbtabs
                           nimbtabs_headless nimbtabs_sdl)
install(TARGETS ${NIMB_INSTALLED_TARGETS} EXPORT NimbTabsTargets
        ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR}
        LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR}
        INCLUDES DESTINATION ${CMAKE_INSTALL_INCLUDEDIR})

foreach(Folder platform/core platform/drawing platform/forms platform/backend/headless
               platform/backend/sdl nimbtabs)
    install(DIRECTORY ${CMAKE_SOURCE_DIR}/${Folder}/include/nimbtabs
            DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}
            FILES_MATCHING PATTERN "*.h")
endforeach()

set(NIMB_CMAKE_DIR ${CMAKE_INSTALL_LIBDIR}/cmake/NimbTabs)
install(EXPORT NimbTabsTargets NAMESPACE NimbTabs:: DESTINATION ${NIMB_CMAKE_DIR})
configure_package_config_file(${CMAKE_SOURCE_DIR}/cmake/NimbTabsConfig.cmake.in
                              ${CMAKE_BINARY_DIR}/package/NimbTabsConfig.cmake
                              INSTALL_DESTINATION ${NIMB_CMAKE_DIR})
# Before 1.0 a minor version may change the interface.
write_basic_package_version_file(${CMAKE_BINARY_DIR}/package/NimbTabsConfigVersion.cmake
                                 VERSION ${PROJECT_VERSION} COMPATIBILITY SameMinorVersion)
install(FILES ${CMAKE_BINARY_DIR}/package/NimbTabsConfig.cmake
              ${CMAKE_BINARY_DIR}/package/NimbTabsConfigVersion.cmake
        DESTINATION ${NIMB_CMAKE_DIR})

# The pkg-config modules find the prefix from their own place, so the prefix given to
# `cmake --install --prefix` is the one they name.
if(IS_ABSOLUTE "${CMAKE_INSTALL_LIBDIR}")
    message(FATAL_ERROR "NimbTabs installs its pkg-config modules relative to the prefix: "
                        "give CMAKE_INSTALL_LIBDIR as a path inside it, not ${CMAKE_INSTALL_LIBDIR}")
endif()
file(RELATIVE_PATH NIMB_PC_TO_PREFIX /prefix/${CMAKE_INSTALL_LIBDIR}/pkgconfig /prefix)
string(REGEX REPLACE "/$" "" NIMB_PC_TO_PREFIX "${NIMB_PC_TO_PREFIX}")
foreach(Module nimbtabs nimbtabs-sdl)
    configure_file(${CMAKE_SOURCE_DIR}/cmake/${Module}.pc.in
                   ${CMAKE_BINARY_DIR}/package/${Module}.pc @ONLY)
    install(FILES ${CMAKE_BINARY_DIR}/package/${Module}.pc
            DESTINATION ${CMAKE_INSTALL_LIBDIR}/pkgconfig)
endforeach()

install(TARGETS nimbtabs-showcase RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
