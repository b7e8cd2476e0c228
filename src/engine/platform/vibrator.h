#pragma once

#include "engine/trace/trace_writer.h"

namespace engine {

// Shakes the device for a number of milliseconds.
class Vibrator {
public:
    virtual ~Vibrator() = default;
    virtual void Vibrate(int milliseconds) = 0;
};

// Desktops and headless runs have nothing to shake: the request is only traced and counted.
class TracedVibrator : public Vibrator {
public:
    explicit TracedVibrator(TraceWriter& trace) : trace_(trace) {}

    void Vibrate(int milliseconds) override {
        trace_.Vibrate(milliseconds);
        ++count_;
    }
    int Count() const { return count_; }

private:
    TraceWriter& trace_;
    int count_ = 0;
};

}  // namespace engine
