#pragma once
// A reference model of a phone list session, kept in plain vectors: the entries the window
// shows, the lines the list file holds and its encoding, the selected entry and the entry
// field's text. The
// randomized session test plays the same actions on the real window and on this model.

#include <string>
#include <vector>

class SessionModel {
public:
    // The program starts with the list loaded from the file.
    explicit SessionModel(std::vector<std::string> file);

    // Typing into the entry field: what the field keeps of the characters typed (it refuses
    // line ends), in UTF-8.
    void TypeReplacing(const std::string& kept) { FEntry = kept; }
    void TypeAppending(const std::string& kept) { FEntry += kept; }

    void Select(int index) { FSelected = index; }
    void SortAscending();
    void SortDescending();
    // True when the save turned the file from the code page into UTF-8, which keeps the file
    // as it was and says so in a box.
    bool Add();
    // False when nothing is selected: the command fails and changes nothing.
    bool Delete();
    void Load();

    const std::vector<std::string>& Entries() const { return FEntries; }
    const std::string& Entry() const { return FEntry; }
    int Selected() const { return FSelected; }
    // The lines the list file should hold, in its encoding.
    std::vector<std::string> FileLines() const;

private:
    std::vector<std::string> FEntries;
    std::vector<std::string> FFile;
    // The file is in UTF-8 from the first save of an entry that the code page cannot spell.
    bool FUtf8 = false;
    std::string FEntry;
    int FSelected = -1;
};
