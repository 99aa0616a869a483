#include "platform/forms/TForm.h"

#include "platform/events/Dispatch.h"
#include "platform/forms/TFormReader.h"
#include "platform/forms/X11Frame.h"
#include "platform/text/Utf8.h"

#include <QAccessibleWidget>
#include <QCloseEvent>
#include <QFile>
#include <QGuiApplication>
#include <QScreen>
#include <QShowEvent>
#include <QWidget>

#include <cstdlib>

// The form's window: a plain top-level widget that asks its form before it closes and tells it
// when it has.
class TFormWindow final : public QWidget {
public:
    explicit TFormWindow(TForm& form) : QWidget(nullptr, Qt::Window), FForm(form) {}

protected:
    // The native window exists from here on, and is not yet on the screen.
    void showEvent(QShowEvent* event) override
    {
        QWidget::showEvent(event);
        FForm.ApplyFrameHints(*this);
    }

    void closeEvent(QCloseEvent* event) override
    {
        if (!FForm.CloseQuery()) {
            event->ignore();
            return;
        }
        QWidget::closeEvent(event);
        FForm.WindowClosed();
    }

private:
    TForm& FForm;
};

namespace {

// What assistive technology sees of a form's window: an application's window ("frame"), as a
// main window is; Qt offers a plain widget as a mere area of its parent.
QAccessibleInterface* FormAccessibleFactory(const QString&, QObject* object)
{
    if (auto* window = dynamic_cast<TFormWindow*>(object))
        return new QAccessibleWidget(window, QAccessible::Window);
    return nullptr;
}

} // namespace

TForm::TForm(QObject* owner) : TWinControl(owner)
{
    [[maybe_unused]] static const bool factoryInstalled = (QAccessible::installFactory(FormAccessibleFactory), true);
}

TForm::~TForm()
{
    DestroyHandle();
}

void TForm::SetCaption(const std::string& caption)
{
    FCaption = caption;
    if (QWidget* window = AllocatedHandle())
        window->setWindowTitle(Utf8ToQString(FCaption));
}

void TForm::SetClientWidth(int width)
{
    SetBounds(Left(), Top(), width, Height());
    Reframe();
}

void TForm::SetClientHeight(int height)
{
    SetBounds(Left(), Top(), Width(), height);
    Reframe();
}

void TForm::SetBorderStyle(TFormBorderStyle style)
{
    FBorderStyle = style;
    Reframe();
}

void TForm::SetBorderIcons(TBorderIcons icons)
{
    FBorderIcons = icons;
    Reframe();
}

void TForm::Reframe()
{
    if (QWidget* window = AllocatedHandle())
        ApplyFrame(*window);
}

void TForm::SetFont(const TFont& font)
{
    FFont = font;
    if (QWidget* window = AllocatedHandle())
        ApplyFont(*window);
}

void TForm::Show()
{
    QWidget* window = Handle();
    // A position never set is the window system's to choose.
    if (FPosition == poDefault && !window->isVisible())
        window->setAttribute(Qt::WA_Moved, false);
    window->show();
    window->activateWindow();
}

void TForm::BringToFront(const QByteArray& activationToken)
{
    QWidget* window = Handle();
    window->setWindowState((window->windowState() & ~Qt::WindowMinimized) | Qt::WindowActive);
    window->show();
    window->raise();
    // Qt's Wayland plugin takes the token from the environment as it activates the window; it is
    // there for that moment only, so that nothing else this program starts or does inherits it.
    if (!activationToken.isEmpty())
        qputenv("XDG_ACTIVATION_TOKEN", activationToken);
    window->activateWindow();
    if (!activationToken.isEmpty())
        qunsetenv("XDG_ACTIVATION_TOKEN");
}

void TForm::Close()
{
    if (QWidget* window = AllocatedHandle())
        window->close();
}

bool TForm::CloseQuery()
{
    bool canClose = true;
    bool answered = false;
    Dispatch(this, [&] {
        if (FOnCloseQuery)
            FOnCloseQuery(this, canClose);
        answered = true;
    });
    return answered && canClose;
}

