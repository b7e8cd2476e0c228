#pragma once

#include <string>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "engine/scene/component.h"

namespace engine {
class SceneObject;
class UiLabel;
}  // namespace engine

namespace core {

class PopupCommon;

// The colours of the game's popups: a white rounded card with ink text and candy-coloured pills.
namespace popup_colors {
inline constexpr glm::vec4 INK{0.227f, 0.208f, 0.337f, 1.0f};       // #3A3556
inline constexpr glm::vec4 INK_SOFT{0.227f, 0.208f, 0.337f, 0.8f};  // message text, readable on white
inline constexpr glm::vec4 CARD{1.0f, 1.0f, 1.0f, 1.0f};
inline constexpr glm::vec4 GREEN{0.275f, 0.851f, 0.510f, 1.0f};      // #46D982
inline constexpr glm::vec4 GREEN_LIP{0.184f, 0.702f, 0.420f, 1.0f};  // #2FB36B
inline constexpr glm::vec4 PINK{1.0f, 0.420f, 0.545f, 1.0f};         // #FF6B8B
inline constexpr glm::vec4 PINK_LIP{0.851f, 0.302f, 0.431f, 1.0f};   // #D94D6E
inline constexpr glm::vec4 BLUE{0.341f, 0.620f, 1.0f, 1.0f};         // #579EFF
inline constexpr glm::vec4 BLUE_LIP{0.231f, 0.494f, 0.886f, 1.0f};   // #3B7EE2
// Captions on the bright button faces (green, amber, blue, pink): 5.4:1 at the least.
inline constexpr glm::vec4 BUTTON_INK{0.165f, 0.145f, 0.251f, 1.0f};  // #2A2540
// Link text on the white card: 5:1.
inline constexpr glm::vec4 LINK{0.184f, 0.420f, 0.816f, 1.0f};       // #2F6BD0
inline constexpr glm::vec4 AMBER{1.0f, 0.702f, 0.239f, 1.0f};        // #FFB33D
inline constexpr glm::vec4 AMBER_LIP{0.902f, 0.561f, 0.110f, 1.0f};  // #E68F1C
inline constexpr glm::vec4 GREY{0.929f, 0.922f, 0.957f, 1.0f};       // #EDEBF4
inline constexpr glm::vec4 GREY_LIP{0.816f, 0.800f, 0.871f, 1.0f};   // #D0CCDE
inline constexpr glm::vec4 GOLD{1.0f, 0.784f, 0.239f, 1.0f};         // #FFC83D
}  // namespace popup_colors

// Which handler of the popup a pill button ends in.
enum class PopupButtonRole { OK, Negative };

struct PopupButtonLook {
    std::string text;
    PopupButtonRole role = PopupButtonRole::OK;
    glm::vec4 color = popup_colors::GREEN;
    glm::vec4 lip = popup_colors::GREEN_LIP;
    glm::vec4 textColor = popup_colors::CARD;
    // The button object's name, for taps by name; "Button" followed by the text when empty.
    std::string objectName;
};

// One generic box: the card with a round badge on its top edge, the title, the message, a row of
// pill buttons and a close cross in the corner.
struct PopupBoxLook {
    std::string title;
    std::string message;
    std::string badgeIcon;  // a UI sprite name ("question", "check", "star")
    glm::vec4 badgeColor = popup_colors::BLUE;
    std::vector<PopupButtonLook> buttons;
    glm::vec2 cardSize{880.0f, 700.0f};
    // Five gold stars under the message (the rating request).
    bool stars = false;
};

// Builds the box on a popup template's root, wiring its buttons to the popup's handlers and its
// labels to the popup's texts.
void BuildPopupBox(engine::SceneObject& root, PopupCommon& popup, const PopupBoxLook& spec);

// Gives a popup's card a short pop when it is shown: the whole popup fades in while the card grows
// from a little smaller with a slight overshoot.
class PopupAppear : public engine::Component {
public:
    static constexpr float DURATION = 0.28f;
    void OnActivated() override;
};

}  // namespace core
