#include "app/TForm1.h"

#include "app/CommandLine.h"
#include "app/EntryNotice.h"
#include "app/ListFile.h"
#include "platform/application/TApplication.h"
#include "platform/files/DosPath.h"
#include "platform/text/Lstrcmp.h"
#include "platform/text/Utf8.h"

#include <QFile>
#include <QFileInfo>

#include <cstdio>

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

} // namespace

TForm1::TForm1(QObject* owner) : TForm(owner)
{
    ReadForm("TFORM1");
    quorvel1 = FindControl<TQuorvel>("quorvel1");
    Button2 = FindControl<TButton>("Button2");
    Button1 = FindControl<TButton>("Button1");
    Edit1 = FindControl<TEdit>("Edit1");
    Button3 = FindControl<TButton>("Button3");
    Button4 = FindControl<TButton>("Button4");
    Button5 = FindControl<TButton>("Button5");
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
    if (Application)
        Application->SetOnFileHint(TFileHintEvent::Bind<&TForm1::ApplicationFileHint>(this));
}

TMethod TForm1::FindHandler(const std::string& name)
{
    if (name == "Button1Click")
        return TMethod::Bind<&TForm1::Button1Click>(this);
    if (name == "Button2Click")
        return TMethod::Bind<&TForm1::Button2Click>(this);
    if (name == "Button3Click")
        return TMethod::Bind<&TForm1::Button3Click>(this);
    if (name == "Button4Click")
        return TMethod::Bind<&TForm1::Button4Click>(this);
    if (name == "Button5Click")
        return TMethod::Bind<&TForm1::Button5Click>(this);
    return TForm::FindHandler(name);
}

void TForm1::Button1Click(TWinControl*)
{
    quorvel1->SetOnCompare({});
}

void TForm1::Button2Click(TWinControl*)
{
    quorvel1->SetOnCompare(TCompareItemsEvent::Bind<&TForm1::CompareDescending>(this));
}

void TForm1::Button3Click(TWinControl*)
{
    const std::string& text = Edit1->Text();
    const int added = quorvel1->Items().Add(text.substr(0, Utf8PrefixSize(text, TStrings::MaxTextLength)));
    // In view before the save, which may fail: the list shows the entry either way.
    quorvel1->ScrollIntoView(added);
    SavedList.Save(quorvel1->Items());
}

void TForm1::Button4Click(TWinControl*)
{
    const int i = quorvel1->ItemIndex();
    // With nothing selected i is -1, and asking whether item -1 is selected raises "List index
    // out of bounds": that error is how the command says nothing was selected, and it ends the
    // command before the file is written.
    if (quorvel1->Selected(i))
        quorvel1->Items().Delete(i);
    SavedList.Save(quorvel1->Items());
}

void TForm1::Button5Click(TWinControl*)
{
    SavedList.Load(quorvel1->Items());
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
    CanClose = SavedList.CanClose();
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
