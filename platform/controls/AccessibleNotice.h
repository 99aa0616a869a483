#pragma once
// A notice for a screen reader: a notification named by its text, in a widget's window, which
// Orca (with its default settings) speaks as it shows. Nothing shows on the screen; a notice that
// a person is to read as well shows it in a window of its own (a tooltip) and lasts as long as
// that window. One notice is up at a time: a new one takes the place of the one before it.
//
// Qt reports neither a tooltip window's showing nor, before Qt 6.8, an announcement; a notice
// reported as a notification's showing reaches AT-SPI with its text whole.

class QString;
class QWidget;

// Reports text shown as a notification in at's window, while an assistive tool listens, and the
// notice before it hidden. The notice is hidden when during, if given, hides or goes, or when at
// goes; else it stays up until the next one.
void ShowAccessibleNotice(QWidget& at, const QString& text, QWidget* during = nullptr);
