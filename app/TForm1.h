#pragma once
// The phone list window: the sorting list box quorvel1, an entry field and the buttons whose
// click handlers are the program's commands. The window, its controls and their properties come
// from the stored form description TFORM1 (TForm1.form), and so do the fields of the controls
// and the handlers' bindings (TForm1Controls, which the form converter makes from it); the
// buttons' access keys, which the stored captions do not mark, and the window's question before
// closing are added here.

#include "app/TForm1Controls.h"
#include "app/TSavedList.h"
#include "platform/files/FileFault.h"

#include <exception>
#include <string>

// The controls' fields, quorvel1, Edit1 and a ButtonN for each button, are TForm1Controls'.
class TForm1 : public TForm, public TForm1Controls {
    Q_OBJECT

public:
    explicit TForm1(QObject* owner);

    // Each command, once it has done its work, tells a screen reader what it did
    // (CommandNotice.h); one that ends in an error leaves that to the error box.
    //
    // "Sort Ascending": assigns the list box the empty comparison, which sorts it ascending.
    void Button1Click(TWinControl* Sender);
    // "Sort Descending": assigns the list box CompareDescending.
    void Button2Click(TWinControl* Sender);
    // "add a string": appends the entry field's text, at most 255 characters, scrolls it into
    // view (unselected) and saves.
    void Button3Click(TWinControl* Sender);
    // "delete selected": deletes the selected entry and saves; with none selected the list box
    // raises EListError.
    void Button4Click(TWinControl* Sender);
    // "load list": replaces the list with the list file's lines; while the last save has failed,
    // only once the user agrees (AskLoadAnyway).
    void Button5Click(TWinControl* Sender);

    // A key in the list: Delete does what "delete selected" does while an entry is selected,
    // and nothing while none is.
    void quorvel1KeyDown(TWinControl* Sender, int& Key, Qt::KeyboardModifiers Shift);
    // The entry field refused a character: says which, at the field.
    void Edit1Refuse(TWinControl* Sender, char32_t Character);
    // The entry field's text changed: says at the field when it is longer than an entry keeps.
    void Edit1Change(TWinControl* Sender);
    // Before the window closes: asks first when the last save failed.
    void FormCloseQuery(TWinControl* Sender, bool& CanClose);
    // A save kept the list file as a backup before replacing it: says why, and where.
    void SavedListBackupKept(TKeptBecause Because, const std::string& Backup);
    // Closing while the last save has failed: asks whether to close anyway, No the default;
    // closing anyway leaves a line on standard error saying where the change did not go.
    void SavedListCloseUnsaved(bool& Close);
    // The error box explains a file error: for the list's missing folder, the command that
    // makes it.
    void ApplicationFileHint(const TFileFault& Fault, TFileFaultReason Reason, QString& Hint);
    // The error box explains "List index out of bounds" from "delete selected": an entry is to be
    // selected first.
    void ApplicationExceptionHint(QObject* Sender, const std::exception& E, QString& Hint);

    // Loading while the last save has failed: asks whether to load anyway, No the default (and
    // Escape's answer). True for Yes.
    bool AskLoadAnyway();

    // The descending order: the locale comparison with the two texts swapped.
    void CompareDescending(TWinControl* Control, const std::string& S1, const std::string& S2, int& leg);

    // The list file, as the commands load and save it; it speaks to the user through the window.
    TSavedList SavedList;
};

// The main window, created at start-up; owned by the application object.
extern TForm1* Form1;
