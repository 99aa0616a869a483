#pragma once
// The window of an entry field (TEdit): a QLineEdit whose accessible interface, which screen
// readers and on-screen keyboards read and edit the text through, puts every edit to the
// field's check first. Qt's own interface for a line edit sets any text it is given, past every
// check; this one sets only a text the field takes, and leaves a refused one out whole, so that
// the line edit never shows it and no change is reported for it.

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
