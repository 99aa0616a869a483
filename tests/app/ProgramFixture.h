#pragma once
// The phone list program, started as main starts it (the real TForm1 from its stored form
// description), on a drive C: of its own: a temporary directory with the list's folder that an
// installer prepares. Its window is shown offscreen and used through QTest as a person would;
// the message boxes it shows are recorded and answered instead of put on the screen.

#include "app/TForm1.h"
#include "platform/application/TApplication.h"
#include "tests/support/TempDrive.h"

#include <gtest/gtest.h>

#include <QMessageBox>
#include <QString>

#include <deque>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

class ProgramTest : public testing::Test {
public:
    ProgramTest();
    ~ProgramTest() override;

    // Starts the program: creates the window, shows it and lets the start-up load run.
    void Start();

    // The list file on drive C:.
    std::string ListFileHostPath() const;
    // The list file's bytes, or nothing when there is no file.
    std::optional<std::string> ListFileBytes() const;
    void WriteListFileBytes(const std::string& bytes) const;

    // What a person does.
    void Click(TButton* button);
    // Clicks into the entry field, clears it (select all, Delete) and types.
    void TypeIntoEntry(const QString& text);
    // Clicks into the entry field, goes to its end and types.
    void TypeAtEndOfEntry(const QString& text);
    // Clicks on the entry (scrolling it into view first).
    void ClickEntryInList(int index);

    std::vector<std::string> Entries() const;
    // The texts of the message boxes shown so far.
    std::vector<QString> BoxTexts() const;

    TempDrive FDrive;
    TApplication FApplication;
    std::vector<TMessageBoxRequest> FBoxes;
    // The buttons the next boxes are answered with, in turn; once none is left, a box is
    // answered with its default button.
    std::deque<QMessageBox::StandardButton> FAnswers;
    // For each box: whether the window was up when it was shown.
    std::vector<bool> FWindowUpAtBox;
    TForm1* FForm = nullptr;
};

// Test failures show a QString as its text.
inline void PrintTo(const QString& text, std::ostream* out)
{
    *out << '"' << text.toStdString() << '"';
}
