#include "app/TForm1.h"

#include "app/CommandLine.h"
#include "app/CommandNotice.h"
#include "app/EntryCharacters.h"
#include "app/EntryNotice.h"
#include "app/ListFile.h"
#include "platform/application/TApplication.h"
#include "platform/errors/Exceptions.h"
#include "platform/files/DosPath.h"
#include "platform/text/Lstrcmp.h"
#include "platform/text/Utf8.h"

#include <QFile>
#include <QFileInfo>

#include <cassert>
#include <cstdio>
#include <optional>
#include <utility>

TForm1* Form1 = nullptr;

namespace {

std::string KeptMessage(TKeptBecause because, const std::string& backup)
{
    switch (because) {
    case TKeptBecause::LoadFailed:
        return "The list that could not be read is kept as " + backup + ".";
    case TKeptBecause::LoadLeftOut:
        return std::string(ListFilePath) + " held more than the list could show; the file as it was is kept as " +
            backup + ".";
    case TKeptBecause::NowInUtf8:
        return std::string(ListFilePath) +
            " now holds entries that Windows-1252 cannot spell; it is saved in UTF-8 from now on, and the file as it "
            "was is kept as " +
            backup + ".";
    case TKeptBecause::ChangedOutside:
        return std::string(ListFilePath) + " was changed outside the phone list; that version is kept as " + backup +
            ".";
    }
    return {};
}

// The caption with "&" before the first key in it: Alt with that letter clicks the button.
std::string WithAccessKey(const std::string& caption, char key)
{
    const std::size_t at = caption.find(key);
    assert(at != std::string::npos);
    std::string marked = caption;
    marked.insert(at, 1, '&');
    return marked;
}

} // namespace

TForm1::TForm1(QObject* owner) : TForm(owner)
{
    ReadForm("TFORM1", Handlers(*this));
    FindControls(*this);
    // Each button's access key, no two alike; a screen reader calls a button by its caption,
    // without the "&".
    for (const auto& [button, key] : {std::pair{Button1, 'A'}, std::pair{Button2, 'D'}, std::pair{Button3, 's'},
                                      std::pair{Button4, 'e'}, std::pair{Button5, 'l'}})
        button->SetCaption(WithAccessKey(button->Caption(), key));
    // What a screen reader calls the two controls without a caption; a button is called by its
    // caption.
    quorvel1->SetAccessibleName("phone list");
    Edit1->SetAccessibleName("new entry");
    quorvel1->SetOnKeyDown(TKeyEvent::Bind<&TForm1::quorvel1KeyDown>(this));
    // The entry field takes no line end of any kind and nothing that ends the list file's data;
    // the user hears and reads what it refused, and that an add cuts a long entry.
    Edit1->SetCharFilter(EntryCanHold);
    Edit1->SetOnRefuse(TRefuseEvent::Bind<&TForm1::Edit1Refuse>(this));
    Edit1->SetOnChange(TNotifyEvent::Bind<&TForm1::Edit1Change>(this));
    // Closing asks first while the last change could not be saved.
    SetOnCloseQuery(TCloseQueryEvent::Bind<&TForm1::FormCloseQuery>(this));
    SavedList.SetOnBackupKept(TBackupKeptEvent::Bind<&TForm1::SavedListBackupKept>(this));
    SavedList.SetOnCloseUnsaved(TCloseUnsavedEvent::Bind<&TForm1::SavedListCloseUnsaved>(this));
    // The error box is the application object's; a window made without one (a benchmark's) shows
    // no box.
    if (Application) {
        Application->SetOnFileHint(TFileHintEvent::Bind<&TForm1::ApplicationFileHint>(this));
        Application->SetOnExceptionHint(TExceptionHintEvent::Bind<&TForm1::ApplicationExceptionHint>(this));
    }
}

void TForm1::Button1Click(TWinControl*)
{
    quorvel1->SetOnCompare({});
    SaySorted(*quorvel1, TSortWay::Ascending);
}

void TForm1::Button2Click(TWinControl*)
{
    quorvel1->SetOnCompare(TCompareItemsEvent::Bind<&TForm1::CompareDescending>(this));
    SaySorted(*quorvel1, TSortWay::Descending);
}

void TForm1::Button3Click(TWinControl*)
{
    const std::string& text = Edit1->Text();
    const int added = quorvel1->Items().Add(text.substr(0, Utf8PrefixSize(text, TStrings::MaxTextLength)));
    // In view before the save, which may fail: the list shows the entry either way.
    quorvel1->ScrollIntoView(added);
    SavedList.Save(quorvel1->Items());
    SayAdded(*quorvel1, quorvel1->Items().Strings(added));
}

