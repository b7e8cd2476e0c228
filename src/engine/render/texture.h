#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/render/gpu_resource.h"
#include "engine/render/image.h"

namespace engine {

enum class TextureFilter { Linear, Nearest };

// A picture the GPU samples: its pixels stay on the CPU side so that the headless renderer and the
// tests can read them, and the GL backend uploads them on first use or after a change.
class Texture : public std::enable_shared_from_this<Texture> {
public:
    explicit Texture(Image image, std::string name = {}, TextureFilter filter = TextureFilter::Linear);
    ~Texture();
    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;

    // Every texture alive now that is held by a shared_ptr, from any thread: what a loading
    // screen can upload before the first frame draws with them.
    static std::vector<std::shared_ptr<const Texture>> Alive();
    // Replaces `made` with the textures made since the last call that a shared_ptr holds: a
    // renderer uploads them at its next frame, not in the frame that first draws them.
    static void TakeMade(std::vector<std::shared_ptr<const Texture>>& made);

    const Image& GetImage() const { return image_; }
    int Width() const { return image_.width; }
    int Height() const { return image_.height; }
    const std::string& Name() const { return name_; }
    TextureFilter Filter() const { return filter_; }
    bool Mipmaps() const { return mipmaps_; }
    void SetMipmaps(bool on) {
        mipmaps_ = on;
        ++version_;
    }

    // Replaces the pixels (size may change); the GPU copy refreshes on the next draw.
    void SetImage(Image image);
    // Counts every change; starts at 1.
    uint64_t Version() const { return version_; }
    const GpuSlot& Gpu() const { return gpu_; }

private:
    Image image_;
    std::string name_;
    TextureFilter filter_;
    bool mipmaps_ = false;
    uint64_t version_ = 1;
    GpuSlot gpu_;
};

}  // namespace engine
