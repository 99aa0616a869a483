#pragma once
// A one-line entry field (a QLineEdit) whose text is kept in the ANSI code page. It has no
// length limit of its own. It refuses what the list file cannot keep, whether typed, pasted or
// dropped: characters outside the code page, CR, LF, Ctrl-Z (U+001A) and the zero character.
// An edit that would bring one in is refused whole, and OnRefuse names the character, so that
// the program can tell the user; nothing is ever silently changed. Enter triggers nothing.

#include "platform/events/TMethodEvent.h"
#include "platform/controls/TWinControl.h"

#include <string>

// The field has refused an edit: Character is the first character of the edit that it does not
// take, as a Unicode code point. The field's text is as it was before the edit.
using TRefuseEvent = TMethodEvent<TWinControl* /*Sender*/, char32_t /*Character*/>;

class TEdit : public TWinControl {
    Q_OBJECT

public:
    explicit TEdit(QObject* owner);

    // The field's text, in the ANSI code page.
    const std::string& Text() const { return FText; }
    // Sets the text as given (the refusal guards what the user types and pastes), and calls
    // Change when it differs.
    void SetText(const std::string& text);

    // Whether the entry field takes the character (the check its typing and pasting go through).
    static bool AcceptsChar(char16_t character);

    // After every change of the text, by the user (through the platform's dispatch) or by
    // SetText.
    const TNotifyEvent& OnChange() const { return FOnChange; }
    void SetOnChange(const TNotifyEvent& event) { FOnChange = event; }
    // After every edit of the user's that the field refused, through the platform's dispatch.
    const TRefuseEvent& OnRefuse() const { return FOnRefuse; }
    void SetOnRefuse(const TRefuseEvent& event) { FOnRefuse = event; }

protected:
    void CreateParams(TCreateParams& params) override;
    QWidget* CreateWindowHandle(const TCreateParams& params, QWidget* parent) override;

    // Calls OnChange, when it is assigned (the dispatch is the caller's).
    void Change();

private:
    // The text, kept in step with the window's; it outlives the window.
    std::string FText;
    TNotifyEvent FOnChange;
    TRefuseEvent FOnRefuse;
};
