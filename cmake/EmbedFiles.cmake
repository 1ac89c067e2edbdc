# Writes a C++ source that holds files as byte arrays, for the library to carry them inside
# itself. Run as a script at build time:
#
#   cmake -DOUTPUT=<file.cpp> -DTABLE=<name> -DHEADER=<header to include> -DFILES=<a;b;...>
#         -P EmbedFiles.cmake
#
# The source defines `const TEmbeddedFile <TABLE>[]` (one row per file: its name without the
# folder, its bytes and their count) and `const size_t <TABLE>Count`; HEADER declares
# TEmbeddedFile and the table.
foreach(Var OUTPUT TABLE HEADER FILES)
    if(NOT DEFINED ${Var})
        message(FATAL_ERROR "EmbedFiles.cmake: ${Var} is not set")
    endif()
endforeach()

set(Text "// Generated at build time by cmake/EmbedFiles.cmake; edit the files it was made from.\n")
string(APPEND Text "#include \"${HEADER}\"\n\nnamespace nimb {\nnamespace {\n")
set(Rows "")
set(Index 0)
foreach(File IN LISTS FILES)
    if(NOT EXISTS "${File}")
        message(FATAL_ERROR "EmbedFiles.cmake: no file ${File}")
    endif()
    get_filename_component(Name "${File}" NAME)
    file(READ "${File}" Hex HEX)
    string(LENGTH "${Hex}" HexLength)
    math(EXPR Size "${HexLength} / 2")
    string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," Bytes "${Hex}")
    # Sixteen bytes a line; CMake's expressions have no counted repeats.
    string(REPEAT "0x[0-9a-f][0-9a-f]," 16 Line)
    string(REGEX REPLACE "(${Line})" "\\1\n    " Bytes "${Bytes}")
    string(APPEND Text "const uint8_t File${Index}[${Size}] = {\n    ${Bytes}};\n")
    string(APPEND Rows "    {\"${Name}\", File${Index}, ${Size}},\n")
    math(EXPR Index "${Index} + 1")
endforeach()
string(APPEND Text "} // namespace\n\nextern const TEmbeddedFile ${TABLE}[] = {\n${Rows}};\n")
string(APPEND Text "extern const size_t ${TABLE}Count = ${Index};\n\n} // namespace nimb\n")

# Rewriting an unchanged source would only make the build compile it again.
set(Old "")
if(EXISTS "${OUTPUT}")
    file(READ "${OUTPUT}" Old)
endif()
if(NOT Old STREQUAL Text)
    file(WRITE "${OUTPUT}" "${Text}")
endif()
