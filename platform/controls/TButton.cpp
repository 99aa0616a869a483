#include "platform/controls/TButton.h"

#include "platform/application/Dispatch.h"
#include "platform/controls/WindowStyles.h"
#include "platform/text/CodePage.h"

#include <QPushButton>

TButton::TButton(QObject* owner) : TWinControl(owner) {}

void TButton::SetCaption(const std::string& caption)
{
    FCaption = caption;
    if (auto* button = static_cast<QPushButton*>(AllocatedHandle()))
        button->setText(AnsiToUnicode(FCaption));
}

void TButton::Click()
{
    if (FOnClick)
        FOnClick(this);
}

void TButton::CreateParams(TCreateParams& params)
{
    TWinControl::CreateParams(params);
    params.WinClassName = "BUTTON";
    params.Style |= WS_TABSTOP;
}

QWidget* TButton::CreateWindowHandle(const TCreateParams& params, QWidget* parent)
{
    auto* button = new QPushButton(AnsiToUnicode(FCaption), parent);
    button->setAutoDefault(false);
    button->setDefault(false);
    button->setFocusPolicy((params.Style & WS_TABSTOP) ? Qt::StrongFocus : Qt::ClickFocus);
    QObject::connect(button, &QPushButton::clicked, this, [this] { Dispatch([this] { Click(); }); });
    return button;
}
