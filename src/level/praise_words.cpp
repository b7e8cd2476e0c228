#include "level/praise_words.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>
#include <future>
#include <mutex>
#include <string>
#include <string_view>

#include <glm/common.hpp>
#include <glm/vec3.hpp>

#include "engine/base/background_work.h"
#include "engine/canvas/picture_use.h"
#include "engine/render/texture.h"
#include "engine/window/ttf_text_rasterizer.h"

namespace level {
namespace {

struct WordLook {
    std::string_view text;
    glm::vec3 top;
    glm::vec3 bottom;
    glm::vec3 outline;
};

// Warm fills over dark outlines read on every background theme.
constexpr std::array<WordLook, PraiseWords::WORD_COUNT> WORDS{{
    {"GREAT!", {1.00f, 0.96f, 0.45f}, {1.00f, 0.60f, 0.10f}, {0.42f, 0.13f, 0.45f}},
    {"COOL!", {0.62f, 1.00f, 0.98f}, {0.20f, 0.68f, 1.00f}, {0.10f, 0.18f, 0.48f}},
    {"AWESOME!", {1.00f, 0.80f, 0.95f}, {1.00f, 0.35f, 0.62f}, {0.45f, 0.08f, 0.30f}},
    {"PERFECT!", {0.85f, 1.00f, 0.55f}, {0.25f, 0.82f, 0.30f}, {0.07f, 0.32f, 0.18f}},
}};

constexpr int PIXEL_SIZE = 112;
constexpr int OUTLINE = 9;
constexpr int SHADOW_DROP = 8;

float Alpha(const engine::Image& image, int x, int y) {
    if (x < 0 || y < 0 || x >= image.width || y >= image.height) return 0.0f;
    return image.At(x, y)[3] / 255.0f;
}

// Paints `color` at `alpha` over the pixel, straight alpha.
void Over(uint8_t* pixel, glm::vec3 color, float alpha) {
    if (alpha <= 0.0f) return;
    const float below = pixel[3] / 255.0f;
    const float out = alpha + below * (1.0f - alpha);
    for (int c = 0; c < 3; ++c) {
        const float mixed = (color[c] * alpha + pixel[c] / 255.0f * below * (1.0f - alpha)) / out;
        pixel[c] = engine::ChannelToByte(mixed);
    }
    pixel[3] = engine::ChannelToByte(out);
}

engine::Image Badge(int word) {
    const WordLook& look = WORDS[static_cast<size_t>(word)];
    const int width = static_cast<int>(look.text.size()) * 70 + 2 * OUTLINE;
    const int height = PIXEL_SIZE + 2 * OUTLINE;
    engine::Image image(width, height);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x)
            Over(image.At(x, y), glm::mix(look.top, look.bottom, y / float(height)), 1.0f);
    }
    return image;
}

// `stop`, when given, is asked before each picture: a game quitting before its first wall need not
// wait for all of them.
std::vector<engine::Sprite> MakeSprites(engine::TextRasterizer* rasterizer,
                                        const std::atomic<bool>* stop = nullptr) {
    const auto stopped = [stop] { return stop != nullptr && stop->load(std::memory_order_relaxed); };
    if (stopped()) return {};
    std::shared_ptr<engine::TextRasterizer> installed;
    if (rasterizer == nullptr) {
        installed = engine::TtfTextRasterizer::Create();
        rasterizer = installed.get();
    }
    const bool paint = engine::CurrentPictureUse() == engine::PictureUse::Shown;
    std::vector<engine::Sprite> made;
    for (int word = 0; word < PraiseWords::WORD_COUNT && !stopped(); ++word) {
        engine::Image image =
            rasterizer != nullptr ? PraiseWords::Compose(*rasterizer, word, paint) : Badge(word);
        auto texture =
            std::make_shared<engine::Texture>(std::move(image), "praise_" + std::string(WORDS[word].text));
        made.push_back(engine::Sprite::FromTexture(std::move(texture)));
    }
    return made;
}

// The pictures being made on a worker, once asked for ahead of their first use.
// At exit, pictures nobody took are not worth waiting for: the worker is told to stop before the
// future's destructor waits for it.
struct Preparation {
    ~Preparation() { stop = true; }

    std::mutex mutex;
    bool asked = false;
    std::atomic<bool> stop = false;
    std::future<std::vector<engine::Sprite>> pictures;
};

Preparation& Prepared() {
    static Preparation preparation;
    return preparation;
}

}  // namespace

void PraiseWords::PrepareInBackground() {
    Preparation& preparation = Prepared();
    const std::lock_guard lock(preparation.mutex);
    if (preparation.asked) return;
    preparation.asked = true;
    preparation.pictures =
        engine::StartInBackground([&preparation] { return MakeSprites(nullptr, &preparation.stop); });
}

engine::Image PraiseWords::Compose(engine::TextRasterizer& rasterizer, int word, bool paint) {
    const WordLook& look = WORDS[static_cast<size_t>(word)];
    // The thickened glyphs give the picture its size; the rest only matters to someone who looks.
    const engine::Image fill =
        paint ? rasterizer.Render(look.text, engine::FontWeight::Bold, PIXEL_SIZE, 0, {}) : engine::Image{};
    const engine::Image outline =
        rasterizer.Render(look.text, engine::FontWeight::Bold, PIXEL_SIZE, OUTLINE, {});
    engine::Image image(outline.width, outline.height + SHADOW_DROP);
    if (!paint) return image;
    // Where the plain glyphs sit inside the thickened ones.
    const int fillX = (outline.width - fill.width) / 2;
    const int fillY = (outline.height - fill.height) / 2;
    for (int y = 0; y < image.height; ++y) {
        const float t = std::clamp((y - fillY) / std::max(1.0f, float(fill.height)), 0.0f, 1.0f);
        const glm::vec3 fillColor = glm::mix(look.top, look.bottom, t * t);
        for (int x = 0; x < image.width; ++x) {
            uint8_t* pixel = image.At(x, y);
            Over(pixel, glm::vec3(0.0f), 0.28f * Alpha(outline, x, y - SHADOW_DROP));
            Over(pixel, look.outline, Alpha(outline, x, y));
            Over(pixel, fillColor, Alpha(fill, x - fillX, y - fillY));
            // A glossy band across the upper part of the letters.
            if (t > 0.12f && t < 0.4f)
                Over(pixel, glm::vec3(1.0f), 0.25f * Alpha(fill, x - fillX, y - fillY));
        }
    }
    return image;
}

const std::vector<engine::Sprite>& PraiseWords::Sprites(engine::TextRasterizer* rasterizer) {
    static const std::vector<engine::Sprite> sprites = [rasterizer] {
        std::future<std::vector<engine::Sprite>> pictures;
        {
            Preparation& preparation = Prepared();
            const std::lock_guard lock(preparation.mutex);
            preparation.asked = true;
            pictures = std::move(preparation.pictures);
        }
        return pictures.valid() ? pictures.get() : MakeSprites(rasterizer);
    }();
    return sprites;
}

}  // namespace level
