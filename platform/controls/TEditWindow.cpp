#include "platform/controls/TEditWindow.h"

#include "platform/controls/TEdit.h"

#include <QAccessibleWidget>
#include <QFontMetrics>

#include <optional>

namespace {

// What assistive technology sees of the entry field: its text, cursor and selection as the line
// edit has them, and edits that go through the field's rule.
class TEditAccessible final : public QAccessibleWidget,
                              public QAccessibleTextInterface,
                              public QAccessibleEditableTextInterface {
public:
    explicit TEditAccessible(TEditWindow* window) : QAccessibleWidget(window, QAccessible::EditableText) {}

    void* interface_cast(QAccessible::InterfaceType type) override
    {
        if (type == QAccessible::TextInterface)
            return static_cast<QAccessibleTextInterface*>(this);
        if (type == QAccessible::EditableTextInterface)
            return static_cast<QAccessibleEditableTextInterface*>(this);
        return QAccessibleWidget::interface_cast(type);
    }

    QString text(QAccessible::Text type) const override
    {
        return type == QAccessible::Value ? Window()->text() : QAccessibleWidget::text(type);
    }
    void setText(QAccessible::Text type, const QString& text) override
    {
        if (type == QAccessible::Value)
            Edit(text);
        else
            QAccessibleWidget::setText(type, text);
    }
    QAccessible::State state() const override
    {
        QAccessible::State state = QAccessibleWidget::state();
        state.readOnly = Window()->isReadOnly();
        state.editable = !state.readOnly;
        state.selectableText = true;
        return state;
    }

    // The text interface.
    void selection(int selectionIndex, int* startOffset, int* endOffset) const override
    {
        *startOffset = *endOffset = 0;
        if (selectionIndex != 0 || !Window()->hasSelectedText())
            return;
        *startOffset = Window()->selectionStart();
        *endOffset = *startOffset + static_cast<int>(Window()->selectedText().size());
    }
    int selectionCount() const override { return Window()->hasSelectedText() ? 1 : 0; }
    void addSelection(int startOffset, int endOffset) override { setSelection(0, startOffset, endOffset); }
    void removeSelection(int selectionIndex) override
    {
        if (selectionIndex == 0)
            Window()->deselect();
    }
    void setSelection(int selectionIndex, int startOffset, int endOffset) override
    {
        if (selectionIndex == 0)
            Window()->setSelection(startOffset, endOffset - startOffset);
    }
    int cursorPosition() const override { return Window()->cursorPosition(); }
    void setCursorPosition(int position) override { Window()->setCursorPosition(position); }
    QString text(int startOffset, int endOffset) const override
    {
        if (!IsRange(startOffset, endOffset))
            return {};
        return Window()->text().mid(startOffset, endOffset - startOffset);
    }
    int characterCount() const override { return static_cast<int>(Window()->text().size()); }
    QRect characterRect(int offset) const override { return Window()->CharacterRect(offset); }
    int offsetAtPoint(const QPoint& point) const override
    {
        return Window()->cursorPositionAt(Window()->mapFromGlobal(point));
    }
    void scrollToSubstring(int startIndex, int endIndex) override
    {
        // The line edit scrolls to show its cursor: the end first, then the start.
        Window()->setCursorPosition(endIndex);
        Window()->setCursorPosition(startIndex);
    }
    QString attributes(int offset, int* startOffset, int* endOffset) const override
    {
        *startOffset = *endOffset = offset;
        return {};
    }

    // The editable text interface: every edit is the whole new text, put to the field's rule. An
    // edit at an offset outside the text does nothing: the text would be padded out to it.
    void deleteText(int startOffset, int endOffset) override
    {
        if (IsRange(startOffset, endOffset))
            Edit(Window()->text().remove(startOffset, endOffset - startOffset));
    }
    void insertText(int offset, const QString& text) override
    {
        if (IsRange(offset, offset))
            Edit(Window()->text().insert(offset, text));
    }
    void replaceText(int startOffset, int endOffset, const QString& text) override
    {
        if (IsRange(startOffset, endOffset))
            Edit(Window()->text().replace(startOffset, endOffset - startOffset, text));
    }

private:
    TEditWindow* Window() const { return static_cast<TEditWindow*>(widget()); }

    // Whether the offsets are in order and within the text, its end included.
    bool IsRange(int startOffset, int endOffset) const
    {
        return 0 <= startOffset && startOffset <= endOffset && endOffset <= characterCount();
    }

    // Sets the edited text on the line edit when the field allows all of it; refuses it whole
    // when not.
    void Edit(const QString& text)
    {
        if (Window()->isReadOnly())
            return;
        TEdit& field = Window()->Field();
        if (const std::optional<char32_t> disallowed = field.FirstDisallowed(text))
            field.ReportRefused(*disallowed);
        else
            Window()->setText(text);
    }
};

QAccessibleInterface* EditAccessibleFactory(const QString& className, QObject* object)
{
    if (className == QLatin1String(TEditWindow::staticMetaObject.className()) && object->isWidgetType())
        return new TEditAccessible(static_cast<TEditWindow*>(object));
    return nullptr;
}

} // namespace

TEditWindow::TEditWindow(TEdit& field, const QString& text, QWidget* parent) : QLineEdit(text, parent), FField(field)
{
    [[maybe_unused]] static const bool factoryInstalled = (QAccessible::installFactory(EditAccessibleFactory), true);
}

QRect TEditWindow::CharacterRect(int offset) const
{
    const QString shown = text();
    if (offset < 0 || offset >= shown.size())
        return {};
    // Measured from the cursor, which the line edit places with its scrolling and margins.
    const QFontMetrics metrics(font());
    const QRect cursor = cursorRect();
    const int x = cursor.center().x() + metrics.horizontalAdvance(shown.left(offset)) -
        metrics.horizontalAdvance(shown.left(cursorPosition()));
    const QRect character(x, cursor.top(), metrics.horizontalAdvance(shown.at(offset)), cursor.height());
    return QRect(mapToGlobal(character.topLeft()), character.size());
}
