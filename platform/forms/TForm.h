#pragma once
// A form: a top-level window (a plain QWidget, not a dialog, so that no button is a default
// button and Enter in an entry field triggers nothing) holding controls, built from its stored
// form description.
//
// A form of the program is a subclass, with Q_OBJECT (its class name is the class the
// description names), that reads its description in its constructor. The form converter makes
// from the description (add_form_header in FormResource.cmake) a class of the controls, which the
// form derives from too, as a Qt form class does from its Ui class: it holds a field for each
// control, finds them (FindControls) and names the handlers the description binds (Handlers):
//
//     class TMainForm : public TForm, public TMainFormControls {   // "app/TMainFormControls.h"
//         Q_OBJECT
//     public:
//         explicit TMainForm(QObject* owner);
//         void OkButtonClick(TWinControl* Sender);                 // OnClick = OkButtonClick
//     };
//
//     TMainForm::TMainForm(QObject* owner) : TForm(owner)
//     {
//         ReadForm("TMAINFORM", Handlers(*this));      // the resource from add_form_resource
//         FindControls(*this);
//     }
//
// Ownership: the form owns the controls its description creates (Qt object parent) and is
// their parent; the form itself belongs to its owner, the application object for the forms
// it creates.
//
// A form's bounds are those of its client area; the frame around it is the window system's.

#include "platform/controls/TFont.h"
#include "platform/controls/TWinControl.h"
#include "platform/errors/Exceptions.h"
#include "platform/errors/Messages.h"
#include "platform/events/TMethodEvent.h"

#include <QByteArray>

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

enum TFormBorderStyle {
    bsNone,     // no frame, no caption
    bsSingle,   // caption bar, not resizable
    bsSizeable, // caption bar, resizable
    bsDialog,   // caption bar, not resizable, with the system menu as its only border icon
};

enum TBorderIcon : std::uint8_t {
    biSystemMenu = 0x1,
    biMinimize = 0x2,
    biMaximize = 0x4,
};
// A set of TBorderIcon bits.
using TBorderIcons = std::uint8_t;

enum TPosition {
    poDesigned, // at Left, Top
    poDefault,  // where the window system puts it; the size stays as designed
};

// A handler that a form's description may bind an event to, by its name.
struct TNamedHandler {
    std::string_view Name;
    TMethod Handler;
};

// Asked before a form's window closes. CanClose is true when the handler is called; a handler
// that sets it to false keeps the window open.
using TCloseQueryEvent = TMethodEvent<TWinControl*, bool&>;

class TForm : public TWinControl {
    Q_OBJECT

public:
    explicit TForm(QObject* owner);
    ~TForm() override;

    // The caption bar's text, in UTF-8.
    const std::string& Caption() const { return FCaption; }
    void SetCaption(const std::string& caption);

    int ClientWidth() const { return Width(); }
    void SetClientWidth(int width);
    int ClientHeight() const { return Height(); }
    void SetClientHeight(int height);

    TFormBorderStyle BorderStyle() const { return FBorderStyle; }
    void SetBorderStyle(TFormBorderStyle style);
    TBorderIcons BorderIcons() const { return FBorderIcons; }
    void SetBorderIcons(TBorderIcons icons);

    TPosition Position() const { return FPosition; }
    void SetPosition(TPosition position) { FPosition = position; }

    // The font of the form and of every control on it.
    const TFont& Font() const { return FFont; }
    void SetFont(const TFont& font);

    // The screen resolution the form was designed at, and the text height it had there.
    int PixelsPerInch() const { return FPixelsPerInch; }
    void SetPixelsPerInch(int pixelsPerInch) { FPixelsPerInch = pixelsPerInch; }
    int TextHeight() const { return FTextHeight; }
    void SetTextHeight(int textHeight) { FTextHeight = textHeight; }
    // Whether reading the description rescales the form, its controls' bounds and its font
    // from PixelsPerInch to the screen's logical resolution.
    bool Scaled() const { return FScaled; }
    void SetScaled(bool scaled) { FScaled = scaled; }

    // Shows the window (creating it first) and activates it.
    void Show();
    // Brings the window to the front: shown again if it was minimised, raised and activated,
    // as far as the window system lets a program do that itself (on Wayland only with an
    // activation token, such as another program asking for the window passes on; empty for none).
    void BringToFront(const QByteArray& activationToken);
    // Closes the window, once CloseQuery allows it: the main form's closing ends the
    // application's message loop.
    void Close();

    // Called, through the dispatch, whenever the window is about to close: by Close or by the
    // user (the system menu's Close, Alt+F4).
    const TCloseQueryEvent& OnCloseQuery() const { return FOnCloseQuery; }
    void SetOnCloseQuery(const TCloseQueryEvent& event) { FOnCloseQuery = event; }
    // Whether the window may close: OnCloseQuery's answer, yes when it is empty, and no when it
    // raised an error (which the error box shows).
    bool CloseQuery();

    // The control of that name the form owns; raises EComponentError when there is none or
    // it is not a T (T has Q_OBJECT, as every control class does).
    template <class T>
    T* FindControl(std::string_view name) const
    {
        TWinControl* control = FindOwnedControl(name);
        if (!control)
            throw EComponentError(FmtLoadStr(SComponentNotFound, name));
        T* result = qobject_cast<T*>(control);
        if (!result)
            throw EComponentError(FmtLoadStr(SComponentWrongClass, name) + control->metaObject()->className() +
                                  ", not a " + T::staticMetaObject.className());
        return result;
    }

signals:
    // The window has been closed, by Close or by the user.
    void Closed();

protected:
    // Reads the form's description from the resource of that name (":/" + name), stored there
    // by add_form_resource: creates every control, sets every property and binds every event to
    // the handler of the name it gives, among handlers (each bound to the form, of whatever event
    // type its parameters fit). A damaged stream, an unknown class, property or handler, or a
    // description of another form class raises EReadError (EClassNotFound for a class) naming it.
    void ReadForm(std::string_view resourceName, std::span<const TNamedHandler> handlers = {});
    // The same from a form stream in memory.
    void ReadFormStream(std::span<const std::uint8_t> stream, std::span<const TNamedHandler> handlers = {});

    QWidget* CreateWindowHandle(const TCreateParams& params, QWidget* parent) override;

private:
    friend class TFormReader;
    friend class TFormWindow;

    TWinControl* FindOwnedControl(std::string_view name) const;
    // After reading: rescales when Scaled asks for it.
    void Loaded();
    // The window's flags and size constraints from BorderStyle, BorderIcons and the size.
    void ApplyFrame(QWidget& window) const;
    // ApplyFrame on the window, when there is one: after a change of what it follows.
    void Reframe();
    // What the window manager is told of the frame, once the native window exists (Qt's own
    // hints offer resizing on every frame).
    void ApplyFrameHints(QWidget& window) const;
    void ApplyFont(QWidget& window) const;
    void WindowClosed();

    std::string FCaption;
    TFormBorderStyle FBorderStyle = bsSizeable;
    TBorderIcons FBorderIcons = biSystemMenu | biMinimize | biMaximize;
    TPosition FPosition = poDesigned;
    TFont FFont;
    TCloseQueryEvent FOnCloseQuery;
    int FPixelsPerInch = 96;
    int FTextHeight = 15;
    bool FScaled = true;
};
