/*
 * Creates the main window, then fills its list through a posted call.
 */
#include "app/StartUp.h"

#include "app/TForm1.h"
#include "component/QuorvelClass.h"
#include "platform/application/TApplication.h"

void StartUp()
{
    // Must precede CreateForm: TForm1's constructor reads a stored form that holds a TQuorvel.
    RegisterQuorvel();
    Application->CreateForm(Form1);
    if (TForm1* form = Form1)
        Application->Post([form] { LoadSavedList(*form); });
}

void LoadSavedList(TForm1& form)
{
    form.SavedList.LoadAtStartUp(form.quorvel1->Items());
}
