#pragma once

#include "services/agegate/age_gate.h"

// Puts the age gate's process-wide outcome back to "nothing known" around each test.
class AgeGateReset {
public:
    AgeGateReset() { Reset(); }
    ~AgeGateReset() { Reset(); }
    AgeGateReset(const AgeGateReset&) = delete;
    AgeGateReset& operator=(const AgeGateReset&) = delete;

    static void Set(int age, bool showPopup, bool shutDown) {
        AgeGate::Age = age;
        AgeGate::ShowPopup = showPopup;
        AgeGate::ShutDown = shutDown;
    }

private:
    static void Reset() { Set(0, false, false); }
};
