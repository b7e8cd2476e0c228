#pragma once

#include "engine/scene/component.h"
#include "engine/ui/ui_element.h"

namespace engine {

// Alpha and input switches for its object and everything below: alphas multiply down the tree,
// interactable off disables the buttons below, blocksRaycasts off lets touches pass through.
class CanvasGroup : public Component {
public:
    float alpha = 1.0f;
    bool interactable = true;
    bool blocksRaycasts = true;
    // Starts afresh: the groups above no longer apply below this one.
    bool ignoreParentGroups = false;

    float Alpha() const { return alpha; }
    void SetAlpha(float value);

    CanvasGroupModel Model() const { return {alpha, interactable, blocksRaycasts, ignoreParentGroups}; }
};

}  // namespace engine
