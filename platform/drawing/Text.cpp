// Text: UTF-16 conversion (over the core's UTF-8, Utf8.h), fonts, kept layouts, and drawing text
// into a device context.
//
// Sections:
//   1. UTF-16
//   2. The font setup: fontconfig with our fonts.conf, the pango font map and context
//   3. The layout cache
//   4. The caption image cache
//   5. DrawTextA, DrawTextW, DrawShadowText
//
// Everything here runs on the GUI thread, as all drawing does; nothing is locked.
#include "Text.h"
#include "DeviceCairo.h"
#include "Utf8.h"

#include <algorithm>
#include <cstring>
#include <fontconfig/fontconfig.h>
#include <functional>
#include <memory>
#include <pango/pangocairo.h>
#include <pango/pangofc-fontmap.h>
#include <vector>

namespace nimb {

// The text of platform/fonts/fonts.conf, compiled in by the build.
extern const char NimbFontsConf[];

// fontconfig 2.14 loses a few small blocks while it parses configuration files (its own
// default configuration leaks them too). Sanitized builds tell LeakSanitizer to overlook
// them. Without frame pointers in the system's libraries a stack often ends inside
// fontconfig, so the module is named as well as the parser; our own fontconfig handles are
// all held by RAII wrappers below. libdbus keeps what a connection to the session bus holds
// (Qt's on X, the accessibility status watch's while it lasts) until dbus_shutdown, which no
// program calls at exit; it is overlooked the same way. Only a sanitized build has the hook: a
// release library exports nothing outside the framework's namespace, and the runtime finds the
// hook only where it is visible.
#if defined(__SANITIZE_ADDRESS__)
#define NIMB_LSAN_HOOK 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define NIMB_LSAN_HOOK 1
#endif
#endif
#ifdef NIMB_LSAN_HOOK
extern "C" __attribute__((visibility("default"))) const char* __lsan_default_suppressions() {
    return "leak:XML_ParseBuffer\nleak:libfontconfig.so\nleak:libdbus-1.so\n";
}
#endif

// ---------------------------------------------------------------------------------------------
// 1. UTF-16
// ---------------------------------------------------------------------------------------------

namespace {

// Appends UTF-16 text as UTF-8, an unpaired surrogate as U+FFFD; stops at a zero unit when
// StopAtZero is set.
void WideToUtf8(const WCHAR* Text, size_t Length, bool StopAtZero, std::string& Out) {
    for (size_t I = 0; I < Length; ++I) {
        char32_t U = Text[I];
        if (U == 0 && StopAtZero)
            break;
        if (U >= 0xD800 && U <= 0xDBFF && I + 1 < Length && Text[I + 1] >= 0xDC00 &&
            Text[I + 1] <= 0xDFFF) {
            U = 0x10000 + ((U - 0xD800) << 10) + (char32_t(Text[++I]) - 0xDC00);
        } else if (U >= 0xD800 && U <= 0xDFFF) {
            U = ReplacementCharacter;
        }
        AppendUtf8(Out, U);
    }
}

size_t WideLength(const WCHAR* Text) {
    size_t N = 0;
    while (Text[N])
        ++N;
    return N;
}

} // namespace

std::u16string AnsiToWide(const std::string& Text) {
    std::u16string Out;
    Out.reserve(Text.size());
    auto* P = reinterpret_cast<const unsigned char*>(Text.data());
    auto* End = P + Text.size();
    while (P != End) {
        char32_t C = DecodeUtf8(P, End);
        if (C == InvalidUtf8)
            C = ReplacementCharacter;
        if (C >= 0x10000) {
            C -= 0x10000;
            Out += char16_t(0xD800 + (C >> 10));
            Out += char16_t(0xDC00 + (C & 0x3FF));
        } else {
            Out += char16_t(C);
        }
    }
    return Out;
}

std::string WideToAnsi(const WCHAR* Text, int Length) {
    std::string Out;
    if (!Text)
        return Out;
    const size_t N = Length < 0 ? WideLength(Text) : size_t(Length);
    Out.reserve(N);
    WideToUtf8(Text, N, false, Out);
    return Out;
}

// ---------------------------------------------------------------------------------------------
// 2. The font setup
// ---------------------------------------------------------------------------------------------

namespace {

struct TGObjectUnref {
    void operator()(void* Object) const { g_object_unref(Object); }
};
template <class T> using TGObjectPtr = std::unique_ptr<T, TGObjectUnref>;

struct TFcConfigDestroy {
    void operator()(FcConfig* Config) const { FcConfigDestroy(Config); }
};
struct TFontDescriptionFree {
    void operator()(PangoFontDescription* Desc) const { pango_font_description_free(Desc); }
};
using TFontDescriptionPtr = std::unique_ptr<PangoFontDescription, TFontDescriptionFree>;
struct TAttrListUnref {
    void operator()(PangoAttrList* List) const { pango_attr_list_unref(List); }
};
// The cairo objects this file makes for itself; the device context keeps its own.
struct TCairoFree {
    void operator()(cairo_t* Cr) const { cairo_destroy(Cr); }
    void operator()(cairo_surface_t* Surface) const { cairo_surface_destroy(Surface); }
    void operator()(cairo_font_options_t* Options) const { cairo_font_options_destroy(Options); }
};
template <class T> using TCairoPtr = std::unique_ptr<T, TCairoFree>;

// A caption laid out once and drawn at every paint until it falls out of the cache.
struct TLayoutEntry {
    TGObjectPtr<PangoLayout> Layout;
    size_t Hash = 0;
    uint64_t LastUse = 0;
    // The key: what the layout was made from.
    std::string Text;
    TFontData Font;
    int32_t Width = -1;  // wrap or ellipsis width in pixels, -1 for none
    int32_t Height = -1; // height the wrapped text is cut to in pixels, -1 for none
    UINT Format = 0;     // the format flags that shape the layout
    // Its logical and ink extents in pixels, relative to the point it is drawn at.
    PangoRectangle Logical{};
    PangoRectangle Ink{};
    // Where pango must draw it, relative to the point it is drawn at: a strike's layout moves
    // right to stay aligned (FitStrikeAdvances) and up to sit on the strike's own baseline.
    int32_t XShift = 0, YShift = 0;
};

// A caption's pixels, drawn once onto a transparent image and composited at every draw
// until it falls out of the cache.
struct TCaptionEntry {
    size_t Hash = 0;
    uint64_t LastUse = 0;
    // The key: everything that changes the pixels or where they go relative to the rectangle.
    std::string Text;
    TFontData Font;
    UINT Format = 0;
    int32_t RectWidth = 0, RectHeight = 0;
    COLORREF Color = 0;
    bool Soft = false; // the coverage blurred, for a shadow
    // The image's place relative to the rectangle's top left corner, and its pixels
    // (premultiplied, Box.Width() a row); empty when the caption leaves no ink.
    TRect Box;
    std::vector<uint32_t> Pixels;
};

// A face that comes only as bitmap strikes (fontconfig says it is not scalable), with the
// sizes it is drawn at and the outline face that stands in at every other size.
struct TStrike {
    int32_t Pixels = 0; // its cell height, the size fontconfig and pango know it by
    // The em a font asks for to get it: the strike's ascent, measured by loading the strike
    // the first time a font might want it (Unmeasured until then, Unusable when it cannot be
    // loaded), so a program loads only the strikes it draws with.
    int32_t Em = Unmeasured;
    static constexpr int32_t Unmeasured = -1, Unusable = -2;
};
struct TFaceChoice {
    // The key: the family and style asked for.
    std::string Name;
    bool Bold = false, Italic = false;
    // Empty when the face asked for is an outline face, or when the request is for a style the
    // strikes do not have.
    std::vector<TStrike> Strikes;
    std::string StrikeFamily; // the family of the strikes, as fontconfig names it
    std::string StandIn;      // the first outline face fontconfig offers for the family
};

struct TService {
    TService() = default;
    TService(TService&&) = default;
    ~TService();

