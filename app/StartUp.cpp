#include "StartUp.h"

#include "DosPath.h"
#include "ListFile.h"
#include "QuorvelClass.h"
#include "TApplication.h"
#include "TForm1.h"

#include <QFileInfo>

void StartUp()
{
    RegisterQuorvel();
    Application->CreateForm(Form1);
    if (TForm1* form = Form1)
        Application->Post([form] { LoadSavedList(*form); });
}

void LoadSavedList(TForm1& form)
{
    const std::optional<QString> file = DosPathToHost(ListFilePath);
    if (file && QFileInfo::exists(*file))
        ReadListFile(form.quorvel1->Items(), ListFilePath);
}
