/*
 * Turns UTF-8 text into sizes and white RGBA images through SDL_ttf. Each query goes through
 * FontFor, which lets FaceFor choose a face by decoding the text and counting the glyphs each
 * candidate provides, then sets the pixel size on that face's one shared font handle. Handles open
 * on first use and stay cached in the face lists and the per-family maps until the destructor.
 * Because a handle is shared between calls, size and outline are state that a caller sets before
 * using it.
 */
#include "engine/window/ttf_text_rasterizer.h"
#include "engine/window/sdl_surface.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_ttf.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <utility>

namespace engine {

namespace {

// Hangul, kana, CJK ideographs and their punctuation: the scripts the Noto CJK faces bring.
bool IsCjk(uint32_t code) {
    return (code >= 0x1100 && code <= 0x11FF) || (code >= 0x3000 && code <= 0x30FF) ||
           (code >= 0x3130 && code <= 0x318F) || (code >= 0x3400 && code <= 0x4DBF) ||
           (code >= 0x4E00 && code <= 0x9FFF) || (code >= 0xAC00 && code <= 0xD7AF) ||
           (code >= 0xFF00 && code <= 0xFFEF);
}

// The header stores fonts as void* and so needs no SDL_ttf include; this cast brings the type
// back.
TTF_Font* AsFont(void* font) {
    return static_cast<TTF_Font*>(font);
}

// Decodes UTF-8 for glyph lookup. The lead byte gives the length and its low bits, and each
// further byte adds six: C3 A9 has length 2, 0xC3 & 0x1F is 3, and (3 << 6) | 0x29 gives U+00E9.
std::vector<uint32_t> Codepoints(std::string_view text) {
    std::vector<uint32_t> codes;
    for (size_t i = 0; i < text.size();) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        int length = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 1;
        // A sequence cut off by the end of the text is taken one byte at a time, so the loop below
        // cannot read past the end.
        if (i + length > text.size()) length = 1;
        uint32_t code = length == 1 ? c : c & (0xFF >> (length + 1));
        for (int k = 1; k < length; ++k)
            code = (code << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3F);
        codes.push_back(code);
        i += length;
    }
    return codes;
}

}  // namespace

std::shared_ptr<TtfTextRasterizer> TtfTextRasterizer::Create() {
    return Create(FindFontFiles());
}

std::shared_ptr<TtfTextRasterizer> TtfTextRasterizer::Create(const FontFiles& files) {
    if (files.regular.empty()) {
        std::fprintf(stderr, "text: no font found through fontconfig; labels will not show\n");
        return nullptr;
    }
    auto rasterizer = std::make_shared<TtfTextRasterizer>(files);
    // Dropping the rasterizer here runs its destructor, which also shuts down SDL_ttf if it had
    // started.
    if (!rasterizer->Ready()) return nullptr;
    return rasterizer;
}

TtfTextRasterizer::TtfTextRasterizer(const FontFiles& files) {
    if (TTF_Init() != 0) {
        std::fprintf(stderr, "text: SDL_ttf failed to start: %s\n", TTF_GetError());
        // Both face lists stay empty, so Ready() is false and the destructor skips TTF_Quit.
        return;
    }
    ttfStarted_ = true;
    faces_[0].push_back({files.regular});
    faces_[1].push_back({files.bold.empty() ? files.regular : files.bold});
    for (const std::string& fallback : files.fallbacks) {
        faces_[0].push_back({fallback});
        faces_[1].push_back({fallback});
    }
    // The main face is opened at once to prove it usable; an empty regular list is what Ready()
    // reports as failure. The other faces wait for their first use.
    if (!Open(faces_[0][0])) faces_[0].clear();
}

// Fonts must be closed before TTF_Quit, which frees the library they belong to.
TtfTextRasterizer::~TtfTextRasterizer() {
    for (auto& list : faces_) {
        for (Face& face : list) {
            if (face.font) TTF_CloseFont(AsFont(face.font));
        }
    }
    for (auto& faces : familyFaces_) {
        for (auto& [family, face] : faces) {
            if (face.font) TTF_CloseFont(AsFont(face.font));
        }
    }
    if (ttfStarted_) TTF_Quit();
}

void* TtfTextRasterizer::Open(Face& face) {
    if (face.font) return face.font;
    // The size 32 is only a starting value: FontFor sets the wanted one before a font is measured
    // or drawn.
    TTF_Font* font = TTF_OpenFontIndex(face.path.c_str(), 32, face.index);
    if (!font) {
        std::fprintf(stderr, "text: cannot open font %s: %s\n", face.path.c_str(), TTF_GetError());
        return nullptr;
    }
    TTF_SetFontHinting(font, TTF_HINTING_LIGHT);
    face.font = font;
    return font;
}

TtfTextRasterizer::Face* TtfTextRasterizer::FamilyFace(std::string_view family, FontWeight weight) {
    if (family.empty()) return nullptr;
    auto& faces = familyFaces_[weight == FontWeight::Bold ? 1 : 0];
    auto it = faces.find(family);
    if (it == faces.end()) {
        FontFace found = FindFamilyFace(std::string(family), weight == FontWeight::Bold);
        // A family without a bold face draws bold text with its regular one.
        if (found.path.empty() && weight == FontWeight::Bold)
            found = FindFamilyFace(std::string(family), false);
        // A failed lookup is stored too, with an empty path, so the font search runs once per
        // family and weight. Map nodes do not move, so the returned pointer survives later
        // insertions.
        it = faces.emplace(std::string(family), Face{std::move(found.path), found.index}).first;
    }
    if (it->second.path.empty()) return nullptr;
    if (!Open(it->second)) {
        it->second.path.clear();  // said once in the log; not tried again
        return nullptr;
    }
    return &it->second;
}

