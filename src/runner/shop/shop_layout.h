#pragma once

namespace engine {
class SceneObject;
class TemplateRegistry;
}  // namespace engine

namespace runner::shop {

// Name of the shop's popup template, as the popup list pairs it with the type "Skin".
inline constexpr const char* SKIN_POPUP_TEMPLATE = "PopupSkin";

// Builds the shop popup under `root`: the sliding panel with its title and close button, the page
// strip of eighteen cells, the page dots, the buy button with its price and the video button.
// The character templates "Character0".."Character17" must be registered before it is made.
void BuildSkinShop(engine::SceneObject& root);

// Registers the shop's popup template (the popup manager opens it for the type "Skin").
void RegisterSkinShopTemplate(engine::TemplateRegistry& templates);

}  // namespace runner::shop
