// A capability taken out of this thread's effective set for as long as the object lives.
#include "tests/support/WithoutCapability.h"

#include <linux/capability.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace {

struct TCapabilities {
    __user_cap_header_struct Header{.version = _LINUX_CAPABILITY_VERSION_3, .pid = 0};
    __user_cap_data_struct Data[_LINUX_CAPABILITY_U32S_3]{};
};

bool Get(TCapabilities& capabilities)
{
    return ::syscall(SYS_capget, &capabilities.Header, capabilities.Data) == 0;
}

// Sets whether the capability is in this thread's effective set; false when it cannot.
bool SetEffective(int capability, bool effective)
{
    TCapabilities capabilities;
    if (!Get(capabilities))
        return false;
    __u32& bits = capabilities.Data[CAP_TO_INDEX(capability)].effective;
    bits = effective ? bits | CAP_TO_MASK(capability) : bits & ~CAP_TO_MASK(capability);
    return ::syscall(SYS_capset, &capabilities.Header, capabilities.Data) == 0;
}

} // namespace

WithoutCapability::WithoutCapability(int capability) : FCapability(capability)
{
    TCapabilities capabilities;
    if (!Get(capabilities))
        return;
    FWasEffective = (capabilities.Data[CAP_TO_INDEX(capability)].effective & CAP_TO_MASK(capability)) != 0;
    FDropped = !FWasEffective || SetEffective(capability, false);
}

WithoutCapability::~WithoutCapability()
{
    if (FWasEffective && FDropped)
        SetEffective(FCapability, true);
}
