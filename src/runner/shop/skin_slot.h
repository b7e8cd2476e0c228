#pragma once

#include <memory>
#include <string>
#include <vector>

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "core/events/event_payload.h"
#include "core/events/event_type.h"
#include "engine/render/material.h"
#include "engine/scene/component.h"
#include "engine/scene/handle.h"

namespace engine {
class SceneObject;
class Transform;
}  // namespace engine

namespace runner {
class Character;
}

namespace runner::shop {

// One cell of the skin shop: a live copy of its skin's character bobbing in a rounded cell,
// tinted by whether the skin is chosen, owned or still to be won, with a question mark over the
// unowned ones. A tap on an owned skin chooses it.
class SkinSlot : public engine::Component {
public:
    // The display copy's scale while shown (the character is 1 unit tall, the cell ~300 units).
    static constexpr glm::vec3 crtScale{140.0f, 140.0f, 45.0f};
    static constexpr int DISPLAY_LAYER = 20;

    // Template names of the characters, one per skin.
    std::vector<std::string> characterList;
    engine::Handle<engine::SceneObject> mask;
    std::shared_ptr<engine::Material> unlitMaterialA;
    std::shared_ptr<engine::Material> unlitMaterialB;
    engine::Handle<engine::SceneObject> slotImage;
    engine::Handle<engine::SceneObject> iconQuestion;
    // Spinning rays behind the cell, shown once the roulette has stopped on it.
    engine::Handle<engine::SceneObject> rays;
    glm::vec4 selectedOutlineColor{1.0f, 0.80f, 0.25f, 1.0f};
    glm::vec4 activedImageColor{1.0f, 1.0f, 1.0f, 1.0f};
    glm::vec4 deactivedImageColor{0.62f, 0.66f, 0.78f, 1.0f};
    glm::vec4 circuitImageColor{1.0f, 0.55f, 0.2f, 1.0f};
    // Set while the roulette has touched this cell: refreshes leave it alone until it pops.
    bool circulate = false;

    void Init(int skinIndex);
    void UpdateSlot();
    int GetIndex() const { return index_; }
    runner::Character* GetCharacter() const;
    // The roulette's light: on the current cell, off (greyed) on the one it left.
    void OnCirculate(bool current);
    // The roulette stopped here: the copy pops in and the cell bursts.
    void Pop();
    void CreateEffectExplosion();
    // The cell's current tint.
    glm::vec4 Tint() const { return tint_; }

    void OnCreated() override;
    void OnDestroyed() override;
    void OnPointerDown(engine::PointerEventData& event) override;
    void OnPointerUp(engine::PointerEventData& event) override;
    void OnPointerExit(engine::PointerEventData& event) override;
    void OnPointerClick(engine::PointerEventData& event) override;
    void OnChangeSkin(core::EVENT_TYPE eventType, engine::Component* sender, const core::NoPayload& param);

private:
    void SetTint(glm::vec4 tint);
    void SetCharacterScale(glm::vec3 scale);
    void GiveShopMaterials(engine::SceneObject& copy, bool typeA);

    int index_ = 0;
    engine::Handle<runner::Character> character_;
    glm::vec4 tint_{1.0f};
};

// The material a part of a display copy draws with: the shop's material `look` in the part's
// own colours. Shared between every part of the same paint.
std::shared_ptr<engine::Material> ShopMaterialFor(const engine::Material& paint,
                                                  const engine::Material& look);

// Puts a pooled UI effect under `parent` (when given) at a world position, so that it stays there
// once the UI is laid out.
void PlaceUiEffect(engine::SceneObject& effect, engine::Transform* parent, const glm::vec3& worldPosition);

}  // namespace runner::shop
