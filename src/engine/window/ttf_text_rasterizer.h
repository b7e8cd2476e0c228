#pragma once

#include <atomic>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/text_rasterizer.h"
#include "engine/window/font_finder.h"

namespace engine {

// Renders text with SDL2_ttf from the faces fontconfig found. A line is drawn with the label's own
// family when it is installed, else the game's main face; when that face lacks some of the line's
// characters (Korean, Chinese, Japanese in a Latin face) the first of the other faces that has them
// all draws it, or, when none has them all, the one that has the most, so a line shows as few
// missing-glyph boxes as the installed fonts allow. Needs no video, so headless runs measure text
// exactly as the window does.
class TtfTextRasterizer : public TextRasterizer {
public:
    // Null (with a log line) when no usable font is installed.
    static std::shared_ptr<TtfTextRasterizer> Create();
    // The same with the fonts already found (the app looks for them while its window opens).
    static std::shared_ptr<TtfTextRasterizer> Create(const FontFiles& files);

    // Told (once for Korean, Japanese or Chinese text, once for any other) of text no installed face
    // draws whole, with the package to install; nobody is told when unset.
    using MissingFontReport = std::function<void(std::string_view message)>;
    void SetMissingFontReport(MissingFontReport report) { reportMissing_ = std::move(report); }
    explicit TtfTextRasterizer(const FontFiles& files);
    ~TtfTextRasterizer() override;
    TtfTextRasterizer(const TtfTextRasterizer&) = delete;
    TtfTextRasterizer& operator=(const TtfTextRasterizer&) = delete;

    bool Ready() const { return !faces_[0].empty(); }
    glm::ivec2 Measure(std::string_view utf8, FontWeight weight, int pixelSize,
                       std::string_view family) override;
    int LineHeight(FontWeight weight, int pixelSize, std::string_view family) override;
    Image Render(std::string_view utf8, FontWeight weight, int pixelSize, int outlinePixels,
                 std::string_view family) override;
    // The file that draws `utf8` (tests and diagnostics); empty without fonts.
    std::string FaceFileFor(std::string_view utf8, FontWeight weight, std::string_view family);

private:
    struct Face {
        std::string path;
        int index = 0;         // the face within a collection file
        void* font = nullptr;  // TTF_Font, opened on first use
    };
    // The face for one line (see the class comment), sized to `pixelSize`.
    Face* FaceFor(std::string_view utf8, FontWeight weight, std::string_view family);
    void* FontFor(std::string_view utf8, FontWeight weight, int pixelSize, std::string_view family);
    void* Open(Face& face);
    // Logs, once for CJK text and once for any other, that no installed face draws `codes` whole.
    void ReportMissingGlyphs(const std::vector<uint32_t>& codes, Face* best);
    // The family's own face of that weight, looked up once; null when it is not installed.
    Face* FamilyFace(std::string_view family, FontWeight weight);

    // [0] regular faces, [1] bold faces; index 0 of each is the main face.
    std::vector<Face> faces_[2];
    // Faces of the families labels asked for, by family and weight; an empty path when missing.
    std::map<std::string, Face, std::less<>> familyFaces_[2];
    bool ttfStarted_ = false;
    // A text no installed face draws whole has been reported (once, naming what to install).
    MissingFontReport reportMissing_;
    std::atomic<bool> reportedMissingCjk_{false};
    std::atomic<bool> reportedMissingOther_{false};
};

}  // namespace engine
