#pragma once
// Makes TQuorvel known to stored form descriptions: the class "TQuorvel", with the list box's
// properties and its own About (stored as an 80-bit extended real). The program calls it once
// before it creates a form whose description holds a TQuorvel; calling it again does no harm.

void RegisterQuorvel();
