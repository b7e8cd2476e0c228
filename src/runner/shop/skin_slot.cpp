/*
 * Fills a shop cell with a display copy of a character and keeps its look in step with the game's
 * state. Init instantiates the copy, swaps its materials for the shop's and calls UpdateSlot,
 * which reads ownership and selection from GameManager. A click on an owned cell stores the
 * selection and raises CHANGE_SKIN, upon which the subscribed slots repaint themselves. During the
 * roulette the circulate flag holds those refreshes off, from a cell's first light until Pop
 * clears it.
 */
#include "runner/shop/skin_slot.h"

#include <map>
#include <utility>

#include "core/events/event_manager.h"
#include "core/game/game_manager.h"
#include "core/sound/game_sound.h"
#include "engine/canvas/rect_transform.h"
#include "engine/engine.h"
#include "engine/scene/object_pool.h"
#include "engine/scene/scene_object.h"
#include "engine/world/mesh_renderer.h"
#include "runner/character.h"
#include "runner/ui_tweens/ui_graphics.h"

namespace runner::shop {

namespace {

void SetLayerRecursively(engine::SceneObject& object, int layer) {
    object.SetLayer(layer);
    for (int i = 0; i < object.ChildCount(); ++i) SetLayerRecursively(object.Child(i), layer);
}

}  // namespace

std::shared_ptr<engine::Material> ShopMaterialFor(const engine::Material& paint,
                                                  const engine::Material& look) {
    // Keyed by both ids; materials live for the whole run, so the cache stays small (one entry
    // per paint of the kit and look).
    static std::map<std::pair<uint64_t, uint64_t>, std::shared_ptr<engine::Material>> cache;
    // Indexing the map inserts an empty pointer for a new pair; holding it by reference lets the
    // block below fill the cache entry in place.
    auto& entry = cache[{paint.Id(), look.Id()}];
    if (!entry) {
        // The clone brings the look's own settings such as fog, wrap and rim. From the paint come
        // the colours, and the blending, sidedness and queue that decide how the part is drawn.
        // The two optional colours are copied only if the paint has them, so otherwise the look's
        // stay.
        entry = look.Clone(look.Name() + " " + paint.Name());
        entry->SetColor("_Color", paint.GetColor("_Color"));
        if (paint.HasColor("_SideColor")) entry->SetColor("_SideColor", paint.GetColor("_SideColor"));
        if (paint.HasColor("_EmissionColor"))
            entry->SetColor("_EmissionColor", paint.GetColor("_EmissionColor"));
        entry->blend = paint.blend;
        entry->doubleSided = paint.doubleSided;
        entry->renderQueue = paint.renderQueue;
    }
    return entry;
}

void SkinSlot::OnCreated() {
    core::EventManager::Subscribe<core::EVENT_TYPE::CHANGE_SKIN>(*this, &SkinSlot::OnChangeSkin);
}

void SkinSlot::OnDestroyed() {
    core::EventManager::Unsubscribe<core::EVENT_TYPE::CHANGE_SKIN>(*this, &SkinSlot::OnChangeSkin);
}

runner::Character* SkinSlot::GetCharacter() const {
    return character_.Get();
}

// Takes the skin number and builds the copy. With a number outside characterList, or a template
// that yields no object, the cell simply stays without a character; it is still tinted at the end,
// and the methods that use character_ check for its absence.
void SkinSlot::Init(int skinIndex) {
    index_ = skinIndex;
    engine::SceneObject* parent = mask.Get();
    if (parent == nullptr) parent = &Object();
    if (skinIndex >= 0 && skinIndex < static_cast<int>(characterList.size())) {
        engine::SceneObject* copy =
            GetEngine().Instantiate(characterList[static_cast<size_t>(skinIndex)], &parent->GetTransform());
        if (copy != nullptr) {
            engine::Transform& transform = copy->GetTransform();
            transform.SetLocalPosition({0.0f, -80.0f, -110.0f});
            transform.SetLocalScale(crtScale);
            transform.SetLocalEulerAngles({0.0f, 190.0f, 0.0f});
            if (auto* character = copy->GetComponent<runner::Character>()) {
                character->isUI = true;
                character->SetState(runner::Character::STATE::MOVE);
                character_ = engine::Handle<runner::Character>(*character);
                GiveShopMaterials(*copy, character->isTypeA);
            }
            // Covers the whole copy, since a layer set on the root object alone would not reach
            // its children.
            SetLayerRecursively(*copy, DISPLAY_LAYER);
        }
    }
    UpdateSlot();
}

void SkinSlot::GiveShopMaterials(engine::SceneObject& copy, bool typeA) {
    const std::shared_ptr<engine::Material>& look = typeA ? unlitMaterialA : unlitMaterialB;
    // Without a look the copy keeps the materials it came with.
    if (!look) return;
    std::vector<engine::MeshRenderer*> renderers;
    copy.GetComponentsInChildren<engine::MeshRenderer>(renderers, true);
    for (engine::MeshRenderer* renderer : renderers) {
        // Points the renderer at another material instead of editing the current one, which may be
        // shared with characters outside the shop.
        if (renderer->material) renderer->material = ShopMaterialFor(*renderer->material, *look);
    }
}

// Shows the cell as owned or as still to be won. An owned skin is shown even while circulate is
// set, which is why OnChangeSkin tests the flag before calling; an unowned one is left alone
// during the roulette so that its light is not painted over.
void SkinSlot::UpdateSlot() {
    core::GameManager* game = core::GameManager::Instance();
    const bool owned = game->CheckSkinOwn(index_);
    if (owned) {
        if (engine::SceneObject* question = iconQuestion.Get()) question->SetActive(false);
        SetCharacterScale(crtScale);
        SetTint(game->GetSelected() == index_ ? selectedOutlineColor : activedImageColor);
    } else if (!circulate) {
        if (engine::SceneObject* question = iconQuestion.Get()) question->SetActive(true);
        // Hides the copy by shrinking it to nothing, so character_ stays valid and the owned
        // branch can bring it back by restoring crtScale.
        SetCharacterScale(glm::vec3(0.0f));
        SetTint(deactivedImageColor);
    }
}

void SkinSlot::OnCirculate(bool current) {
    circulate = true;
    SetTint(current ? circuitImageColor : deactivedImageColor);
}

// Expects the skin to be owned already: SkinUI::Circulate adds it before the lights start, so
// UpdateSlot takes the owned branch, removes the question mark and shows the character at full
// scale.
void SkinSlot::Pop() {
    circulate = false;
    if (runner::Character* character = character_.Get()) {
        character->SetState(runner::Character::STATE::SHOW);
    }
    UpdateSlot();
    if (engine::SceneObject* spinning = rays.Get()) spinning->SetActive(true);
    CreateEffectExplosion();
}

void PlaceUiEffect(engine::SceneObject& effect, engine::Transform* parent, const glm::vec3& worldPosition) {
    engine::Transform& transform = effect.GetTransform();
    // The parent is set before the position, because the local position read further down is
    // relative to it.
    if (parent != nullptr) transform.SetParent(parent, false);
    transform.SetWorldPosition(worldPosition);
    // A burst new from the pool has never been laid out, so the layout would take it back to its
    // anchored position (the middle of its parent): the place is given in layout terms as well.
    if (auto* rect = effect.GetComponent<engine::RectTransform>()) {
        rect->SetAnchoredPosition(engine::AnchoredPositionForLocal(rect->layout, rect->ParentRect(),
                                                                   glm::vec2(transform.LocalPosition())));
    }
}

void SkinSlot::CreateEffectExplosion() {
    engine::Transform* parent = GetTransform().Parent();
    // The bursts hang under the cell's parent, not the cell, so the press scaling does not affect
    // them. The z offset of -10 sets them apart from the cell's own depth.
    const glm::vec3 at = GetTransform().WorldPosition() + glm::vec3(0.0f, 0.0f, -10.0f);
    for (const char* name : {"PopWaveExplosion", "PopLineExplosion"}) {
        engine::SceneObject* effect = GetEngine().Pool().Spawn(name);
        if (effect == nullptr) continue;
        PlaceUiEffect(*effect, parent, at);
        SetLayerRecursively(*effect, DISPLAY_LAYER);
    }
}

void SkinSlot::OnPointerDown(engine::PointerEventData& /*event*/) {
    GetTransform().SetLocalScale(glm::vec3(0.9f));
}

void SkinSlot::OnPointerUp(engine::PointerEventData& /*event*/) {
    GetTransform().SetLocalScale(glm::vec3(1.0f));
}

void SkinSlot::OnPointerExit(engine::PointerEventData& /*event*/) {
    GetTransform().SetLocalScale(glm::vec3(1.0f));
}

void SkinSlot::OnPointerClick(engine::PointerEventData& /*event*/) {
    core::GameManager* game = core::GameManager::Instance();
    // A skin not yet won cannot be chosen, so the click ends here without sound or event.
    if (!game->CheckSkinOwn(index_)) return;
    core::GameSound::Play(core::SOUND_TYPE::UI_SKIN_SELECT);
    GetTransform().SetLocalScale(glm::vec3(1.0f));
    if (runner::Character* character = character_.Get()) character->StartSequenceByName("Turn");
    // The selection is stored before the event goes out, since the slots answering it compare
    // their index with GetSelected.
    game->SetSelected(index_);
    core::EventManager::Raise<core::EVENT_TYPE::CHANGE_SKIN>(this);
}

void SkinSlot::OnChangeSkin(core::EVENT_TYPE /*eventType*/, engine::Component* /*sender*/,
                            const core::NoPayload& /*param*/) {
    if (!circulate) UpdateSlot();
}

void SkinSlot::SetTint(glm::vec4 tint) {
    tint_ = tint;
    if (engine::SceneObject* image = slotImage.Get()) ui::SetImageColor(*image, tint);
}

void SkinSlot::SetCharacterScale(glm::vec3 scale) {
    if (runner::Character* character = character_.Get()) character->GetTransform().SetLocalScale(scale);
}

}  // namespace runner::shop
