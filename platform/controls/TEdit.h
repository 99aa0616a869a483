#pragma once
// A one-line entry field (a QLineEdit) whose text is kept in the ANSI code page. It has no
// length limit of its own. It refuses what the list file cannot keep, whether typed, pasted or
// dropped: characters outside the code page, CR, LF, Ctrl-Z (U+001A) and the zero character.
// An edit that would bring one in is refused whole; nothing is ever silently changed. Enter
// triggers nothing.

#include "platform/controls/TWinControl.h"

#include <string>

class TEdit : public TWinControl {
    Q_OBJECT

public:
    explicit TEdit(QObject* owner);

    // The field's text, in the ANSI code page.
    const std::string& Text() const { return FText; }
    // Sets the text as given (the refusal guards what the user types and pastes).
    void SetText(const std::string& text);

    // Whether the entry field takes the character (the check its typing and pasting go through).
    static bool AcceptsChar(char16_t character);

protected:
    void CreateParams(TCreateParams& params) override;
    QWidget* CreateWindowHandle(const TCreateParams& params, QWidget* parent) override;

private:
    // The text, kept in step with the window's; it outlives the window.
    std::string FText;
};