void TForm1::Button4Click(TWinControl*)
{
    const int i = quorvel1->ItemIndex();
    // With nothing selected i is -1, and asking whether item -1 is selected raises "List index
    // out of bounds": that error is how the command says nothing was selected, and it ends the
    // command before the file is written.
    std::optional<std::string> deleted;
    if (quorvel1->Selected(i)) {
        deleted = quorvel1->Items().Strings(i);
        quorvel1->Items().Delete(i);
    }
    SavedList.Save(quorvel1->Items());
    if (deleted)
        SayDeleted(*quorvel1, *deleted);
}

void TForm1::Button5Click(TWinControl*)
{
    // A load replaces a change that the last save could not keep: not without asking.
    if (SavedList.LastSaveFailed() && !AskLoadAnyway())
        return;
    SavedList.Load(quorvel1->Items());
    SayLoaded(*quorvel1, quorvel1->Items().Count());
}

bool TForm1::AskLoadAnyway()
{
    const std::string question =
        std::string("The last change could not be saved to ") + ListFilePath + ". Load anyway?";
    return Application->MessageBox(question, Application->Title(), QMessageBox::Warning,
                                   QMessageBox::Yes | QMessageBox::No, QMessageBox::No,
                                   HostPathLine(ListFilePath)) == QMessageBox::Yes;
}

void TForm1::quorvel1KeyDown(TWinControl* Sender, int& Key, Qt::KeyboardModifiers Shift)
{
    if (Key != Qt::Key_Delete || (Shift & ~Qt::KeypadModifier) != Qt::NoModifier)
        return;
    Key = 0;
    if (quorvel1->ItemIndex() != -1)
        Button4Click(Sender);
}

void TForm1::FormCloseQuery(TWinControl*, bool& CanClose)
{
    CanClose = SavedList.AskWhetherToClose();
}

void TForm1::SavedListBackupKept(TKeptBecause Because, const std::string& Backup)
{
    const QString where = QStringLiteral("The list is %1 and the backup %2 on this computer.")
                              .arg(ShownHostPathOf(ListFilePath), ShownHostPathOf(Backup));
    Application->MessageBox(KeptMessage(Because, Backup), Application->Title(), QMessageBox::Information,
                            QMessageBox::Ok, QMessageBox::Ok, where);
}

void TForm1::SavedListCloseUnsaved(bool& Close)
{
    const std::string question =
        std::string("The last change could not be saved to ") + ListFilePath + ". Close anyway?";
    Close = Application->MessageBox(question, Application->Title(), QMessageBox::Warning,
                                    QMessageBox::Yes | QMessageBox::No, QMessageBox::No,
                                    HostPathLine(ListFilePath)) == QMessageBox::Yes;
    if (Close) {
        const std::optional<QString> host = DosPathToHost(ListFilePath);
        std::fprintf(stderr, "%s: the last change was not saved; it would have gone to %s (%s)\n", ProgramName,
                     ListFilePath, host ? QFile::encodeName(*host).constData() : "no host path");
    }
}

void TForm1::ApplicationFileHint(const TFileFault& Fault, TFileFaultReason Reason, QString& Hint)
{
    const std::optional<QString> listFolder = DosPathToHost(ListFolderPath());
    const QString folder = QFileInfo(QFile::decodeName(QByteArray::fromStdString(Fault.HostPath))).path();
    if (Reason == TFileFaultReason::FolderMissing && listFolder && folder == *listFolder)
        Hint = QStringLiteral("mkdir -p \"$(%1 --list-folder)\" makes it").arg(QLatin1String(ProgramName));
}

void TForm1::ApplicationExceptionHint(QObject* Sender, const std::exception& E, QString& Hint)
{
    if (Sender == Button4 && dynamic_cast<const EListError*>(&E))
        Hint = QStringLiteral("Select an entry in the list first, then click \"delete selected\".");
}

void TForm1::Edit1Refuse(TWinControl*, char32_t Character)
{
    SayRefused(*Edit1, Character);
}

void TForm1::Edit1Change(TWinControl*)
{
    SayLengthKept(*Edit1, Utf8Length(Edit1->Text()));
}

void TForm1::CompareDescending(TWinControl*, const std::string& S1, const std::string& S2, int& leg)
{
    leg = lstrcmp(S2.c_str(), S1.c_str());
}
