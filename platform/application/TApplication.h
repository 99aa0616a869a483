#pragma once
// The application object: the program's title and icon, its forms, its message loop and its
// standard error box. There is one at a time, reachable as the global Application while it
// lives. It needs the QApplication, which the program makes first:
//
//     int main(int argc, char** argv)
//     {
//         QApplication qtApplication(argc, argv);
//         TApplication application;          // Application points at it from here on
//         RegisterGauge();                   // classes the description names beyond the platform's
//         Application->CreateForm(MainForm); // MainForm is a global TMainForm*
//         return Application->Run();
//     }
//
// Ownership: the application object owns the forms it creates (Qt object parent) and destroys
// them with itself; the global form pointers are valid until then.

#include "platform/events/Dispatch.h"
#include "platform/events/TMethodEvent.h"
#include "platform/files/FileFault.h"
#include "platform/forms/TForm.h"

#include <QFontMetrics>
#include <QIcon>
#include <QMessageBox>
#include <QObject>

#include <exception>
#include <functional>
#include <string>
#include <string_view>

// What a message box shows: as the user sees it.
struct TMessageBoxRequest {
    QString Caption;
    QString Text;
    // The line under the text that says more (Qt's informative text); empty for none.
    QString Informative;
    QMessageBox::Icon Icon = QMessageBox::NoIcon;
    QMessageBox::StandardButtons Buttons = QMessageBox::Ok;
    // The button that Enter chooses.
    QMessageBox::StandardButton DefaultButton = QMessageBox::Ok;
    // Phrases of the text or the informative line that a line never breaks inside, such as a
    // command to type.
    QStringList KeptWhole;
};

// The error box explains a file error's fault; the handler may add a hint of the program's own,
// such as the command that makes a missing folder, by setting Hint, which the box keeps on one
// line.
using TFileHintEvent = TMethodEvent<const TFileFault&, TFileFaultReason, QString&>;

// The error box is about to show an error that ended an event of Sender's (null when it ended
// code run on no control's behalf); the handler may say what to do about it by setting Hint,
// the line under the message. A file error's own line shows when no hint is set.
using TExceptionHintEvent = TMethodEvent<QObject* /*Sender*/, const std::exception& /*E*/, QString& /*Hint*/>;

class TApplication : public QObject {
    Q_OBJECT

public:
    // Derives the title from the running executable's name and takes the icon from the
    // resource MAINICON, when the program has one. Requires a QApplication.
    TApplication();
    ~TApplication() override;

    // The caption of the error box, in UTF-8; at most 63 characters.
    const std::string& Title() const { return FTitle; }
    void SetTitle(const std::string& title);

    // The icon of every window of the program.
    QIcon Icon() const { return FIcon; }
    void SetIcon(const QIcon& icon);

    // Creates a form of class T owned by the application object and stores it in reference;
    // the first form created is the main form. An error while the form is being made is shown
    // in the error box and reference is left as it was; without a main form Run returns at once.
    template <class T>
    void CreateForm(T*& reference)
    {
        Dispatch([&] {
            T* form = new T(this);
            reference = form;
            if (!FMainForm)
                SetMainForm(form);
        });
    }

    TForm* MainForm() const { return FMainForm; }

    // Shows the main form and runs the message loop until the main form is closed; returns the
    // program's exit code: 0, or 1 when the main form could not be created.
    int Run();
    // Ends the message loop.
    void Terminate();

    // Runs code in the message loop once the events already waiting (the main form's showing
    // among them) are handled, through the dispatch.
    void Post(std::function<void()> code);

    // Handles an error that left the program's code, in an event of sender's (or of none): shows
    // it in the error box, under it the hint that OnExceptionHint gives.
    void HandleException(const std::exception& error, QObject* sender = nullptr);
    // The standard error box: the message followed by ".", the title as caption, a stop icon
    // and a single OK button; application-modal, and the window that was active is active
    // again afterwards. Under the message, informative when given, else for a file error with a
    // fault the line that explains it (FileFaultLine, with OnFileHint's hint kept whole).
    void ShowException(const std::exception& error, const QString& informative = {});

    // A message box (text and caption in UTF-8) with the buttons, of which
    // defaultButton is the one Enter chooses, and the informative line under the text when it is
    // not empty; modal for the whole application. Returns the button chosen. Escape and closing
    // the box choose the only button, or else No. The text's lines break only at spaces
    // (BoxLines).
    QMessageBox::StandardButton MessageBox(const std::string& text, const std::string& caption, QMessageBox::Icon icon,
                                           QMessageBox::StandardButtons buttons = QMessageBox::Ok,
                                           QMessageBox::StandardButton defaultButton = QMessageBox::Ok,
                                           const QString& informative = {});

    void SetOnFileHint(TFileHintEvent event) { FOnFileHint = event; }
    void SetOnExceptionHint(TExceptionHintEvent event) { FOnExceptionHint = event; }

    // For tests only: message boxes go to hook instead of the screen (empty: to the screen),
    // and the hook's answer is the button chosen.
    using TMessageBoxHook = std::function<QMessageBox::StandardButton(const TMessageBoxRequest&)>;
    void SetMessageBoxHook(TMessageBoxHook hook);

private:
    // The main form's closing ends the message loop.
    void SetMainForm(TForm* form);
    // Shows the box the request describes, or hands it to the hook; returns the button chosen.
    QMessageBox::StandardButton ShowBox(const TMessageBoxRequest& request);

    std::string FTitle;
    QIcon FIcon;
    TForm* FMainForm = nullptr;
    TMessageBoxHook FMessageBoxHook;
    TFileHintEvent FOnFileHint;
    TExceptionHintEvent FOnExceptionHint;
};

// The application object while one lives, else null.
extern TApplication* Application;

// The text as a message box shows it: in lines at most width pixels wide in the box's font,
// broken only at its spaces (the space where a line breaks becomes the line break) and at its
// own line breaks; never inside a word, so that a DOS path such as c:\data\file.txt stays whole,
// nor inside any of keptWhole's phrases. A word or phrase wider than that has a line of its own.
// Nothing else of the text changes: what a person copies from the box, and what a screen reader
// reads, is the text, with no character that it lacks.
QString BoxLines(const QString& text, const QFontMetrics& metrics, int width, const QStringList& keptWhole = {});

// The title a program gets from its executable's path: the file name without directory and
// extension, every letter after the first in lower case, at most 63 characters, in UTF-8.
std::string TitleFromExeName(const QString& path);
