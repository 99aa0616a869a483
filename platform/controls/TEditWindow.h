#pragma once
// The window of an entry field (TEdit): a QLineEdit with an accessible interface of its own,
// through which screen readers and on-screen keyboards read and edit the text.
//
// It replaces Qt's own interface for a line edit (QAccessibleLineEdit), which puts only one of
// its edits to the line edit's validator: setText(Value) sets a text only when the validator
// finds it Acceptable, but insertText, deleteText and replaceText set the edited text with
// QLineEdit::setText, which keeps a text whatever the validator finds. A screen reader's edits
// take those three: AT-SPI's SetTextContents reaches replaceText over the whole text, its
// InsertText insertText and its DeleteText deleteText. Such a text would show, and be reported
// to the screen reader, before the field's put-back took it away (TEdit.h); and a value that
// Qt's interface refuses is refused without a word.
//
// This interface puts every edit, the value set included, to the field's rule before the line
// edit sees it: it sets only a text the field allows, and leaves a refused one out whole,
// telling the field's owner (TEdit::ReportRefused); the line edit never shows it and no change
// is reported for it. An edit at an offset outside 0 to the text's length does nothing (Qt's
// interface pads the text with spaces out to an insert's offset, however far).

#include <QLineEdit>

class TEdit;

class TEditWindow final : public QLineEdit {
    Q_OBJECT

public:
    // The field outlives the window.
    TEditWindow(TEdit& field, const QString& text, QWidget* parent);

    TEdit& Field() const { return FField; }
    // Where the character at offset is drawn, in global coordinates; empty past the text.
    QRect CharacterRect(int offset) const;

private:
    TEdit& FField;
};
