#pragma once
// A reference model of a phone list session, kept in plain vectors: the entries the window
// shows, the lines the list file holds, the selected entry and the entry field's text. The
// randomized session test plays the same actions on the real window and on this model.

#include <string>
#include <vector>

class SessionModel {
public:
    // The program starts with the list loaded from the file.
    explicit SessionModel(std::vector<std::string> file);

    // Typing into the entry field: what the field keeps of the characters typed (it refuses
    // what the list file cannot keep), in the code page.
    void TypeReplacing(const std::string& kept) { FEntry = kept; }
    void TypeAppending(const std::string& kept) { FEntry += kept; }

    void Select(int index) { FSelected = index; }
    void SortAscending();
    void SortDescending();
    void Add();
    // False when nothing is selected: the command fails and changes nothing.
    bool Delete();
    void Load();

    const std::vector<std::string>& Entries() const { return FEntries; }
    const std::string& Entry() const { return FEntry; }
    int Selected() const { return FSelected; }
    // The lines the list file should hold.
    const std::vector<std::string>& FileLines() const { return FFile; }

private:
    std::vector<std::string> FEntries;
    std::vector<std::string> FFile;
    std::string FEntry;
    int FSelected = -1;
};
