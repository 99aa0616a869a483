#pragma once
// A push button (a QPushButton). A mouse click, or Enter or Space while it has the focus, clicks
// it. It is never a default or auto-default button: Enter elsewhere on a form clicks nothing. A
// click reaches OnClick through the platform's dispatch (Dispatch.h), with the button as Sender.

#include "platform/controls/TWinControl.h"
#include "platform/events/TMethodEvent.h"

#include <string>

class TButton : public TWinControl {
    Q_OBJECT

public:
    explicit TButton(QObject* owner);

    // The button's text, in UTF-8; "&" marks the next letter as its access key.
    const std::string& Caption() const { return FCaption; }
    void SetCaption(const std::string& caption);

    const TNotifyEvent& OnClick() const { return FOnClick; }
    void SetOnClick(const TNotifyEvent& event) { FOnClick = event; }

    // Does what a click does: calls OnClick, when it is assigned (the dispatch is the caller's).
    void Click();

protected:
    void CreateParams(TCreateParams& params) override;
    QWidget* CreateWindowHandle(const TCreateParams& params, QWidget* parent) override;

private:
    std::string FCaption;
    TNotifyEvent FOnClick;
};
