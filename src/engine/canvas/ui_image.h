#pragma once

#include <memory>
#include <string>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "engine/render/canvas2d.h"
#include "engine/render/texture.h"
#include "engine/scene/component.h"

namespace engine {

// A soft drop shadow under an image (panels and buttons that float over the game).
struct UiShadow {
    bool enabled = false;
    glm::vec2 offset{0.0f, -10.0f};  // canvas units, y up
    float softness = 28.0f;
    float spread = 0.0f;  // grows the shadow's shape beyond the image
    glm::vec4 color{0.0f, 0.0f, 0.0f, 0.28f};
};

// A coloured rectangle, rounded panel, icon or picture in a UI rectangle, with an optional fill.
// What it shows, by priority: `texture` when set, else the sprite named `sprite` (see UiSprites:
// "jewel", "video", "close", "star", "question", "rays", "dot", ...), else a plain rectangle with
// `cornerRadius` rounding. The colour multiplies the sprite; the groups above multiply its alpha.
class UiImage : public Component {
public:
    glm::vec4 color{1.0f};
    std::string sprite;
    std::shared_ptr<const Texture> texture;
    float cornerRadius = 0.0f;
    // A ring of `border` canvas units inside the edge, in `borderColor` (rounded rectangles).
    float border = 0.0f;
    glm::vec4 borderColor{0.0f};
    // An outline around an icon, in canvas units.
    float iconOutline = 0.0f;
    glm::vec4 iconOutlineColor{0.0f, 0.0f, 0.0f, 0.35f};
    FillMethod fillMethod = FillMethod::None;
    // Horizontal fills from the right, vertical from the top, radial counter-clockwise.
    bool fillReverse = false;
    // Fits the sprite inside the rectangle without distorting it.
    bool preserveAspect = false;
    bool raycastTarget = true;
    UiShadow shadow;
    // Shows the blurred frame behind popups tinted by `color` while the blur is on (a popup's
    // dimmed backdrop); a plain colour otherwise.
    bool showsBackdrop = false;

    float FillAmount() const { return fillAmount_; }
    // Clamped to [0, 1]; not-a-number shows nothing.
    void SetFillAmount(float amount);
    glm::vec4 Color() const { return color; }
    void SetColor(glm::vec4 value) { color = value; }
    float Alpha() const { return color.a; }
    void SetAlpha(float alpha) { color.a = alpha; }

    // Sizes the rectangle to the sprite's own size at its lower anchor.
    void SetNativeSize();

private:
    float fillAmount_ = 1.0f;
};

}  // namespace engine
