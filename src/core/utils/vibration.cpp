/*
 * Passes vibration requests to a service held through a weak_ptr; locking it keeps the service
 * alive during the call and yields nothing once it has gone.
 */
#include "core/utils/vibration.h"

#include <utility>

namespace {

std::weak_ptr<VibrationService>& Service() {
    static std::weak_ptr<VibrationService> service;
    return service;
}

}  // namespace

void Vibration::SetService(std::weak_ptr<VibrationService> service) {
    Service() = std::move(service);
}

void Vibration::Vibrate(std::int64_t milliseconds) {
    if (milliseconds <= 0) return;
    if (const auto service = Service().lock()) service->Vibrate(milliseconds);
}
