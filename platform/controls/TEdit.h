#pragma once
// A one-line entry field (a QLineEdit) whose text is kept in UTF-8. It has no length limit of its
// own. It allows the Unicode characters that its owner's filter takes (SetCharFilter), and no
// others, nor an unpaired surrogate, which is no character, however they come: typed, pasted, dropped, from an input
// method or through the accessibility interface. An edit that would bring in a character it
// does not allow is refused whole, and OnRefuse names the character, so that the owner can tell
// the user; what the field shows is always its Text, and nothing is ever silently changed. Enter
// triggers nothing.
//
// The rule is asked in one place, FirstDisallowed. No one way into the line edit sees every
// edit, so three paths put the rule to them, each to the edits that reach it:
//
//   path                      | the edits that reach it              | a text with a character not allowed
//   --------------------------+--------------------------------------+--------------------------------------
//   the validator             | the line edit's own: typed, pasted,  | is refused, and ReportRefused tells the
//   (TEdit.cpp)               | dropped, an input method's; and a    | owner; the line edit undoes an edit of
//                             | text set on the line edit directly   | its own exactly, but keeps a text set
//                             |                                      | directly
//   the put-back on the line  | every change of the line edit's      | is put back to Text, and nothing more
//   edit's textChanged        | text, after the validator            | is said: only a text set directly gets
//   (PutWindowTextBack)       |                                      | here, and the validator has told
//   the accessible interface  | a screen reader's or an on-screen    | is left out before the line edit sees
//   (TEditWindow.h)            | keyboard's: the value set, insert,   | it, and ReportRefused tells the owner
//                             | delete, replace                      |

#include "platform/controls/TWinControl.h"
#include "platform/events/TMethodEvent.h"

#include <QString>

#include <functional>
#include <optional>
#include <string>

class QLineEdit;

// The field has refused an edit: Character is the first character of the edit that it does not
// allow, as a Unicode code point. The field's text is as it was before the edit.
using TRefuseEvent = TMethodEvent<TWinControl* /*Sender*/, char32_t /*Character*/>;

class TEdit : public TWinControl {
    Q_OBJECT

public:
    explicit TEdit(QObject* owner);

    // The field's text, in UTF-8.
    const std::string& Text() const { return FText; }
    // Sets the text as given (the refusal guards the user's edits, however they come), and
    // calls Change when it differs.
    void SetText(const std::string& text);

    // Which characters the field allows; with none set it allows every Unicode character. An
    // unpaired surrogate it never allows.
    using TCharFilter = std::function<bool(char32_t character)>;
    void SetCharFilter(TCharFilter filter) { FCharFilter = std::move(filter); }
    // The first character of text that the field does not allow, as a Unicode code point (an
    // unpaired surrogate as its own code unit); none when it allows all of text. It has no
    // effect.
    std::optional<char32_t> FirstDisallowed(const QString& text) const;
    // Tells the owner that an edit of the user's was refused for the character: calls OnRefuse
    // through the platform's dispatch, and changes nothing else. The paths that refuse an edit
    // call it once they have left the edit out.
    void ReportRefused(char32_t character);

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
    // Whether the field allows the character: the rule every edit is put to.
    bool IsAllowed(char32_t character) const;
    // The put-back: shows Text on the line edit again, its cursor where it was before the edit,
    // and says nothing.
    void PutWindowTextBack(QLineEdit& edit);
    // Makes the line edit's new text, every character of it allowed, the field's Text, and calls
    // Change when that differs.
    void AdoptWindowText(const QString& text);

    // The text, kept in step with the window's; it outlives the window.
    std::string FText;
    TNotifyEvent FOnChange;
    TRefuseEvent FOnRefuse;
    TCharFilter FCharFilter;
    // The line edit's cursor as it was before the edit under way.
    int FCursorPosition = 0;
};
