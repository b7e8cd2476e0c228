#pragma once

#include <cstdint>
#include <memory>

// The platform's vibration motor, behind the one call the game makes.
class VibrationService {
public:
    virtual ~VibrationService() = default;
    virtual void Vibrate(std::int64_t milliseconds) = 0;
};

// The game's way to buzz the device (the runner does so on every wall passed). It only observes the
// service: the platform layer owns it, and once it is gone vibrating does nothing.
class Vibration {
public:
    Vibration() = delete;

    static void SetService(std::weak_ptr<VibrationService> service);

    // Durations of zero or less do nothing: no device treats them as a request.
    static void Vibrate(std::int64_t milliseconds);
};
