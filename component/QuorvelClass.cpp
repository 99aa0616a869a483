#include "component/QuorvelClass.h"

#include "platform/forms/ClassRegistry.h"
#include "component/TQuorvel.h"

void RegisterQuorvel()
{
    RegisterClass<TQuorvel>("TQuorvel", "TListBox",
                            {
                                {"About", Property<&TQuorvel::SetAbout>()},
                            });
}
