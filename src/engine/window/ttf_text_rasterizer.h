#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/render/text_rasterizer.h"
#include "engine/window/font_finder.h"

namespace engine {

// Renders text with SDL2_ttf from the faces fontconfig found. A line the main face cannot show
// (Korean, Chinese, Japanese) is drawn with the first fallback face that has all its characters.
// Needs no video, so headless runs measure text exactly as the window does.
class TtfTextRasterizer : public TextRasterizer {
public:
    // Null (with a log line) when no usable font is installed.
    static std::shared_ptr<TtfTextRasterizer> Create();
    explicit TtfTextRasterizer(const FontFiles& files);
    ~TtfTextRasterizer() override;
    TtfTextRasterizer(const TtfTextRasterizer&) = delete;
    TtfTextRasterizer& operator=(const TtfTextRasterizer&) = delete;

    bool Ready() const { return !faces_[0].empty(); }
    glm::ivec2 Measure(std::string_view utf8, FontWeight weight, int pixelSize) override;
    int LineHeight(FontWeight weight, int pixelSize) override;
    Image Render(std::string_view utf8, FontWeight weight, int pixelSize, int outlinePixels) override;

private:
    struct Face {
        std::string path;
        void* font = nullptr;  // TTF_Font, opened on first use
    };
    // The face for one line: the weight's own face, or a fallback that covers every character.
    void* FontFor(std::string_view utf8, FontWeight weight, int pixelSize);
    void* Open(Face& face);

    // [0] regular faces, [1] bold faces; index 0 of each is the main face.
    std::vector<Face> faces_[2];
    bool ttfStarted_ = false;
};

}  // namespace engine
