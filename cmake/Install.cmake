# What `cmake --install` puts under the prefix:
#
#   include/nimbtabs/...                    every layer's public headers (Text.h stays private)
#   lib/libnimbtabs*.a                      the libraries, static; or, with BUILD_SHARED_LIBS,
#   lib/libnimbtabs*.so.1                   shared, beside their .so links for the linker
#   lib/cmake/NimbTabs/                     find_package(NimbTabs): NimbTabs::nimbtabs (the strip
#                                           with the framework), NimbTabs::formkit and
#                                           NimbTabs::stripprops (forms read from resources),
#                                           NimbTabs::headless, NimbTabs::sdl, NimbTabs::host;
#                                           NimbTabs::qt and NimbTabs::gtk4 where they were built
#   lib/pkgconfig/nimbtabs.pc, nimbtabs-formkit.pc, nimbtabs-sdl.pc, nimbtabs-gtk4.pc
#   bin/nimbtabs-skin                       the skin designer's tool
#   bin/nimbtabs-showcase                   the showcase program (its window module is
#                                           lib/nimbtabs/nimbtabs-sdl.so)
#
# Static libraries leave cairo, pango, fontconfig, zlib (and SDL2 for the window backend) to the
# consumer's link: the package file finds them with pkg-config again, and the pkg-config modules
# name them under Requires, which every link line needs, not only a --static one. Shared
# libraries carry them: the package needs none of them, and the modules name them under
# Requires.private. Both say which kind they hold (NimbTabs_SHARED_LIBS; library_type).
include(CMakePackageConfigHelpers)

if(BUILD_SHARED_LIBS)
    set(NIMB_SHARED_LIBS ON)
    set(NIMB_LIBRARY_TYPE shared)
    set(NIMB_PC_REQUIRES "")
    set(NIMB_PC_REQUIRES_PRIVATE "cairo pangocairo pangoft2 fontconfig zlib")
    set(NIMB_PC_SDL_REQUIRES "")
    set(NIMB_PC_SDL_REQUIRES_PRIVATE "sdl2")
else()
    set(NIMB_SHARED_LIBS OFF)
    set(NIMB_LIBRARY_TYPE static)
    set(NIMB_PC_REQUIRES "cairo pangocairo pangoft2 fontconfig zlib")
    set(NIMB_PC_REQUIRES_PRIVATE "")
    set(NIMB_PC_SDL_REQUIRES ", sdl2")
    set(NIMB_PC_SDL_REQUIRES_PRIVATE "")
endif()

set(NIMB_INSTALLED_TARGETS nimbtabs_core nimbtabs_drawing nimbtabs_forms nimbtabs_formkit nimbtabs
                           nimbtabs_stripprops nimbtabs_headless nimbtabs_host nimbtabs_sdl)
install(TARGETS ${NIMB_INSTALLED_TARGETS} EXPORT NimbTabsTargets
        ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR}
        LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR}
        INCLUDES DESTINATION ${CMAKE_INSTALL_INCLUDEDIR})

install(TARGETS nimbtabs-skin RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})

foreach(Folder platform/core platform/drawing platform/forms platform/formkit
               platform/backend/headless platform/backend/host platform/backend/sdl nimbtabs)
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
foreach(Module nimbtabs nimbtabs-formkit nimbtabs-sdl)
    configure_file(${CMAKE_SOURCE_DIR}/cmake/${Module}.pc.in
                   ${CMAKE_BINARY_DIR}/package/${Module}.pc @ONLY)
    install(FILES ${CMAKE_BINARY_DIR}/package/${Module}.pc
            DESTINATION ${CMAKE_INSTALL_LIBDIR}/pkgconfig)
endforeach()

# The Qt widget is a set of its own, so the package serves programs without Qt on a machine
# without it: the package file loads it only where Qt 6 Widgets is found. Its pkg-config module
# is nimbtabs-qt.
if(TARGET nimbtabs_qt)
    install(TARGETS nimbtabs_qt EXPORT NimbTabsQtTargets
            ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR}
            LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR}
            INCLUDES DESTINATION ${CMAKE_INSTALL_INCLUDEDIR})
    install(DIRECTORY ${CMAKE_SOURCE_DIR}/qt/include/nimbtabs
            DESTINATION ${CMAKE_INSTALL_INCLUDEDIR} FILES_MATCHING PATTERN "*.h")
    install(EXPORT NimbTabsQtTargets NAMESPACE NimbTabs:: DESTINATION ${NIMB_CMAKE_DIR})
    configure_file(${CMAKE_SOURCE_DIR}/cmake/nimbtabs-qt.pc.in
                   ${CMAKE_BINARY_DIR}/package/nimbtabs-qt.pc @ONLY)
    install(FILES ${CMAKE_BINARY_DIR}/package/nimbtabs-qt.pc
            DESTINATION ${CMAKE_INSTALL_LIBDIR}/pkgconfig)
endif()

# The GTK widget is a set of its own too, loaded where GTK 4 is found: libnimbtabs-gtk4 with its
# headers under include/nimbtabs/gtk, the component gtk4 (NimbTabs::gtk4) and the pkg-config
# module nimbtabs-gtk4.
if(TARGET nimbtabs_gtk4)
    install(TARGETS nimbtabs_gtk4 EXPORT NimbTabsGtk4Targets
            ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR}
            LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR}
            INCLUDES DESTINATION ${CMAKE_INSTALL_INCLUDEDIR})
    install(DIRECTORY ${CMAKE_SOURCE_DIR}/gtk/include/nimbtabs
            DESTINATION ${CMAKE_INSTALL_INCLUDEDIR} FILES_MATCHING PATTERN "*.h")
    install(EXPORT NimbTabsGtk4Targets NAMESPACE NimbTabs:: DESTINATION ${NIMB_CMAKE_DIR})
    configure_file(${CMAKE_SOURCE_DIR}/cmake/nimbtabs-gtk4.pc.in
                   ${CMAKE_BINARY_DIR}/package/nimbtabs-gtk4.pc @ONLY)
    install(FILES ${CMAKE_BINARY_DIR}/package/nimbtabs-gtk4.pc
            DESTINATION ${CMAKE_INSTALL_LIBDIR}/pkgconfig)
endif()
install(TARGETS nimbtabs-showcase RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
