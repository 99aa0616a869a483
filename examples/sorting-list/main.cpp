// A small window holding the sorting list box, with a button for each way to sort it: the
// list box's own locale order, and a comparison of the program's that turns it round.
//
// With --print it sorts each way once, printing the items after each sort, and ends: the
// window's run as a test sees it.

#include <quorvel/QuorvelListBox.h>

#include <QApplication>
#include <QHBoxLayout>
#include <QPushButton>
#include <QTextStream>
#include <QVBoxLayout>

int main(int argc, char* argv[])
{
    QApplication application(argc, argv);

    QWidget window;
    window.setWindowTitle(QStringLiteral("sorting list box"));
    auto* list = new QuorvelListBox;
    list->setItems({QStringLiteral("delta"), QStringLiteral("Alpha"), QStringLiteral("echo"), QStringLiteral("charlie"),
                    QStringLiteral("Bravo")});
    auto* ascending = new QPushButton(QStringLiteral("Sort Ascending"));
    auto* descending = new QPushButton(QStringLiteral("Sort Descending"));

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(ascending);
    buttons->addWidget(descending);
    auto* layout = new QVBoxLayout(&window);
    layout->addWidget(list);
    layout->addLayout(buttons);

    // No comparison: the locale's order, letter case counting.
    QObject::connect(ascending, &QPushButton::clicked, list, [list] { list->setComparison({}); });
    QObject::connect(descending, &QPushButton::clicked, list, [list] {
        list->setComparison([](const QString& s1, const QString& s2) { return QString::localeAwareCompare(s2, s1); });
    });
    QObject::connect(list, &QuorvelListBox::errorOccurred, &window,
                     [](const QString& message) { QTextStream(stderr) << message << '\n'; });

    window.show();
    if (!application.arguments().contains(QStringLiteral("--print")))
        return application.exec();

    QTextStream out(stdout);
    for (QPushButton* button : {ascending, descending}) {
        button->click();
        out << button->text() << ": " << list->items().join(QStringLiteral(", ")) << '\n';
    }
    out << "shown: " << (list->isVisible() && list->about() == 0.99 ? "yes" : "no") << '\n';
    return 0;
}
