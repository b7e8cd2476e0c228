/*
 * Forwards positive durations to the registered vibration service and does nothing when none is
 * alive.
 */
#include "core/utils/vibration.h"

#include <utility>

#include "core/platform/core_services.h"

namespace core {

void Vibration::Vibrate(std::int64_t milliseconds) {
    if (milliseconds <= 0) return;
    if (const auto service = core::Services().vibration.lock()) service->Vibrate(milliseconds);
}

}  // namespace core
