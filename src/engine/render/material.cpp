/*
 * Keeps a material's colours and floats in small name-value lists that are searched in order.
 * Setters overwrite or append and then raise the version, getters return the caller's fallback for
 * a name never set, and each constructed or cloned material draws a fresh id from one counter.
 */
#include "engine/render/material.h"

#include <atomic>

namespace engine {

namespace {

uint64_t NextMaterialId() {
    // Atomic, so materials made on different threads cannot get the same id; ids start at 1.
    static std::atomic<uint64_t> next{1};
    return next++;
}

// The pointer is good only until the next append, which may move the list's storage.
template <class T>
T* Find(std::vector<std::pair<std::string, T>>& list, std::string_view name) {
    for (auto& [key, value] : list) {
        if (key == name) return &value;
    }
    return nullptr;
}

template <class T>
const T* Find(const std::vector<std::pair<std::string, T>>& list, std::string_view name) {
    for (const auto& [key, value] : list) {
        if (key == name) return &value;
    }
    return nullptr;
}

}  // namespace

Material::Material(ShaderKind shader, std::string name)
    : shader_(shader), name_(std::move(name)), id_(NextMaterialId()) {}

void Material::SetColor(std::string_view name, glm::vec4 value) {
    if (glm::vec4* existing = Find(colors_, name)) {
        *existing = value;
    } else {
        colors_.emplace_back(std::string(name), value);
    }
    // Rises even when the new value equals the old one.
    ++version_;
}

glm::vec4 Material::GetColor(std::string_view name, glm::vec4 fallback) const {
    const glm::vec4* value = Find(colors_, name);
    return value ? *value : fallback;
}

bool Material::HasColor(std::string_view name) const {
    return Find(colors_, name) != nullptr;
}

void Material::SetFloat(std::string_view name, float value) {
    if (float* existing = Find(floats_, name)) {
        *existing = value;
    } else {
        floats_.emplace_back(std::string(name), value);
    }
    ++version_;
}

float Material::GetFloat(std::string_view name, float fallback) const {
    const float* value = Find(floats_, name);
    return value ? *value : fallback;
}

bool Material::HasFloat(std::string_view name) const {
    return Find(floats_, name) != nullptr;
}

void Material::SetTexture(std::shared_ptr<const Texture> texture, glm::vec4 uvRect) {
    texture_ = std::move(texture);
    uvRect_ = uvRect;
    ++version_;
}

std::shared_ptr<Material> Material::Clone(std::string name) const {
    auto copy = std::make_shared<Material>(*this);
    // The copy constructor also copied the id, which must be replaced to stay unique. The version
    // carries over, and the texture is shared, not duplicated.
    copy->id_ = NextMaterialId();
    copy->name_ = name.empty() ? name_ : std::move(name);
    return copy;
}

}  // namespace engine
