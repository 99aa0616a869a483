/*
 * Registers TQuorvel on top of TListBox with setters for its own two properties; setting OnCompare
 * also sorts the items.
 */
#include "component/QuorvelClass.h"

#include "component/TQuorvel.h"
#include "platform/forms/ClassRegistry.h"

void RegisterQuorvel()
{
    RegisterClass<TQuorvel>("TQuorvel", "TListBox",
                            {
                                {"OnCompare", Property<&TQuorvel::SetOnCompare>()},
                                {"About", Property<&TQuorvel::SetAbout>()},
                            });
}
