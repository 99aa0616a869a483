#pragma once
// A one-line entry field (a QLineEdit) whose text is kept in the ANSI code page. It has no
// length limit of its own. It refuses characters outside the code page, and those its owner's
// predicate does not take (SetCharFilter), however they come: typed, pasted, dropped, from an
// input method or through the accessibility interface. An edit that would bring one in is
// refused whole, and OnRefuse names the character, so that the owner can tell the user; what
// the field shows is always its Text, and nothing is ever silently changed. Enter triggers
// nothing.

#include "platform/controls/TWinControl.h"
#include "platform/events/TMethodEvent.h"

#include <QString>

#include <functional>
#include <optional>
#include <string>

class QLineEdit;

// The field has refused an edit: Character is the first character of the edit that it does not
// take, as a Unicode code point. The field's text is as it was before the edit.
using TRefuseEvent = TMethodEvent<TWinControl* /*Sender*/, char32_t /*Character*/>;

class TEdit : public TWinControl {
    Q_OBJECT

public:
    explicit TEdit(QObject* owner);

    // The field's text, in the ANSI code page.
    const std::string& Text() const { return FText; }
    // Sets the text as given (the refusal guards the user's edits, however they come), and
    // calls Change when it differs.
    void SetText(const std::string& text);

    // Which characters of the code page the field takes, beside the code page's own limit; with
    // none set it takes every character the code page holds.
    using TCharFilter = std::function<bool(char32_t character)>;
    void SetCharFilter(TCharFilter filter) { FCharFilter = std::move(filter); }
    // The first character of text that the field does not take, if any.
    std::optional<char32_t> FirstRefused(const QString& text) const;
    // Whether the field takes text, in place of its text, as an edit of the user's; when it
    // does not, the edit is refused: OnRefuse is called and the text stays as it is.
    bool TakesText(const QString& text);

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
    // Whether the field takes the character: the check every edit goes through.
    bool AcceptsChar(char32_t character) const;
    // The line edit's text has changed to text: takes it, or (for a text set on the line edit
    // directly, which the validator has reported) puts the line edit back to Text.
    void TakeText(QLineEdit& edit, const QString& text);

    // The text, kept in step with the window's; it outlives the window.
    std::string FText;
    TNotifyEvent FOnChange;
    TRefuseEvent FOnRefuse;
    TCharFilter FCharFilter;
    // The line edit's cursor as it was before the edit under way.
    int FCursorPosition = 0;
};
