#pragma once
// A small form for the platform's tests, read from a text form description converted in
// memory (as the build's converter does): a list box, a button bound to a handler and an
// entry field.

#include "platform/controls/TButton.h"
#include "platform/controls/TEdit.h"
#include "platform/controls/TListBox.h"
#include "platform/forms/TForm.h"

#include <functional>
#include <string_view>

class TFixtureForm : public TForm {
    Q_OBJECT

public:
    // The description every test starts from.
    static const std::string_view Description;

    explicit TFixtureForm(QObject* owner, std::string_view description = Description);

    TListBox* ListBox1;
    TButton* Button1;
    TEdit* Edit1;

    // What a click on Button1 does, and how often it was called.
    std::function<void()> OnButton1Click = [] {};
    int Button1Clicks = 0;
    TWinControl* LastSender = nullptr;
    void Button1Click(TWinControl* Sender);
};
