// UTF-8 for the whole framework: the one decoder and encoder behind text drawing, typed text
// and the form reader. Strict: overlong forms, encoded surrogates and values past U+10FFFF are
// ill-formed. Private to the framework's layers and their tests; never installed. The layers
// above the core call it across a shared library's edge, so it is exported (NIMB_API) though
// no installed header declares it.
#pragma once

#include <nimbtabs/platform/Export.h>

#include <string>
#include <string_view>

namespace nimb {

// What DecodeUtf8 answers for an ill-formed sequence, and what stands in for one in text.
constexpr char32_t InvalidUtf8 = 0xFFFFFFFF;
constexpr char32_t ReplacementCharacter = 0xFFFD;

// Decodes the code point at P (before End) and moves past it. For an ill-formed sequence it
// answers InvalidUtf8 and moves past the sequence's maximal subpart: the longest start of a
// well-formed sequence, or one byte when there is none.
NIMB_API char32_t DecodeUtf8(const unsigned char*& P, const unsigned char* End);

// Appends code point C (at most U+10FFFF) as UTF-8.
NIMB_API void AppendUtf8(std::string& Out, char32_t C);

// True when Text is well-formed UTF-8 without a zero byte, so that it can be used as it is.
NIMB_API bool IsCleanUtf8(std::string_view Text);

// Text with every ill-formed UTF-8 sequence replaced by U+FFFD (each maximal ill-formed
// subpart by one, as Unicode recommends) and cut at the first zero byte.
NIMB_API std::string ValidUtf8(std::string_view Text);

} // namespace nimb
