#pragma once
// Qt's own texts in the user's language: the entry field's context menu, a message box's Yes and
// No, and the like. The program's own captions and messages are as they are in every language.

#include <QLocale>

class QCoreApplication;

// Loads Qt's translations for the locale's languages, from where Qt keeps them (Debian's
// qt6-translations-l10n), and installs them in the application, which owns them. Without
// translations for those languages Qt's texts stay as they are.
void LoadQtTranslations(QCoreApplication& application, const QLocale& locale = QLocale());
