#pragma once
// A control with a window of its own. The window (a Qt widget) is created when first needed,
// from the parameters that CreateParams fills in, and re-created when a property needs a
// different window; the control itself, and what it holds, outlives its windows.
//
// Ownership: a control belongs to its owner (Qt object parent), which destroys it. The parent
// is the control whose window holds this control's window; a control's window belongs to the
// control, and Qt destroys it with the parent's window.

#include <QObject>
#include <QPointer>
#include <QWidget>

#include <cstdint>
#include <string>
#include <vector>

// What a control asks for when its window is created.
struct TCreateParams {
    std::string WinClassName;
    std::uint32_t Style = 0;
    int X = 0;
    int Y = 0;
    int Width = 0;
    int Height = 0;
};

class TWinControl : public QObject {
    Q_OBJECT

public:
    explicit TWinControl(QObject* owner);
    ~TWinControl() override;

    const std::string& Name() const { return FName; }
    void SetName(const std::string& name) { FName = name; }

    TWinControl* Parent() const { return FParent; }
    void SetParent(TWinControl* parent);

    int Left() const { return FLeft; }
    int Top() const { return FTop; }
    int Width() const { return FWidth; }
    int Height() const { return FHeight; }
    void SetBounds(int left, int top, int width, int height);

    // What assistive technology (a screen reader) calls the control, in UTF-8;
    // empty: what the window itself offers, such as a button's caption.
    const std::string& AccessibleName() const { return FAccessibleName; }
    void SetAccessibleName(const std::string& name);

    // Position in the parent's tab order; controls with a lower value come first.
    int TabOrder() const { return FTabOrder; }
    void SetTabOrder(int tabOrder);

    // The control's window, created first if there is none.
    QWidget* Handle();
    bool HandleAllocated() const { return !FHandle.isNull(); }
    // Creates the window if there is none yet.
    void HandleNeeded();

protected:
    // Fills in the parameters for creating the window: the base gives a visible child window
    // at the control's bounds.
    virtual void CreateParams(TCreateParams& params);
    // Makes the Qt widget for a window of the given parameters, as a child of parent (or a
    // top-level widget when parent is null).
    virtual QWidget* CreateWindowHandle(const TCreateParams& params, QWidget* parent) = 0;

    // The window, or null when there is none.
    QWidget* AllocatedHandle() const { return FHandle; }
    // Destroys the window and creates it again, running CreateParams again.
    void RecreateWnd();
    void DestroyHandle();

private:
    void CreateHandle();
    void UpdateTabOrder();

    std::string FName;
    std::string FAccessibleName;
    TWinControl* FParent = nullptr;
    std::vector<TWinControl*> FControls; // the controls this one is the parent of
    int FLeft = 0;
    int FTop = 0;
    int FWidth = 0;
    int FHeight = 0;
    int FTabOrder = 0;
    QPointer<QWidget> FHandle;
};
