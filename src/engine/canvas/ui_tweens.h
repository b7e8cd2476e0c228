#pragma once

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "engine/anim/tween_system.h"

namespace engine {

class CanvasGroup;
class RectTransform;
class UiImage;
class UiLabel;

// Tweens of UI properties on the engine's TweenSystem. Each dies with its component, captures its
// start value at its first update (after any delay), and chains like any tween (SetEase, SetDelay,
// OnComplete, SetIgnoreTimeScale).
Tween TweenAlpha(UiImage& image, float to, float duration);
Tween TweenAlpha(UiLabel& label, float to, float duration);
Tween TweenAlpha(CanvasGroup& group, float to, float duration);
Tween TweenColor(UiImage& image, glm::vec4 to, float duration);
Tween TweenColor(UiLabel& label, glm::vec4 to, float duration);
Tween TweenFillAmount(UiImage& image, float to, float duration);
Tween TweenAnchoredPosition(RectTransform& rect, glm::vec2 to, float duration);
// One axis (0 x, 1 y) of the anchored position; the other stays free for other writers.
Tween TweenAnchoredPositionAxis(RectTransform& rect, int axis, float to, float duration);
Tween TweenSizeDelta(RectTransform& rect, glm::vec2 to, float duration);

}  // namespace engine
