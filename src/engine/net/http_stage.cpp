/*
 * Drives the HTTP client's transfers and completions from the frame's input step.
 */
#include "engine/net/http_stage.h"

#include "engine/net/http_client.h"

namespace engine {

void HttpStage::OnInput(Engine& /*engine*/) {
    client_.Poll();
}

}  // namespace engine
