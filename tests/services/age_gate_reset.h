#pragma once

#include "services/agegate/popup_zel_google_families_policy.h"

// Puts the age gate's process-wide outcome back to "nothing known" around each test.
class AgeGateReset {
public:
    AgeGateReset() { Reset(); }
    ~AgeGateReset() { Reset(); }
    AgeGateReset(const AgeGateReset&) = delete;
    AgeGateReset& operator=(const AgeGateReset&) = delete;

    static void Set(int age, bool showPopup, bool shutDown) {
        services::PopupZelGoogleFamiliesPolicy::age = age;
        services::PopupZelGoogleFamiliesPolicy::ShowPopup = showPopup;
        services::PopupZelGoogleFamiliesPolicy::ShutDown = shutDown;
    }

private:
    static void Reset() { Set(0, false, false); }
};
