/*
 * Builds tweens that move one property of a UI component towards a target value. Each function
 * hands the TweenSystem of the component's own engine a getter, a setter, the target and the
 * duration, and returns the resulting Tween so that the caller can chain onto it. The lambdas
 * capture nothing and take the component as their argument, so no state is kept here between
 * calls.
 */
#include "engine/canvas/ui_tweens.h"

#include <cassert>

#include "engine/canvas/canvas_group.h"
#include "engine/canvas/rect_transform.h"
#include "engine/canvas/ui_image.h"
#include "engine/canvas/ui_label.h"
#include "engine/engine.h"

namespace engine {

Tween TweenAlpha(UiImage& image, float to, float duration) {
    return image.GetEngine().Tweens().To<UiImage, float>(
        image, [](UiImage& i) { return i.Alpha(); }, [](UiImage& i, float a) { i.SetAlpha(a); }, to,
        duration);
}

Tween TweenAlpha(UiLabel& label, float to, float duration) {
    return label.GetEngine().Tweens().To<UiLabel, float>(
        label, [](UiLabel& l) { return l.Alpha(); }, [](UiLabel& l, float a) { l.SetAlpha(a); }, to,
        duration);
}

Tween TweenAlpha(CanvasGroup& group, float to, float duration) {
    return group.GetEngine().Tweens().To<CanvasGroup, float>(
        group, [](CanvasGroup& g) { return g.Alpha(); }, [](CanvasGroup& g, float a) { g.SetAlpha(a); }, to,
        duration);
}

// Runs as a single vec4 tween, so all four components share one duration and one easing.
Tween TweenColor(UiImage& image, glm::vec4 to, float duration) {
    return image.GetEngine().Tweens().To<UiImage, glm::vec4>(
        image, [](UiImage& i) { return i.Color(); }, [](UiImage& i, glm::vec4 c) { i.SetColor(c); }, to,
        duration);
}

Tween TweenColor(UiLabel& label, glm::vec4 to, float duration) {
    return label.GetEngine().Tweens().To<UiLabel, glm::vec4>(
        label, [](UiLabel& l) { return l.Color(); }, [](UiLabel& l, glm::vec4 c) { l.SetColor(c); }, to,
        duration);
}

Tween TweenFillAmount(UiImage& image, float to, float duration) {
    return image.GetEngine().Tweens().To<UiImage, float>(
        image, [](UiImage& i) { return i.FillAmount(); }, [](UiImage& i, float f) { i.SetFillAmount(f); }, to,
        duration);
}

Tween TweenAnchoredPosition(RectTransform& rect, glm::vec2 to, float duration) {
    return rect.GetEngine().Tweens().To<RectTransform, glm::vec2>(
        rect, [](RectTransform& r) { return r.AnchoredPosition(); },
        [](RectTransform& r, glm::vec2 p) { r.SetAnchoredPosition(p); }, to, duration);
}

// Reads and writes a single component. With the rect at (10, 40), axis 1 and to 100, the getter
// gives 40 and the setter touches y alone, so x can move under another tween meanwhile;
// TweenAnchoredPosition would write both.
Tween TweenAnchoredPositionAxis(RectTransform& rect, int axis, float to, float duration) {
    // Callers must pass 0 or 1: the code below knows two cases, 0 for x and anything else for y.
    assert((axis == 0 || axis == 1) && "an anchored position has axes 0 (x) and 1 (y)");
    TweenSystem& tweens = rect.GetEngine().Tweens();
    if (axis == 0) {
        return tweens.To<RectTransform, float>(
            rect, [](RectTransform& r) { return r.AnchoredPosition().x; },
            [](RectTransform& r, float x) { r.SetAnchoredPositionAxis(0, x); }, to, duration);
    }
    return tweens.To<RectTransform, float>(
        rect, [](RectTransform& r) { return r.AnchoredPosition().y; },
        [](RectTransform& r, float y) { r.SetAnchoredPositionAxis(1, y); }, to, duration);
}

Tween TweenSizeDelta(RectTransform& rect, glm::vec2 to, float duration) {
    return rect.GetEngine().Tweens().To<RectTransform, glm::vec2>(
        rect, [](RectTransform& r) { return r.SizeDelta(); },
        [](RectTransform& r, glm::vec2 s) { r.SetSizeDelta(s); }, to, duration);
}

}  // namespace engine
