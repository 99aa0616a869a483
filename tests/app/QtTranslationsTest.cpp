// Qt's own texts in the program (a context menu, Yes and No) follow the user's language.
#include "app/QtTranslations.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTranslator>

#include <gtest/gtest.h>

namespace {

// Loads Qt's translations for the locale for the test's length, and drops them again.
class TQtTranslationsFor {
public:
    explicit TQtTranslationsFor(const char* locale) { LoadQtTranslations(*qApp, QLocale(locale)); }
    ~TQtTranslationsFor() { qDeleteAll(qApp->findChildren<QTranslator*>(Qt::FindDirectChildrenOnly)); }
};

QString YesButtonText()
{
    QMessageBox box;
    box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
    return box.button(QMessageBox::Yes)->text();
}

} // namespace

// Qt's own texts, such as a message box's Yes and the entry field's context menu, are in the
// user's language where Qt has translations for it (qt6-translations-l10n), and as they are
// where it has none.
TEST(QtTranslations, QtsOwnTextsFollowTheUsersLanguage)
{
    {
        const TQtTranslationsFor german("de_DE");
        EXPECT_EQ(YesButtonText(), "&Ja");
        EXPECT_EQ(QCoreApplication::translate("QLineEdit", "&Undo"), QString::fromUtf8("&Rückgängig"));
    }
    EXPECT_EQ(YesButtonText(), "&Yes");
    {
        const TQtTranslationsFor none("tlh");
        EXPECT_EQ(YesButtonText(), "&Yes");
    }
}
