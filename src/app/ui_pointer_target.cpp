#include "app/ui_pointer_target.h"

#include "engine/loop/engine.h"

namespace app {

// The canvas layer's routing is not wired in yet: pointers have nowhere to go.
void UiPointerTarget::Send(const PointerSample&) {}

std::optional<glm::vec2> UiPointerTarget::CentreOf(std::string_view) const {
    return std::nullopt;
}

}  // namespace app