void TForm::ReadForm(std::string_view resourceName, std::span<const TNamedHandler> handlers)
{
    const QString name = QString::fromLatin1(resourceName.data(), static_cast<qsizetype>(resourceName.size()));
    QFile resource(QStringLiteral(":/") + name);
    if (!resource.open(QIODevice::ReadOnly))
        throw EReadError(FmtLoadStr(SResNotFound, resourceName));
    const QByteArray stream = resource.readAll();
    ReadFormStream({reinterpret_cast<const std::uint8_t*>(stream.constData()), static_cast<std::size_t>(stream.size())},
                   handlers);
}

void TForm::ReadFormStream(std::span<const std::uint8_t> stream, std::span<const TNamedHandler> handlers)
{
    TFormReader(*this, stream, handlers).Read();
    Loaded();
}

QWidget* TForm::CreateWindowHandle(const TCreateParams&, QWidget*)
{
    auto* window = new TFormWindow(*this);
    window->setWindowTitle(Utf8ToQString(FCaption));
    ApplyFrame(*window);
    ApplyFont(*window);
    return window;
}

TWinControl* TForm::FindOwnedControl(std::string_view name) const
{
    for (TWinControl* control : findChildren<TWinControl*>(QString(), Qt::FindDirectChildrenOnly))
        if (control->Name() == name)
            return control;
    return nullptr;
}

void TForm::Loaded()
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (!FScaled || !screen || FPixelsPerInch <= 0)
        return;
    const int screenPixelsPerInch = qRound(screen->logicalDotsPerInchY());
    if (screenPixelsPerInch == FPixelsPerInch)
        return;
    // Rounded half away from zero, so that a negative font height scales as a positive one.
    const auto scale = [&](int value) {
        const long long magnitude = (std::llabs(value) * screenPixelsPerInch + FPixelsPerInch / 2) / FPixelsPerInch;
        return static_cast<int>(value < 0 ? -magnitude : magnitude);
    };
    for (TWinControl* control : findChildren<TWinControl*>(QString(), Qt::FindDirectChildrenOnly))
        control->SetBounds(scale(control->Left()), scale(control->Top()), scale(control->Width()),
                           scale(control->Height()));
    SetBounds(Left(), Top(), scale(ClientWidth()), scale(ClientHeight()));
    TFont font = FFont;
    font.SetHeight(scale(font.Height()));
    SetFont(font);
    FPixelsPerInch = screenPixelsPerInch;
}

void TForm::ApplyFrame(QWidget& window) const
{
    Qt::WindowFlags flags = Qt::Window;
    if (FBorderStyle == bsNone) {
        flags |= Qt::FramelessWindowHint;
    } else {
        flags |= Qt::CustomizeWindowHint | Qt::WindowTitleHint;
        if (FBorderIcons & biSystemMenu) {
            flags |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
            // A dialog frame shows the system menu only.
            if (FBorderStyle != bsDialog && (FBorderIcons & biMinimize))
                flags |= Qt::WindowMinimizeButtonHint;
            if (FBorderStyle == bsSizeable && (FBorderIcons & biMaximize))
                flags |= Qt::WindowMaximizeButtonHint;
        }
    }
    if (window.windowFlags() != flags) {
        const bool visible = window.isVisible();
        window.setWindowFlags(flags); // hides the window
        if (visible)
            window.show();
    }
    if (FBorderStyle == bsSizeable) {
        window.setMinimumSize(0, 0);
        window.setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
        window.resize(Width(), Height());
    } else {
        window.setFixedSize(Width(), Height());
    }
    ApplyFrameHints(window);
}

void TForm::ApplyFrameHints(QWidget& window) const
{
    if (FBorderStyle != bsNone)
        SetMotifHints(window, MotifHints(window.windowFlags(), FBorderStyle == bsSizeable));
}

void TForm::ApplyFont(QWidget& window) const
{
    window.setFont(FFont.Font());
    // The system's window-text colour leaves every control in the theme's colours, each text in
    // the colour the theme gives it over its own ground (a list's Text over its Base, which need
    // not be the window's). Only a colour of the form's own choosing is every control's text
    // colour. A palette that sets no role is the theme's, and follows it when it changes.
    QPalette palette;
    if (FFont.Color() != clWindowText) {
        const QColor color = ColorToQColor(FFont.Color());
        for (const QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
            palette.setColor(role, color);
    }
    window.setPalette(palette);
}

void TForm::WindowClosed()
{
    emit Closed();
}
