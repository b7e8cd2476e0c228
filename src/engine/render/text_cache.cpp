/*
 * Turns text into textures and sizes through the rasterizer and remembers both under a key built
 * from everything that affects the result. Get and Measure share the key builder but keep separate
 * maps. Drawn lines age out through NextFrame, while measurements are bounded by count.
 */
#include "engine/render/text_cache.h"

#include <charconv>
#include <cmath>

namespace engine {

namespace {

// Sixteen characters hold any 32-bit int, sign included, so the conversion cannot run out of room.
void AppendNumber(std::string& to, int number) {
    char digits[16];
    const auto written = std::to_chars(digits, digits + sizeof(digits), number);
    to.append(digits, written.ptr);
}

int CountCodepoints(std::string_view text) {
    int count = 0;
    // Skips UTF-8 continuation bytes (10xxxxxx), so the three bytes of "né" count as 2.
    for (unsigned char c : text) count += (c & 0xC0) != 0x80;
    return count;
}

}  // namespace

// Bold 24-pixel "Hi" with outline 2 and no family gives "24b2||Hi". The returned reference is
// overwritten by the next call.
const std::string& TextCache::KeyOf(std::string_view text, FontWeight weight, int pixelSize,
                                    int outlinePixels, std::string_view family) {
    key_.clear();
    AppendNumber(key_, pixelSize);
    key_ += weight == FontWeight::Bold ? 'b' : 'r';
    AppendNumber(key_, outlinePixels);
    key_ += '|';
    key_.append(family);
    key_ += '|';
    key_.append(text);
    return key_;
}

TextCache::TextCache(std::shared_ptr<TextRasterizer> rasterizer, int keepFrames)
    : rasterizer_(std::move(rasterizer)), keepFrames_(keepFrames) {}

const TextCache::Line& TextCache::Get(std::string_view text, FontWeight weight, int pixelSize,
                                      int outlinePixels, std::string_view family) {
    const std::string& key = KeyOf(text, weight, pixelSize, outlinePixels, family);
    auto it = lines_.find(key);
    if (it == lines_.end()) {
        Entry entry;
        // Empty text or a failed rendering is stored too, with a null texture, so it is not tried
        // again each frame.
        if (rasterizer_ && !text.empty() && pixelSize > 0) {
            Image image = rasterizer_->Render(text, weight, pixelSize, outlinePixels, family);
            entry.line.size = {image.width, image.height};
            if (!image.Empty()) entry.line.texture = std::make_shared<Texture>(std::move(image), "text");
        }
        it = lines_.emplace(key, std::move(entry)).first;
    }
    it->second.lastUsed = frame_;
    // The reference survives later insertions, but NextFrame may erase the line.
    return it->second.line;
}

glm::ivec2 TextCache::Measure(std::string_view text, FontWeight weight, int pixelSize,
                              std::string_view family) {
    if (!rasterizer_) {
        // A rough guess of 0.55 em per character: "né" at 20 pixels measures 22 wide.
        return {static_cast<int>(std::lround(CountCodepoints(text) * pixelSize * 0.55f)),
                LineHeight(weight, pixelSize, family)};
    }
    const std::string& key = KeyOf(text, weight, pixelSize, 0, family);
    auto it = measures_.find(key);
    if (it != measures_.end()) return it->second;
    // Measurements carry no age, so the whole map is dropped once it exceeds 4096 entries. Sizes
    // are returned by value, so no caller is left with a dangling reference.
    if (measures_.size() > 4096) measures_.clear();
    const glm::ivec2 size = rasterizer_->Measure(text, weight, pixelSize, family);
    measures_.emplace(key, size);
    return size;
}

int TextCache::LineHeight(FontWeight weight, int pixelSize, std::string_view family) {
    if (!rasterizer_) return static_cast<int>(std::lround(pixelSize * 1.17f));
    return rasterizer_->LineHeight(weight, pixelSize, family);
}

void TextCache::NextFrame() {
    ++frame_;
    for (auto it = lines_.begin(); it != lines_.end();) {
        // With 180 frames kept, a line last used in frame 10 survives frame 190 and goes in 191.
        if (frame_ - it->second.lastUsed > static_cast<uint64_t>(keepFrames_)) {
            it = lines_.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace engine
