#include "app/StartUp.h"

#include "app/ListFile.h"
#include "app/TForm1.h"
#include "component/QuorvelClass.h"
#include "platform/application/TApplication.h"
#include "platform/files/DosPath.h"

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
