#include "engine/render/texture.h"

#include <algorithm>
#include <cstddef>
#include <memory>
#include <mutex>

namespace engine {
namespace {

// Every texture alive, and those made since the last TakeMade, by address: some are made on
// workers (icons, praise words).
struct Registry {
    std::mutex mutex;
    std::vector<const Texture*> textures;
    std::vector<const Texture*> made;
};

// Empty while its last owner lets go (its destructor then waits for the lock) or for a texture
// no shared_ptr holds.
std::shared_ptr<const Texture> Held(const Texture* texture) {
    return texture->weak_from_this().lock();
}

// Never destroyed: a worker may still make a texture while the statics go at exit, and textures
// held by other statics may outlive any registry that is.
Registry& Textures() {
    alignas(Registry) static std::byte storage[sizeof(Registry)];
    static Registry* const registry = std::construct_at(reinterpret_cast<Registry*>(storage));
    return *registry;
}

}  // namespace

Texture::Texture(Image image, std::string name, TextureFilter filter)
    : image_(std::move(image)), name_(std::move(name)), filter_(filter) {
    Registry& registry = Textures();
    const std::lock_guard lock(registry.mutex);
    registry.textures.push_back(this);
    registry.made.push_back(this);
}

Texture::~Texture() {
    Registry& registry = Textures();
    const std::lock_guard lock(registry.mutex);
    std::erase(registry.textures, this);
    std::erase(registry.made, this);
}

std::vector<std::shared_ptr<const Texture>> Texture::Alive() {
    Registry& registry = Textures();
    const std::lock_guard lock(registry.mutex);
    std::vector<std::shared_ptr<const Texture>> alive;
    alive.reserve(registry.textures.size());
    for (const Texture* texture : registry.textures) {
        if (std::shared_ptr<const Texture> held = Held(texture)) alive.push_back(std::move(held));
    }
    return alive;
}

void Texture::TakeMade(std::vector<std::shared_ptr<const Texture>>& made) {
    made.clear();
    Registry& registry = Textures();
    const std::lock_guard lock(registry.mutex);
    for (const Texture* texture : registry.made) {
        if (std::shared_ptr<const Texture> held = Held(texture)) made.push_back(std::move(held));
    }
    registry.made.clear();
}

void Texture::SetImage(Image image) {
    image_ = std::move(image);
    ++version_;
}

}  // namespace engine