TtfTextRasterizer::Face* TtfTextRasterizer::FaceFor(std::string_view utf8, FontWeight weight,
                                                    std::string_view family) {
    std::vector<Face>& list = faces_[weight == FontWeight::Bold ? 1 : 0];
    if (list.empty()) return nullptr;
    const std::vector<uint32_t> codes = Codepoints(utf8);
    Face* best = nullptr;
    size_t bestCovered = 0;
    // Returns true when the face has every needed glyph, which ends the search; otherwise it
    // remembers the face if it beats the best so far. The strict comparison lets the earlier face
    // win a tie. With five needed characters, a face covering three is kept until one covering
    // four or five turns up.
    const auto consider = [&](Face& face) {
        TTF_Font* font = AsFont(Open(face));
        if (!font) return false;
        size_t covered = 0;
        size_t needed = 0;
        for (uint32_t code : codes) {
            // Control characters such as newline have no glyph to look for and must not make a
            // face seem incomplete.
            if (code < 0x20) continue;
            ++needed;
            if (TTF_GlyphIsProvided32(font, code)) ++covered;
        }
        if (!best || covered > bestCovered) {
            best = &face;
            bestCovered = covered;
        }
        return covered == needed;
    };
    if (Face* own = FamilyFace(family, weight); own && consider(*own)) return own;
    for (Face& face : list) {
        if (consider(face)) return &face;
    }
    // Reached only when no face covers the whole line; best is null if none could be opened.
    ReportMissingGlyphs(codes, best);
    return best;
}

void TtfTextRasterizer::ReportMissingGlyphs(const std::vector<uint32_t>& codes, Face* best) {
    // Returning before the flags are touched means a callback set later still gets its one
    // message.
    if (!reportMissing_) return;
    TTF_Font* font = best ? AsFont(best->font) : nullptr;
    for (uint32_t code : codes) {
        if (code < 0x20 || (font && TTF_GlyphIsProvided32(font, code))) continue;
        char hex[16];
        std::snprintf(hex, sizeof hex, "U+%04X", static_cast<unsigned>(code));
        if (IsCjk(code)) {
            // exchange returns the old value, so only the first caller to set the flag goes on to
            // report.
            if (reportedMissingCjk_.exchange(true)) return;
            reportMissing_(std::string("no installed font draws Korean, Japanese or Chinese text (") + hex +
                           "): install the package fonts-noto-cjk");
        } else {
            if (reportedMissingOther_.exchange(true)) return;
            reportMissing_(std::string("no installed font draws ") + hex +
                           ": it shows as a box (the package fonts-dejavu-core draws most scripts)");
        }
        return;
    }
}

void* TtfTextRasterizer::FontFor(std::string_view utf8, FontWeight weight, int pixelSize,
                                 std::string_view family) {
    Face* face = FaceFor(utf8, weight, family);
    if (!face) return nullptr;
    TTF_Font* font = AsFont(face->font);
    TTF_SetFontSize(font, pixelSize);
    return font;
}

std::string TtfTextRasterizer::FaceFileFor(std::string_view utf8, FontWeight weight,
                                           std::string_view family) {
    const Face* face = FaceFor(utf8, weight, family);
    return face ? face->path : std::string();
}

glm::ivec2 TtfTextRasterizer::Measure(std::string_view utf8, FontWeight weight, int pixelSize,
                                      std::string_view family) {
    TTF_Font* font = AsFont(FontFor(utf8, weight, pixelSize, family));
    if (!font) return {0, 0};
    // The outline is cleared so that the size covers the bare glyphs; an outlined image from
    // Render comes out larger.
    TTF_SetFontOutline(font, 0);
    int width = 0, height = 0;
    const std::string text(utf8);
    if (text.empty()) return {0, TTF_FontHeight(font)};
    TTF_SizeUTF8(font, text.c_str(), &width, &height);
    return {width, height};
}

int TtfTextRasterizer::LineHeight(FontWeight weight, int pixelSize, std::string_view family) {
    // Empty text needs no glyphs, so the first face that opens is chosen: the family's own, else
    // the main one.
    TTF_Font* font = AsFont(FontFor("", weight, pixelSize, family));
    return font ? TTF_FontLineSkip(font) : pixelSize;
}

Image TtfTextRasterizer::Render(std::string_view utf8, FontWeight weight, int pixelSize, int outlinePixels,
                                std::string_view family) {
    TTF_Font* font = AsFont(FontFor(utf8, weight, pixelSize, family));
    if (!font || utf8.empty()) return {};
    TTF_SetFontOutline(font, std::max(outlinePixels, 0));
    // A string_view need not end in a null byte, which SDL_ttf's C strings require.
    const std::string text(utf8);
    const Surface rendered(TTF_RenderUTF8_Blended(font, text.c_str(), SDL_Color{255, 255, 255, 255}));
    // Reset before the early returns, so the shared font does not carry this outline into a later
    // call.
    TTF_SetFontOutline(font, 0);
    if (!rendered) return {};
    const Surface rgba = ToRgba(rendered);
    if (!rgba) return {};
    return CopyRgbaPixels(rgba);
}

}  // namespace engine
