// The default skin's files as the build embeds them (cmake/EmbedFiles.cmake writes the table).
#pragma once

#include <nimbtabs/platform/Graphics.h>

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

// The built-in tab icon with 16- and 32-pixel entries whose 16-pixel image Icon holds, or none.
// A strip scaled to another density draws such an icon's drawn entry instead of scaling it.
const TIcon* DefaultTabIconSizesFor(const TIcon& Icon);

} // namespace nimb
