#pragma once

#include <vector>

#include "engine/anim/tween_system.h"
#include "engine/loop/sequence.h"
#include "engine/render/sprite.h"
#include "engine/scene/component.h"
#include "engine/scene/handle.h"

namespace engine {
class UiImage;
}

namespace level {

// The praise word over the HUD after a wall: it shakes in, floats up and fades away.
class PopText : public engine::Component {
public:
    // At least four word pictures; one is picked when the object is first made.
    std::vector<engine::Sprite> sprites;

    engine::UiImage* img() const { return img_.Get(); }
    int WordIndex() const { return word_; }

protected:
    void OnCreated() override;
    void OnActivated() override;
    void OnDeactivated() override;

private:
    engine::Sequence Hide();

    engine::Handle<engine::UiImage> img_;
    engine::SequenceHandle hide_;
    engine::TweenHandle shake_;
    int word_ = -1;
};

}  // namespace level
