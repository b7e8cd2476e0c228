#pragma once

#include <cstdint>
#include <memory>

namespace core {

// The platform's vibration motor, behind the one call the game makes.
class VibrationService {
public:
    virtual ~VibrationService() = default;
    virtual void Vibrate(std::int64_t milliseconds) = 0;
};

// The game's way to buzz the device (the runner does so on every wall passed), through the core
// services' vibration motor (core::Services().vibration).
class Vibration {
public:
    Vibration() = delete;

    // Durations of zero or less do nothing: no device treats them as a request.
    static void Vibrate(std::int64_t milliseconds);
};

}  // namespace core
