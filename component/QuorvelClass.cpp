#include "component/QuorvelClass.h"

#include "component/TQuorvel.h"
#include "platform/forms/ClassRegistry.h"

void RegisterQuorvel()
{
    RegisterClass<TQuorvel>("TQuorvel", "TListBox",
                            {
                                {"About", Property<&TQuorvel::SetAbout>()},
                            });
}
