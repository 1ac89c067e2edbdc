// The default skin's files as the build embeds them (cmake/EmbedFiles.cmake writes the table).
#pragma once

#include <cstddef>
#include <cstdint>

namespace nimb {

struct TEmbeddedFile {
    const char* Name; // the file's name in assets/, without the folder
    const uint8_t* Data;
    size_t Size;
};

extern const TEmbeddedFile DefaultSkinFiles[];
extern const size_t DefaultSkinFilesCount;

} // namespace nimb
