# The reference: Doxygen over the installed headers (every layer's include/nimbtabs, the Qt and
# GTK widgets' included) and docs/mainpage.md, into build/docs/html. Any warning fails the
# target, an undocumented public name included. It takes a few seconds and runs again only when a
# header, the main page or a picture changes, so the normal build makes it; it is defined only
# where doxygen is installed (./test.sh installs it; ./run.sh builds the demo alone).
option(NIMB_BUILD_DOCS "Build the reference with the normal build (needs Doxygen)" ON)
find_program(NIMB_DOXYGEN doxygen)
if(NOT NIMB_DOXYGEN)
    message(STATUS "doxygen not found: the docs target is not defined")
    return()
endif()
if(NIMB_BUILD_DOCS)
    set(NIMB_DOCS_ALL ALL)
endif()

set(NIMB_DOCS_DIR ${CMAKE_BINARY_DIR}/docs)
set(NIMB_DOCS_INCLUDE_DIRS "")
set(NIMB_DOCS_HEADERS "")
foreach(Folder platform/core platform/drawing platform/forms platform/formkit
               platform/backend/headless platform/backend/host platform/backend/sdl nimbtabs qt gtk)
    set(Dir ${CMAKE_SOURCE_DIR}/${Folder}/include)
    string(APPEND NIMB_DOCS_INCLUDE_DIRS " \"${Dir}\"")
    file(GLOB_RECURSE Headers CONFIGURE_DEPENDS ${Dir}/nimbtabs/*.h)
    list(APPEND NIMB_DOCS_HEADERS ${Headers})
endforeach()
set(NIMB_DOCS_INPUT "${NIMB_DOCS_INCLUDE_DIRS} \"${CMAKE_SOURCE_DIR}/docs/mainpage.md\"")
configure_file(${CMAKE_SOURCE_DIR}/docs/Doxyfile.in ${NIMB_DOCS_DIR}/Doxyfile @ONLY)
file(GLOB NIMB_DOCS_IMAGES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/docs/images/*.png)

# The stamp is written only when doxygen passed, so a failed run is repeated by the next build.
add_custom_command(
    OUTPUT ${NIMB_DOCS_DIR}/docs.stamp
    COMMAND ${CMAKE_COMMAND} -E rm -rf ${NIMB_DOCS_DIR}/html
    COMMAND ${NIMB_DOXYGEN} ${NIMB_DOCS_DIR}/Doxyfile
    COMMAND ${CMAKE_COMMAND} -E touch ${NIMB_DOCS_DIR}/docs.stamp
    DEPENDS ${NIMB_DOCS_HEADERS} ${CMAKE_SOURCE_DIR}/docs/mainpage.md ${NIMB_DOCS_IMAGES}
            ${NIMB_DOCS_DIR}/Doxyfile
    WORKING_DIRECTORY ${NIMB_DOCS_DIR}
    COMMENT "Building the reference in ${NIMB_DOCS_DIR}/html"
    VERBATIM)
add_custom_target(docs ${NIMB_DOCS_ALL} DEPENDS ${NIMB_DOCS_DIR}/docs.stamp)
