#pragma once
// A reference model of a phone list session, kept in plain vectors: the entries the window
// shows, the lines the list file holds and its encoding, the selected entry and the entry
// field's text. The randomized session test plays the same actions on the real window and on
// this model; it clicks each command of SessionCommands.

#include <string>
#include <vector>

// What a click on a command's button did, as the window shows it.
struct SessionOutcome {
    bool Saved = false; // the list file was written
    bool Box = false;   // a message box says something
};

class SessionModel {
public:
    // The program starts with the list loaded from the file.
    explicit SessionModel(std::vector<std::string> file);

    // Typing into the entry field: what the field keeps of the characters typed (it refuses
    // line ends), in UTF-8.
    void TypeReplacing(const std::string& kept) { FEntry = kept; }
    void TypeAppending(const std::string& kept) { FEntry += kept; }

    void Select(int index) { FSelected = index; }

    // The commands.
    SessionOutcome SortAscending();
    SessionOutcome SortDescending();
    // A box when the save turned the file from the code page into UTF-8, which keeps the file
    // as it was and says so.
    SessionOutcome Add();
    // With nothing selected the command fails in a box and changes nothing.
    SessionOutcome Delete();
    SessionOutcome Load();

    const std::vector<std::string>& Entries() const { return FEntries; }
    const std::string& Entry() const { return FEntry; }
    int Selected() const { return FSelected; }
    // How often a save turned the file into UTF-8, each time with its box.
    int TurnsIntoUtf8() const { return FTurnsIntoUtf8; }
    // The lines the list file should hold, in its encoding.
    std::vector<std::string> FileLines() const;

private:
    std::vector<std::string> FEntries;
    std::vector<std::string> FFile;
    // The file is in UTF-8 from the first save of an entry that the code page cannot spell,
    // until a load of it finds nothing beyond ASCII.
    bool FUtf8 = false;
    int FTurnsIntoUtf8 = 0;
    std::string FEntry;
    int FSelected = -1;
};

// A command of the window: the button that runs it, by its name in the form, what it does to the
// model, and how often the random session clicks it, against the other actions' weights.
struct SessionCommand {
    const char* Button;
    SessionOutcome (SessionModel::*Play)();
    int Weight;
};

// Every command of the window.
extern const std::vector<SessionCommand> SessionCommands;
