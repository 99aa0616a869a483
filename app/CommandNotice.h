#pragma once
// What a screen reader says once a command has done its work, in the program's own words: an
// add and a delete name the entry, a sort the way it sorted, a load how many entries it read.
// A command that ends in an error says nothing: the error box speaks for it. Nothing shows on
// the screen, where the list shows what the command did (AccessibleNotice.h).

#include <string>

class TWinControl;

enum class TSortWay { Ascending, Descending };

// «Added Alice 5.»; «Added an empty entry.» for an empty one.
void SayAdded(TWinControl& list, const std::string& entry);
// «Deleted Alice 5.»; «Deleted an empty entry.» for an empty one.
void SayDeleted(TWinControl& list, const std::string& entry);
// «Sorted ascending.» or «Sorted descending.»
void SaySorted(TWinControl& list, TSortWay way);
// «Loaded 3 entries.», «Loaded 1 entry.», «Loaded no entries.»
void SayLoaded(TWinControl& list, int count);
