#pragma once

#include <string>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

namespace engine {
class SceneObject;
class UiImage;
class UiLabel;
}  // namespace engine

namespace level {

// Small builders for the level's UI layouts: a fixed rectangle at an anchor with one graphic.
engine::UiImage& AddImage(engine::SceneObject& parent, const std::string& name, glm::vec2 anchor,
                          glm::vec2 position, glm::vec2 size, glm::vec4 color, const std::string& sprite = {},
                          float cornerRadius = 0.0f);
engine::UiLabel& AddLabel(engine::SceneObject& parent, const std::string& name, glm::vec2 anchor,
                          glm::vec2 position, glm::vec2 size, const std::string& text, float fontSize,
                          glm::vec4 color, bool bold = true);
// Soft drop shadow under a label's glyphs.
void SoftShadow(engine::UiLabel& label, float drop = 5.0f, float alpha = 0.28f);

}  // namespace level
