#include "QuorvelClass.h"

#include "ClassRegistry.h"
#include "TQuorvel.h"

void RegisterQuorvel()
{
    RegisterClass<TQuorvel>("TQuorvel", "TListBox",
                            {
                                {"About", Property<&TQuorvel::SetAbout>()},
                            });
}
