#pragma once

// The age gate's outcome for this run, read by the ad backend when it initialises and whenever it
// builds an ad request. The gate's pop-up fills it in once the policy service has answered; until
// then nobody is known to be a child and the ordinary ad units are used. The flags are set at most
// once per run and never cleared.
class PopupZelGoogleFamiliesPolicy {
public:
    // The player's age; 0 when no age is known.
    static int Age() { return age; }

    // Written by the gate alone (as the player types, and from the stored age at start).
    inline static int age = 0;
    // The policy service asked for the age question.
    inline static bool ShowPopup = false;
    // The policy service asked that every player be treated as a child.
    inline static bool ShutDown = false;
};
