/*
 * Defines a fill setter with an empty body, so calls change nothing.
 */
#include "level/ui_bridge.h"

namespace level {

void SetImageFill(const engine::Handle<engine::UiImage>&, float) {}

}  // namespace level
