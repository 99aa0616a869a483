#pragma once
// A capability taken out of this thread's effective set for as long as the object lives, so that
// a test run as root meets one of the kernel's rules as another user would (without CAP_FOWNER,
// root may not move another user's file in a sticky folder that is not root's).

class WithoutCapability {
public:
    // capability as <linux/capability.h> numbers it: CAP_FOWNER.
    explicit WithoutCapability(int capability);
    // Puts the capability back into the effective set, where it was there before.
    ~WithoutCapability();
    WithoutCapability(const WithoutCapability&) = delete;
    WithoutCapability& operator=(const WithoutCapability&) = delete;

    // Whether the capability is out of the effective set now.
    bool Dropped() const { return FDropped; }

private:
    int FCapability;
    bool FWasEffective = false;
    bool FDropped = false;
};
