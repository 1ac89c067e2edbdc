/*
 * Decodes strict UTF-8 one code point at a time and encodes it back. The checker and the repairer
 * both walk their text through DecodeUtf8, which reads the lead byte without a bounds test, so
 * their loops compare P with End first. The repairer passes each result on to AppendUtf8 until a
 * zero byte ends the text.
 */
#include "Utf8.h"

namespace nimb {

char32_t DecodeUtf8(const unsigned char*& P, const unsigned char* End) {
    const unsigned char B0 = *P++;
    if (B0 < 0x80)
        return B0;
    int Need;
    char32_t C;
    // The second byte's range is narrower after some lead bytes: that is what rules out
    // overlong forms, surrogates and values past U+10FFFF.
    unsigned char Lo = 0x80, Hi = 0xBF;
    if (B0 >= 0xC2 && B0 <= 0xDF) {
        Need = 1;
        C = B0 & 0x1F;
    } else if (B0 >= 0xE0 && B0 <= 0xEF) {
        Need = 2;
        C = B0 & 0x0F;
        if (B0 == 0xE0)
            Lo = 0xA0;
        else if (B0 == 0xED)
            Hi = 0x9F;
    } else if (B0 >= 0xF0 && B0 <= 0xF4) {
        Need = 3;
        C = B0 & 0x07;
        if (B0 == 0xF0)
            Lo = 0x90;
        else if (B0 == 0xF4)
            Hi = 0x8F;
    } else {
        // Stray continuation bytes, C0, C1 and F5 to FF end here, with just that byte consumed.
        return InvalidUtf8;
    }
    for (int K = 0; K < Need; ++K) {
        // The offending byte stays unread, so the next call starts on it: E2 82 41 gives
        // InvalidUtf8 for the first two bytes, then 41.
        if (P == End || *P < Lo || *P > Hi)
            return InvalidUtf8;
        C = (C << 6) | (*P++ & 0x3F);
        Lo = 0x80;
        Hi = 0xBF;
    }
    return C;
}

void AppendUtf8(std::string& Out, char32_t C) {
    if (C < 0x80) {
        Out += char(C);
    } else if (C < 0x800) {
        // U+00E9 becomes C3 A9: 0xC0 | 0x03, then 0x80 | 0x29.
        Out += char(0xC0 | (C >> 6));
        Out += char(0x80 | (C & 0x3F));
    } else if (C < 0x10000) {
        Out += char(0xE0 | (C >> 12));
        Out += char(0x80 | ((C >> 6) & 0x3F));
        Out += char(0x80 | (C & 0x3F));
    } else {
        Out += char(0xF0 | (C >> 18));
        Out += char(0x80 | ((C >> 12) & 0x3F));
        Out += char(0x80 | ((C >> 6) & 0x3F));
        Out += char(0x80 | (C & 0x3F));
    }
}

bool IsCleanUtf8(std::string_view Text) {
    auto* P = reinterpret_cast<const unsigned char*>(Text.data());
    auto* End = P + Text.size();
    while (P != End) {
        // A zero byte misses this ASCII shortcut, so the test after decoding refuses it.
        if (*P != 0 && *P < 0x80) {
            ++P;
            continue;
        }
        char32_t C = DecodeUtf8(P, End);
        if (C == InvalidUtf8 || C == 0)
            return false;
    }
    return true;
}

std::string ValidUtf8(std::string_view Text) {
    std::string Out;
    // A first estimate: one ill-formed byte grows to three (EF BF BD), so Out may need more.
    Out.reserve(Text.size());
    auto* P = reinterpret_cast<const unsigned char*>(Text.data());
    auto* End = P + Text.size();
    while (P != End) {
        char32_t C = DecodeUtf8(P, End);
        if (C == 0)
            break;
        AppendUtf8(Out, C == InvalidUtf8 ? ReplacementCharacter : C);
    }
    return Out;
}

} // namespace nimb
