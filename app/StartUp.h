#pragma once
// The program's start-up, once the QApplication and the application object exist; main and the
// tests that use the real window start the program through it.

class TForm1;

// Makes the form classes known, creates the main window Form1 from its stored description and
// posts the loading of the saved list, which runs once the window is up (so that an error
// shows in the error box over the window).
void StartUp();

// Loads the list file into the window's list box when the file is there: a missing file is a
// list that was never saved, not an error. Any other failure, a file that cannot be opened or
// read included, goes to the caller.
void LoadSavedList(TForm1& form);
