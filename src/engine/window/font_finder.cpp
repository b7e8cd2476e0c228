/*
 * Asks fontconfig which installed files can draw the game's text. A name pattern goes in, the
 * closest installed face comes back, and an optional family check turns an unrelated substitute
 * into an empty path. The start-up lookup chains such queries into a regular face, a bold face and
 * a list of distinct fallbacks, while the lookup by family also keeps the face's index within its
 * file.
 */
#include "engine/window/font_finder.h"

#include <fontconfig/fontconfig.h>

#include <algorithm>

namespace engine {

namespace {

// The best installed match for `pattern`, or an empty path when fontconfig only offers an unrelated
// face.
FontFace MatchFace(FcConfig* config, const char* pattern, const char* mustContain) {
    FcPattern* query = FcNameParse(reinterpret_cast<const FcChar8*>(pattern));
    if (!query) return {};
    FcConfigSubstitute(config, query, FcMatchPattern);
    FcDefaultSubstitute(query);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(config, query, &result);
    FontFace face;
    if (match) {
        // Both strings point into `match`, so they are copied before it is destroyed and are not
        // freed here.
        FcChar8* file = nullptr;
        FcChar8* family = nullptr;
        if (FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch &&
            FcPatternGetString(match, FC_FAMILY, 0, &family) == FcResultMatch) {
            std::string familyName(reinterpret_cast<const char*>(family));
            // A case-sensitive substring test: "Noto Sans CJK" accepts "Noto Sans CJK KR". Null
            // accepts whatever family was offered.
            if (!mustContain || familyName.find(mustContain) != std::string::npos) {
                face.path = reinterpret_cast<const char*>(file);
                int index = 0;
                if (FcPatternGetInteger(match, FC_INDEX, 0, &index) == FcResultMatch) face.index = index;
            }
        }
        FcPatternDestroy(match);
    }
    FcPatternDestroy(query);
    return face;
}

std::string Match(FcConfig* config, const char* pattern, const char* mustContain) {
    return MatchFace(config, pattern, mustContain).path;
}

}  // namespace

FontFiles FindFontFiles() {
    FontFiles files;
    if (!FcInit()) return files;
    FcConfig* config = FcConfigGetCurrent();
    files.regular = Match(config, "DejaVu Sans:style=Book", "DejaVu");
    files.bold = Match(config, "DejaVu Sans:style=Bold", "DejaVu");
    if (files.regular.empty()) files.regular = Match(config, "sans-serif", nullptr);
    // After this, bold is empty only when regular is empty too.
    if (files.bold.empty()) files.bold = files.regular;
    const struct {
        const char* pattern;
        const char* family;
    } fallbacks[] = {
        {"Noto Sans CJK KR:style=Bold", "Noto Sans CJK"},
        {"Noto Sans CJK SC:style=Bold", "Noto Sans CJK"},
        {"Noto Sans CJK JP", "Noto Sans CJK"},
        {"NanumGothic", "Nanum"},
        {"WenQuanYi Zen Hei", "WenQuanYi"},
        {"Droid Sans Fallback", "Droid"},
    };
    for (const auto& fallback : fallbacks) {
        std::string path = Match(config, fallback.pattern, fallback.family);
        // Several patterns can land in the same collection file; comparing paths keeps one entry,
        // at its first position.
        if (!path.empty() &&
            std::find(files.fallbacks.begin(), files.fallbacks.end(), path) == files.fallbacks.end()) {
            files.fallbacks.push_back(path);
        }
    }
    return files;
}

FontFace FindFamilyFace(const std::string& family, bool bold) {
    // Colon and comma are fontconfig pattern syntax: the rest of such a name would be parsed as
    // properties or further families.
    if (family.empty() || family.find_first_of(":,") != std::string::npos || !FcInit()) return {};
    const std::string pattern = family + (bold ? ":style=Bold" : ":style=Regular");
    return MatchFace(FcConfigGetCurrent(), pattern.c_str(), family.c_str());
}

}  // namespace engine