    std::unique_ptr<FcConfig, TFcConfigDestroy> Config;
    TGObjectPtr<PangoFontMap> FontMap;
    TGObjectPtr<PangoContext> Context;
    // The context for bitmap strikes: metrics hinted, so each glyph is the strike's own
    // bitmap at a whole-pixel place (see ChooseFace).
    TGObjectPtr<PangoContext> StrikeContext;
    std::vector<TFaceChoice> Faces;
    // Declared last so the layouts go before their context.
    std::vector<TLayoutEntry> Cache;
    uint64_t Clock = 0;
    std::vector<TCaptionEntry> Captions;
    size_t CaptionBytes = 0;
    uint64_t CaptionRenders = 0, CaptionStraight = 0;
};

// pango 1.50 sorts fonts for fallback on a worker thread that holds the font map while it
// works. At exit we wait (briefly) for that thread to let go, so the font map and its
// fontconfig patterns are really freed rather than left half-alive behind us.
TService::~TService() {
    if (!FontMap)
        return;
    Cache.clear();
    Context.reset();
    StrikeContext.reset();
    GWeakRef Weak;
    g_weak_ref_init(&Weak, FontMap.get());
    FontMap.reset();
    for (int Tries = 0; Tries < 500; ++Tries) {
        TGObjectPtr<GObject> Still(static_cast<GObject*>(g_weak_ref_get(&Weak)));
        if (!Still)
            break;
        Still.reset();
        g_usleep(2000);
    }
    g_weak_ref_clear(&Weak);
}

bool KeepCurrentConfig = false; // KeepProcessFontConfig was called
bool ServiceStarted = false;

TService MakeService() {
    ServiceStarted = true;
    TService S;
    // Our rules first, so they see the families that were asked for, then the system's
    // configuration with its font folders, caches and fallbacks. The system's file is looked
    // up through our own configuration: asking fontconfig for it without one would build the
    // process's default configuration, parsing the same XML a second time.
    S.Config.reset(FcConfigCreate());
    FcConfigParseAndLoadFromMemory(S.Config.get(), reinterpret_cast<const FcChar8*>(NimbFontsConf),
                                   FcTrue);
    if (FcChar8* System = FcConfigGetFilename(S.Config.get(), nullptr)) {
        FcConfigParseAndLoad(S.Config.get(), System, FcFalse);
        FcStrFree(System);
    }
    FcConfigBuildFonts(S.Config.get());
    // pango initialises fontconfig for every new font map, which builds the default
    // configuration (the system XML once more, and its font lists) unless the process already
    // has one. Ours becomes the process's configuration, so that is skipped; it differs from
    // the default only in the few classic family names fonts.conf maps. A host toolkit that
    // has its own configuration keeps it (KeepProcessFontConfig).
    if (!KeepCurrentConfig)
        FcConfigSetCurrent(S.Config.get());

    S.FontMap.reset(pango_cairo_font_map_new());
    if (PANGO_IS_FC_FONT_MAP(S.FontMap.get()))
        pango_fc_font_map_set_config(PANGO_FC_FONT_MAP(S.FontMap.get()), S.Config.get());
    S.Context.reset(pango_font_map_create_context(S.FontMap.get()));

    // Fixed rendering settings: the same pixels whatever the desktop's settings are. Hint
    // metrics off keeps advances unhinted, so a caption's width does not jump with size.
    TCairoPtr<cairo_font_options_t> Options(cairo_font_options_create());
    cairo_font_options_set_antialias(Options.get(), CAIRO_ANTIALIAS_GRAY);
    cairo_font_options_set_hint_style(Options.get(), CAIRO_HINT_STYLE_SLIGHT);
    cairo_font_options_set_hint_metrics(Options.get(), CAIRO_HINT_METRICS_OFF);
    pango_cairo_context_set_font_options(S.Context.get(), Options.get());
    // The locale's language would change fallback fonts and line breaking between users.
    pango_context_set_language(S.Context.get(), pango_language_from_string("en"));
    S.StrikeContext.reset(pango_font_map_create_context(S.FontMap.get()));
    cairo_font_options_set_hint_metrics(Options.get(), CAIRO_HINT_METRICS_ON);
    pango_cairo_context_set_font_options(S.StrikeContext.get(), Options.get());
    pango_context_set_language(S.StrikeContext.get(), pango_language_from_string("en"));

    S.Cache.reserve(TextService::LayoutCacheSize);
    S.Captions.reserve(TextService::CaptionCacheSize);
    return S;
}

TService& Service() {
    static TService S = MakeService();
    return S;
}

} // namespace

bool KeepProcessFontConfig() {
    if (ServiceStarted)
        return false;
    KeepCurrentConfig = true;
    return true;
}

namespace {

// Em sizes are kept to this many pixels, so an absurd font height cannot ask for glyph
// images of gigabytes.
constexpr int64_t MaxEmPixels = 1000;
// The em for Height 0, which asks for the default size: that of an 8-point face at 96 dpi.
constexpr int64_t DefaultEmPixels = 11;

struct TFcPatternDestroy {
    void operator()(FcPattern* Pattern) const { FcPatternDestroy(Pattern); }
};
struct TFcFontSetDestroy {
    void operator()(FcFontSet* Set) const { FcFontSetDestroy(Set); }
};

std::string PatternFamily(FcPattern* Pattern) {
    FcChar8* Family = nullptr;
    return FcPatternGetString(Pattern, FC_FAMILY, 0, &Family) == FcResultMatch
               ? reinterpret_cast<const char*>(Family)
               : "";
}

// What fontconfig offers for a family and style: whether its first face is a bitmap face and
// at which strikes, and the first outline face after it.
TFaceChoice LookUpFace(TService& S, const std::string& Name, bool Bold, bool Italic) {
    TFaceChoice Choice{Name, Bold, Italic, {}, {}, {}};
    std::unique_ptr<FcPattern, TFcPatternDestroy> Pattern(FcPatternCreate());
    FcPatternAddString(Pattern.get(), FC_FAMILY, reinterpret_cast<const FcChar8*>(Name.c_str()));
    FcPatternAddInteger(Pattern.get(), FC_WEIGHT, Bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
    FcPatternAddInteger(Pattern.get(), FC_SLANT, Italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
    FcConfigSubstitute(S.Config.get(), Pattern.get(), FcMatchPattern);
    FcDefaultSubstitute(Pattern.get());
    FcResult Result;
    std::unique_ptr<FcFontSet, TFcFontSetDestroy> Sorted(
        FcFontSort(S.Config.get(), Pattern.get(), FcFalse, nullptr, &Result));
    if (!Sorted || Sorted->nfont == 0)
        return Choice;
    auto Scalable = [](FcPattern* Font) {
        FcBool Value = FcTrue;
        FcPatternGetBool(Font, FC_SCALABLE, 0, &Value);
        return Value != FcFalse;
    };
    FcPattern* First = Sorted->fonts[0];
    if (Scalable(First))
        return Choice;
    for (int I = 1; I < Sorted->nfont && Choice.StandIn.empty(); ++I)
        if (Scalable(Sorted->fonts[I]))
            Choice.StandIn = PatternFamily(Sorted->fonts[I]);
    // A style the strikes lack would be made up by slanting or smearing their pixels: the
    // outline face draws it instead.
    int Weight = FC_WEIGHT_REGULAR, Slant = FC_SLANT_ROMAN;
    FcPatternGetInteger(First, FC_WEIGHT, 0, &Weight);
    FcPatternGetInteger(First, FC_SLANT, 0, &Slant);
    if ((Weight >= FC_WEIGHT_DEMIBOLD) != Bold || (Slant != FC_SLANT_ROMAN) != Italic)
        return Choice;
    Choice.StrikeFamily = PatternFamily(First);
    double Size = 0;
    for (int I = 0; FcPatternGetDouble(First, FC_PIXEL_SIZE, I, &Size) == FcResultMatch; ++I)
        if (const int32_t Pixels = int32_t(Size + 0.5); Pixels > 0)
            Choice.Strikes.push_back({Pixels});
    return Choice;
}

// A strike's ascent, which is the em it was drawn for (the classic 8, 10 and 12 point sizes at
// 96 dpi ask for ems of 11, 13 and 16 pixels and get cells of 13, 16 and 20); Unusable when the
// strike cannot be loaded.
int32_t MeasureStrike(TService& S, const std::string& Family, int32_t Pixels) {
    TFontDescriptionPtr Desc(pango_font_description_new());
    pango_font_description_set_family(Desc.get(), Family.c_str());
    pango_font_description_set_absolute_size(Desc.get(), double(Pixels) * PANGO_SCALE);
    TGObjectPtr<PangoFont> Loaded(
        pango_font_map_load_font(S.FontMap.get(), S.StrikeContext.get(), Desc.get()));
    if (!Loaded)
        return TStrike::Unusable;
    // cairo's extents, which are the strike's own with hinted metrics; pango's metrics add to
    // the ascent.
    cairo_scaled_font_t* Scaled = pango_cairo_font_get_scaled_font(PANGO_CAIRO_FONT(Loaded.get()));
    if (!Scaled)
        return TStrike::Unusable;
    cairo_font_extents_t Extents;
    cairo_scaled_font_extents(Scaled, &Extents);
    return int32_t(Extents.ascent + 0.5);
}

TFaceChoice& FaceChoice(TService& S, const TFontData& Font) {
    for (TFaceChoice& C : S.Faces)
        if (C.Bold == Font.Bold && C.Italic == Font.Italic && C.Name == Font.Name)
            return C;
    return S.Faces.emplace_back(LookUpFace(S, Font.Name, Font.Bold, Font.Italic));
}

// The face, size and context a font is drawn in.
struct TDrawFace {
    std::string Family;
    int64_t Size = 0; // absolute, in pango units
    bool Strike = false;
    int32_t Ascent = 0; // a strike's, in pixels
};

// A face that comes as bitmap strikes is drawn only at its strikes' own sizes, unscaled, with
// each glyph exactly the strike's bitmap: scaled, a one-pixel stroke lands between pixel rows
// and fades or drops out. Its metrics must be hinted too: unhinted, cairo draws the strike's
// bitmap into the box the face's outline metrics give, which is smaller, and rows and columns
// go missing ("TextShadow" read "lextShadow"). At every other size, and for a style the
// strikes lack, the family's first outline face stands in (for "MS Sans Serif", Tahoma: see
// fonts.conf).
TDrawFace ChooseFace(const TFontData& Font) {
    TService& S = Service();
    TFaceChoice& Choice = FaceChoice(S, Font);
    const int64_t Em = Font.Height < 0   ? -int64_t(Font.Height)
                       : Font.Height > 0 ? 0
                                         : DefaultEmPixels;
    // The first usable strike of the cell height asked for, or of the em asked for; a strike
    // is measured only when its cell height cannot rule it out.
    for (TStrike& K : Choice.Strikes) {
        if (Font.Height > 0 && K.Pixels != Font.Height)
            continue;
        if (K.Em == TStrike::Unmeasured)
            K.Em = MeasureStrike(S, Choice.StrikeFamily, K.Pixels);
        if (K.Em != TStrike::Unusable && (Font.Height > 0 || K.Em == Em))
            return {Font.Name, int64_t(K.Pixels) * PANGO_SCALE, true, K.Em};
    }
    // A negative Height is the em itself. A positive one is a cell height (em plus internal
    // leading); four fifths of it is close to the em of the faces we draw with (Open Sans's
    // cell is 1.36 em, Segoe UI's 1.33, Tahoma's 1.21).
    int64_t Size = Font.Height > 0 ? int64_t(Font.Height) * PANGO_SCALE * 4 / 5 : Em * PANGO_SCALE;
    Size = std::clamp<int64_t>(Size, PANGO_SCALE, MaxEmPixels * PANGO_SCALE);
    return {Choice.StandIn.empty() ? Font.Name : Choice.StandIn, Size, false};
}

TFontDescriptionPtr MakeFontDescription(const TDrawFace& Face, const TFontData& Font) {
    TFontDescriptionPtr Desc(pango_font_description_new());
    pango_font_description_set_family(Desc.get(), Face.Family.c_str());
    pango_font_description_set_weight(Desc.get(),
                                      Font.Bold ? PANGO_WEIGHT_BOLD : PANGO_WEIGHT_NORMAL);
    pango_font_description_set_style(Desc.get(),
                                     Font.Italic ? PANGO_STYLE_ITALIC : PANGO_STYLE_NORMAL);
    pango_font_description_set_absolute_size(Desc.get(), double(Face.Size));
    return Desc;
}

} // namespace

PangoFontMap* TextService::FontMap() {
    return Service().FontMap.get();
}

PangoContext* TextService::Context() {
    return Service().Context.get();
}

std::string TextService::ResolvedFamily(const TFontData& Font) {
    TService& S = Service();
    const TDrawFace Face = ChooseFace(Font);
    TFontDescriptionPtr Desc = MakeFontDescription(Face, Font);
    TGObjectPtr<PangoFont> Loaded(pango_font_map_load_font(
        S.FontMap.get(), Face.Strike ? S.StrikeContext.get() : S.Context.get(), Desc.get()));
    if (!Loaded)
        return {};
    TFontDescriptionPtr Described(pango_font_describe(Loaded.get()));
    const char* Family = pango_font_description_get_family(Described.get());
    return Family ? Family : "";
}

// ---------------------------------------------------------------------------------------------
// 3. The layout cache
// ---------------------------------------------------------------------------------------------

void TextService::ClearLayoutCache() {
    Service().Cache.clear();
}

namespace {

// The flags that change a layout itself; the others only move it or choose what to do.
constexpr UINT EllipsisFlags = DT_END_ELLIPSIS | DT_PATH_ELLIPSIS | DT_START_ELLIPSIS;
constexpr UINT LayoutFlags = DT_CENTER | DT_RIGHT | DT_SINGLELINE | DT_WORDBREAK | EllipsisFlags;

size_t Mix(size_t Seed, size_t Value) {
    return Seed ^ (Value + 0x9E3779B97F4A7C15ull + (Seed << 6) + (Seed >> 2));
}

size_t KeyHash(std::string_view Text, const TFontData& Font, int32_t Width, int32_t Height,
               UINT Format) {
    size_t H = std::hash<std::string_view>()(Text);
    H = Mix(H, std::hash<std::string_view>()(Font.Name));
    H = Mix(H, size_t(uint32_t(Font.Height)));
    H = Mix(H, size_t(Font.Charset) | size_t(Font.Bold) << 8 | size_t(Font.Italic) << 9 |
                   size_t(Font.Underline) << 10 | size_t(Font.StrikeOut) << 11);
    H = Mix(H, size_t(uint32_t(Width)) | size_t(uint32_t(Height)) << 32);
    return Mix(H, Format);
}

// pango places glyphs by the advances of the face's outline metrics. A bitmap face's are not
// its strikes' (MS Sans Serif's come to about 85% of them, so "Paint style" measured 40 pixels
// instead of 48): every glyph gets its strike's own advance, as cairo gives it with hinted
// metrics. Marks keep the zero advance shaping gave them. The lines are taken writable: pango
// then measures them afresh whenever asked, instead of keeping extents from before the change.
void UseStrikeAdvances(PangoLayout* Layout) {
    for (GSList* L = pango_layout_get_lines(Layout); L; L = L->next)
        for (GSList* R = static_cast<PangoLayoutLine*>(L->data)->runs; R; R = R->next) {
            auto* Run = static_cast<PangoGlyphItem*>(R->data);
            PangoGlyphString* Glyphs = Run->glyphs;
            for (int I = 0; I < Glyphs->num_glyphs; ++I) {
                PangoGlyphInfo& Glyph = Glyphs->glyphs[I];
                if (Glyph.geometry.width == 0 || Glyph.glyph == PANGO_GLYPH_EMPTY ||
                    (Glyph.glyph & PANGO_GLYPH_UNKNOWN_FLAG))
                    continue;
                PangoRectangle Logical;
                pango_font_get_glyph_extents(Run->item->analysis.font, Glyph.glyph, nullptr,
                                             &Logical);
                Glyph.geometry.width = Logical.width;
            }
        }
}

// Gives a strike's layout its strikes' advances. pango broke and cut its lines by its own,
// narrower ones, so a layout with a width may now pass it: the width pango works to narrows
// until the lines fit. Returns how far the layout's origin moves right so its lines still
// align in the width asked for.
int32_t FitStrikeAdvances(PangoLayout* Layout, int32_t Width, UINT Format) {
    UseStrikeAdvances(Layout);
    if (Width < 0)
        return 0;
    int32_t Limit = Width;
    for (int Try = 0; Try < 8; ++Try) {
        PangoRectangle Logical;
        pango_layout_get_pixel_extents(Layout, nullptr, &Logical);
        if (Logical.width <= Width || Limit <= 1)
            break;
        Limit = std::max(1, Limit - (Logical.width - Width));
        pango_layout_set_width(Layout, Limit * PANGO_SCALE);
        UseStrikeAdvances(Layout);
    }
    return Format & DT_CENTER ? (Width - Limit) / 2 : Format & DT_RIGHT ? Width - Limit : 0;
}

TGObjectPtr<PangoLayout> MakeLayout(TService& S, std::string_view Text, const TFontData& Font,
                                    int32_t Width, int32_t Height, UINT Format, int32_t& XShift,
                                    int32_t& YShift) {
    XShift = YShift = 0;
    const TDrawFace Face = ChooseFace(Font);
    TGObjectPtr<PangoLayout> Owned(
        pango_layout_new(Face.Strike ? S.StrikeContext.get() : S.Context.get()));
    PangoLayout* Layout = Owned.get();
    TFontDescriptionPtr Desc = MakeFontDescription(Face, Font);
    pango_layout_set_font_description(Layout, Desc.get());
    if (Font.Underline || Font.StrikeOut) {
        std::unique_ptr<PangoAttrList, TAttrListUnref> Attrs(pango_attr_list_new());
        if (Font.Underline)
            pango_attr_list_insert(Attrs.get(), pango_attr_underline_new(PANGO_UNDERLINE_SINGLE));
        if (Font.StrikeOut)
            pango_attr_list_insert(Attrs.get(), pango_attr_strikethrough_new(TRUE));
        pango_layout_set_attributes(Layout, Attrs.get());
    }
    pango_layout_set_text(Layout, Text.data(), int(Text.size()));
    if (Format & DT_SINGLELINE)
        pango_layout_set_single_paragraph_mode(Layout, TRUE);
    if (Width >= 0)
        pango_layout_set_width(Layout, Width * PANGO_SCALE);
    if (Height >= 0)
        pango_layout_set_height(Layout, Height * PANGO_SCALE);
    if (Format & DT_WORDBREAK)
        pango_layout_set_wrap(Layout, PANGO_WRAP_WORD_CHAR);
    if (Format & DT_END_ELLIPSIS)
        pango_layout_set_ellipsize(Layout, PANGO_ELLIPSIZE_END);
    else if (Format & DT_PATH_ELLIPSIS)
        pango_layout_set_ellipsize(Layout, PANGO_ELLIPSIZE_MIDDLE);
    else if (Format & DT_START_ELLIPSIS)
        pango_layout_set_ellipsize(Layout, PANGO_ELLIPSIZE_START);
    if (Format & DT_CENTER)
        pango_layout_set_alignment(Layout, PANGO_ALIGN_CENTER);
    else if (Format & DT_RIGHT)
        pango_layout_set_alignment(Layout, PANGO_ALIGN_RIGHT);
    if (Face.Strike) {
        XShift = FitStrikeAdvances(Layout, Width, Format);
        // pango rounds the face's ascent up, a pixel past the strike's (11.0005 pixels of
        // MS Sans Serif's outline metrics at 13 become 12): the first line sits on the strike's
        // baseline and its cell is the strike's height.
        YShift = Face.Ascent - PANGO_PIXELS(pango_layout_get_baseline(Layout));
    }
    return Owned;
}

// The kept layout for the key, made (and the least recently used one dropped) on a miss.
const TLayoutEntry& FindLayout(std::string_view Text, const TFontData& Font, int32_t Width,
                               int32_t Height, UINT Format) {
    TService& S = Service();
    const size_t Hash = KeyHash(Text, Font, Width, Height, Format);
    for (TLayoutEntry& E : S.Cache)
        if (E.Hash == Hash && E.Width == Width && E.Height == Height && E.Format == Format &&
            E.Text == Text && E.Font == Font) {
            E.LastUse = ++S.Clock;
            return E;
        }
    TLayoutEntry* E;
    if (S.Cache.size() < size_t(TextService::LayoutCacheSize)) {
        E = &S.Cache.emplace_back();
    } else {
        E = &*std::min_element(S.Cache.begin(), S.Cache.end(),
                               [](auto& A, auto& B) { return A.LastUse < B.LastUse; });
    }
    E->Layout = MakeLayout(S, Text, Font, Width, Height, Format, E->XShift, E->YShift);
    E->Hash = Hash;
    E->LastUse = ++S.Clock;
    E->Text.assign(Text);
    E->Font = Font;
    E->Width = Width;
    E->Height = Height;
    E->Format = Format;
    pango_layout_get_pixel_extents(E->Layout.get(), &E->Ink, &E->Logical);
    E->Logical.height = std::max(0, E->Logical.height + E->YShift);
    return *E;
}

} // namespace

// ---------------------------------------------------------------------------------------------
// 4. The caption image cache
// ---------------------------------------------------------------------------------------------

TextService::TCaptionCacheStats TextService::CaptionCacheStats() {
    const TService& S = Service();
    return {int(S.Captions.size()), S.CaptionBytes, S.CaptionRenders, S.CaptionStraight};
}

void TextService::ClearCaptionCache() {
    TService& S = Service();
    S.Captions.clear();
    S.CaptionBytes = 0;
}

namespace {

void SetSource(cairo_t* Cr, COLORREF Color) {
    cairo_set_source_rgb(Cr, GetRValue(Color) / 255.0, GetGValue(Color) / 255.0,
                         GetBValue(Color) / 255.0);
}

// Antialiasing and slight hinting may reach a little past the ink extents pango reports, so
// a caption's image is that much larger on every side.
constexpr int32_t InkMargin = 2;

// Where a caption is drawn, relative to its rectangle's top left corner.
struct TCaptionPlace {
    const TLayoutEntry* Layout;
    int32_t X, Y; // the layout's origin
    int32_t RectWidth, RectHeight;
    bool Clipped; // cut to the rectangle
};

// The part of the caption's ink that survives the cut to its rectangle.
TRect CaptionBox(const TCaptionPlace& P) {
    const PangoRectangle& I = P.Layout->Ink;
    if (I.width <= 0 || I.height <= 0)
        return {};
    TRect Box{P.X + I.x - InkMargin, P.Y + I.y - InkMargin, P.X + I.x + I.width + InkMargin,
              P.Y + I.y + I.height + InkMargin};
    if (P.Clipped)
        Box = IntersectRect(Box, {0, 0, P.RectWidth, P.RectHeight});
    return Box.IsEmpty() ? TRect{} : Box;
}

// Draws the caption with cairo onto Cr, whose user space has the rectangle's corner at 0, 0.
void ShowCaption(cairo_t* Cr, const TCaptionPlace& P, COLORREF Color) {
    cairo_save(Cr);
    if (P.Clipped) {
        cairo_rectangle(Cr, 0, 0, P.RectWidth, P.RectHeight);
        cairo_clip(Cr);
    }
    SetSource(Cr, Color);
    cairo_move_to(Cr, P.X, P.Y);
    pango_cairo_show_layout(Cr, P.Layout->Layout.get());
    cairo_restore(Cr);
}

size_t CaptionHash(std::string_view Text, const TFontData& Font, UINT Format, int32_t W, int32_t H,
                   COLORREF Color, bool Soft) {
    return Mix(KeyHash(Text, Font, W, H, Format), Color | (Soft ? 1u << 24 : 0u));
}

// Blurs a premultiplied image with the binomial kernel [1 2 1] across and then down, so each
// pixel's coverage spreads over about one pixel around it. Every channel gets the same
// weights, so colour never exceeds alpha and a one-colour image keeps its colour. Pixels
// outside the image count as transparent; a caption's image has InkMargin blank pixels
// around its ink, so nothing is lost unless the rectangle cuts the ink.
void Soften(uint32_t* Pixels, int32_t Width, int32_t Height) {
    if (Width <= 0 || Height <= 0)
        return;
    thread_local std::vector<uint32_t> Row;
    // Two channels at a time in 16-bit lanes: a lane's sum stays below 1024, so no carry
    // crosses into its neighbour.
    auto Filter = [](uint32_t A, uint32_t B, uint32_t C) {
        constexpr uint32_t Lanes = 0x00FF00FF, Half = 0x00020002;
        const uint32_t Even = (A & Lanes) + 2 * (B & Lanes) + (C & Lanes) + Half;
        const uint32_t Odd = (A >> 8 & Lanes) + 2 * (B >> 8 & Lanes) + (C >> 8 & Lanes) + Half;
        return (Even >> 2 & Lanes) | (Odd >> 2 & Lanes) << 8;
    };
    // One line of Count pixels, Step apart, through a copy of itself.
    auto Line = [&](uint32_t* First, int32_t Count, ptrdiff_t Step) {
        Row.assign(size_t(Count) + 2, 0);
        for (int32_t I = 0; I < Count; ++I)
            Row[size_t(I) + 1] = First[I * Step];
        for (int32_t I = 0; I < Count; ++I)
            First[I * Step] = Filter(Row[size_t(I)], Row[size_t(I) + 1], Row[size_t(I) + 2]);
    };
    for (int32_t Y = 0; Y < Height; ++Y)
        Line(Pixels + ptrdiff_t(Y) * Width, Width, 1);
    for (int32_t X = 0; X < Width; ++X)
        Line(Pixels + X, Height, Width);
}

// Draws the caption onto a cleared image of Box's size (Box relative to the rectangle), and
// blurs it for a soft look.
void RenderCaption(const TCaptionPlace& P, COLORREF Color, bool Soft, const TRect& Box,
                   uint32_t* Pixels) {
    TCairoPtr<cairo_surface_t> Surface(cairo_image_surface_create_for_data(
        reinterpret_cast<unsigned char*>(Pixels), CAIRO_FORMAT_ARGB32, Box.Width(), Box.Height(),
        Box.Width() * 4));
    TCairoPtr<cairo_t> Cr(cairo_create(Surface.get()));
    cairo_translate(Cr.get(), -Box.Left, -Box.Top);
    ShowCaption(Cr.get(), P, Color);
    Cr.reset();
    cairo_surface_flush(Surface.get());
    if (Soft)
        Soften(Pixels, Box.Width(), Box.Height());
}

// Drops least recently used captions until one of Bytes more fits both bounds.
void MakeRoomForCaption(TService& S, size_t Bytes) {
    while (!S.Captions.empty() && (S.Captions.size() >= size_t(TextService::CaptionCacheSize) ||
                                   S.CaptionBytes + Bytes > TextService::CaptionCacheBytes)) {
        auto Oldest = std::min_element(S.Captions.begin(), S.Captions.end(),
                                       [](auto& A, auto& B) { return A.LastUse < B.LastUse; });
        S.CaptionBytes -= Oldest->Pixels.size() * sizeof(uint32_t);
        if (Oldest != S.Captions.end() - 1)
            *Oldest = std::move(S.Captions.back());
        S.Captions.pop_back();
    }
}

// The kept image of the caption, drawn on a miss; none when the caption is too large to
// keep, and the caller draws it straight.
const TCaptionEntry* FindCaption(std::string_view Text, const TFontData& Font, UINT Format,
                                 const TCaptionPlace& P, COLORREF Color, bool Soft) {
    TService& S = Service();
    Color &= 0xFFFFFF;
    const size_t Hash = CaptionHash(Text, Font, Format, P.RectWidth, P.RectHeight, Color, Soft);
    for (TCaptionEntry& E : S.Captions)
        if (E.Hash == Hash && E.Format == Format && E.RectWidth == P.RectWidth &&
            E.RectHeight == P.RectHeight && E.Color == Color && E.Soft == Soft && E.Text == Text &&
            E.Font == Font) {
            E.LastUse = ++S.Clock;
            return &E;
        }
    const TRect Box = CaptionBox(P);
    const size_t Bytes = size_t(Box.Width()) * size_t(Box.Height()) * sizeof(uint32_t);
    if (Bytes > TextService::CaptionImageMaxBytes)
        return nullptr;
    MakeRoomForCaption(S, Bytes);
    TCaptionEntry& E = S.Captions.emplace_back();
    E.Hash = Hash;
    E.LastUse = ++S.Clock;
    E.Text.assign(Text);
    E.Font = Font;
    E.Format = Format;
    E.RectWidth = P.RectWidth;
    E.RectHeight = P.RectHeight;
    E.Color = Color;
    E.Soft = Soft;
    E.Box = Box;
    E.Pixels.assign(Bytes / sizeof(uint32_t), 0);
    S.CaptionBytes += Bytes;
    ++S.CaptionRenders;
    if (Bytes == 0)
        return &E;
    RenderCaption(P, Color, Soft, Box, E.Pixels.data());
    return &E;
}

} // namespace

// ---------------------------------------------------------------------------------------------
// 5. DrawTextA, DrawTextW, DrawShadowText
// ---------------------------------------------------------------------------------------------

namespace {

// Draws or measures well-formed UTF-8 text without zero bytes.
// Soft draws the coverage blurred (a shadow); the text itself is always drawn crisp.
int DrawUtf8(HDC DC, std::string_view Text, RECT* Rect, UINT Format, COLORREF Color, bool Opaque,
             bool Soft = false) {
    if (!DC || !Rect)
        return 0;
    const bool CalcRect = Format & DT_CALCRECT;
    if (Text.empty()) {
        if (CalcRect) {
            Rect->Right = Rect->Left;
            Rect->Bottom = Rect->Top;
        }
        return 0;
    }
    const bool SingleLine = Format & DT_SINGLELINE;
    const bool Wrap = (Format & DT_WORDBREAK) && !SingleLine;
    // Measuring ignores the ellipsis: the extent is that of the whole text.
    const bool Ellipsis = (Format & EllipsisFlags) && !CalcRect;
    const int32_t Width = Wrap || Ellipsis ? std::max(0, Rect->Width()) : -1;
    const int32_t Height = Wrap && Ellipsis ? std::max(0, Rect->Height()) : -1;
    UINT Key = Format & LayoutFlags;
    if (!Wrap)
        Key &= ~DT_WORDBREAK;
    if (!Ellipsis)
        Key &= ~EllipsisFlags;
    const TLayoutEntry& E = FindLayout(Text, DC->Font(), Width, Height, Key);
    const PangoRectangle& L = E.Logical;

    if (CalcRect) {
        Rect->Right = Rect->Left + L.width;
        Rect->Bottom = Rect->Top + L.height;
        return L.height;
    }

    // Where the layout's origin goes. A layout with a width aligns its lines inside it;
    // otherwise the text's block is placed in the rectangle here.
    int32_t X = Rect->Left + E.XShift;
    if (Width < 0) {
        if (Format & DT_CENTER)
            X = Rect->Left + (Rect->Width() - L.width) / 2 - L.x;
        else if (Format & DT_RIGHT)
            X = Rect->Right - L.width - L.x;
        else
            X = Rect->Left - L.x;
    }
    int32_t Top = Rect->Top;
    if (SingleLine && (Format & DT_VCENTER))
        Top = Rect->Top + (Rect->Height() - L.height) / 2;
    else if (SingleLine && (Format & DT_BOTTOM))
        Top = Rect->Bottom - L.height;
    const int32_t Y = Top - L.y;
    const int Result =
        SingleLine && (Format & (DT_VCENTER | DT_BOTTOM)) ? Top + L.height - Rect->Top : L.height;

    const bool Clipped = !(Format & DT_NOCLIP);
    if ((Clipped && Rect->IsEmpty()) || DC->Clip().IsEmpty())
        return Result;
    if (Opaque) {
        TRect Extent = Bounds(X + L.x, Y + L.y, L.width, L.height);
        FillRect(DC, Clipped ? IntersectRect(Extent, *Rect) : Extent, DC->BkColor());
    }
    const TCaptionPlace Place{
        &E, X - Rect->Left, Y - Rect->Top + E.YShift, Rect->Width(), Rect->Height(), Clipped};
    // Composites a caption image whose place relative to the rectangle is Box.
    auto Blend = [&](const TRect& Box, const uint32_t* Pixels) {
        if (Box.IsEmpty())
            return;
        // The image's pixels are only read; the context never writes through its source.
        TDeviceContext Src(reinterpret_cast<uint8_t*>(const_cast<uint32_t*>(Pixels)), Box.Width(),
                           Box.Height(), Box.Width() * 4);
        GdiAlphaBlend(DC, Rect->Left + Box.Left, Rect->Top + Box.Top, Box.Width(), Box.Height(),
                      &Src, 0, 0, Box.Width(), Box.Height(), BLENDFUNCTION{});
    };
    if (const TCaptionEntry* C = FindCaption(Text, DC->Font(), Format, Place, Color, Soft)) {
        Blend(C->Box, C->Pixels.data());
        return Result;
    }
    if (Soft) {
        // Too large to keep: drawn and blurred for this draw only.
        const TRect Box = CaptionBox(Place);
        std::vector<uint32_t> Pixels(size_t(Box.Width()) * size_t(Box.Height()), 0);
        if (!Pixels.empty())
            RenderCaption(Place, Color & 0xFFFFFF, true, Box, Pixels.data());
        Blend(Box, Pixels.data());
        return Result;
    }
    cairo_t* Cr = DeviceCairo(DC);
    if (!Cr)
        return Result;
    ++Service().CaptionStraight;
    cairo_save(Cr);
    cairo_translate(Cr, Rect->Left, Rect->Top);
    ShowCaption(Cr, Place, Color);
    cairo_restore(Cr);
    return Result;
}

// Scratch space for converted text, kept so repainting the same captions allocates nothing.
thread_local std::string Scratch;

std::string_view WideText(const WCHAR* Text, int Length) {
    Scratch.clear();
    if (Text)
        WideToUtf8(Text, Length < 0 ? WideLength(Text) : size_t(Length), true, Scratch);
    return Scratch;
}

} // namespace

int DrawTextA(HDC DC, const char* Text, int Length, RECT* Rect, UINT Format) {
    std::string_view View;
    if (Text)
        View = Length < 0 ? std::string_view(Text) : std::string_view(Text, size_t(Length));
    if (!IsCleanUtf8(View)) {
        Scratch = ValidUtf8(View);
        View = Scratch;
    }
    return DC ? DrawUtf8(DC, View, Rect, Format, DC->TextColor(), DC->BkMode() == OPAQUE) : 0;
}

int DrawTextW(HDC DC, const WCHAR* Text, int Length, RECT* Rect, UINT Format) {
    std::string_view View = WideText(Text, Length);
    return DC ? DrawUtf8(DC, View, Rect, Format, DC->TextColor(), DC->BkMode() == OPAQUE) : 0;
}

int DrawShadowText(HDC DC, const WCHAR* Text, int Length, RECT* Rect, DWORD Format,
                   COLORREF TextColor, COLORREF ShadowColor, int XOffset, int YOffset) {
    std::string_view View = WideText(Text, Length);
    // The shadow is the caption in its own colour, placed and cut as DrawTextW would draw it
    // in the rectangle moved by the offset, with its coverage blurred over about a pixel so it
    // reads as a shadow rather than a second caption. It is kept as an image like any
    // caption. A measurement needs only the caption itself.
    if (DC && Rect && !(Format & DT_CALCRECT)) {
        RECT Moved{Rect->Left + XOffset, Rect->Top + YOffset, Rect->Right + XOffset,
                   Rect->Bottom + YOffset};
        DrawUtf8(DC, View, &Moved, Format, ShadowColor, false, true);
    }
    return DrawUtf8(DC, View, Rect, Format, TextColor, false);
}

} // namespace nimb
