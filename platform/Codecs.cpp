// Placeholder codecs; the real ones replace this file.
#include "Graphics.h"

void TBitmap::LoadFromBytes(const uint8_t*, size_t) { throw EInvalidGraphic("BMP reading is not available"); }
std::vector<uint8_t> TBitmap::SaveToBytes() const { return {}; }
void TIcon::LoadFromBytes(const uint8_t*, size_t) { throw EInvalidGraphic("ICO reading is not available"); }
std::vector<uint8_t> TIcon::SaveToBytes() const { return {}; }
