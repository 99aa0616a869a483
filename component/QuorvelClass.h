#pragma once
// Makes TQuorvel known to stored form descriptions: the class "TQuorvel", with the list box's
// properties and its own OnCompare (bound by name to a handler of the form with the comparison
// event's parameters, as OnClick is bound to a click handler) and About (stored as an 80-bit
// extended real). The program calls it once
// before it creates a form whose description holds a TQuorvel; calling it again does no harm.

void RegisterQuorvel();
