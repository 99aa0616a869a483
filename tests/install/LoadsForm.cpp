// Loads a .ui file with QUiLoader as any program that loads forms does, finding custom widgets
// through the Designer plugins in Qt's plugin folders, and prints the class of the widget named
// quorvel1 and its items, one line each. Exit code 1 when the form or the widget cannot be had.
//
// Usage: loads-form FORM.ui

#include <QApplication>
#include <QFile>
#include <QTextStream>
#include <QUiLoader>
#include <QWidget>

#include <memory>

int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    QTextStream out(stdout);
    QTextStream err(stderr);
    if (argc != 2) {
        err << "usage: loads-form FORM.ui\n";
        return 1;
    }
    QFile file(QString::fromLocal8Bit(argv[1]));
    if (!file.open(QIODevice::ReadOnly)) {
        err << file.errorString() << '\n';
        return 1;
    }
    QUiLoader loader;
    const std::unique_ptr<QWidget> form(loader.load(&file));
    QWidget* list = form ? form->findChild<QWidget*>(QStringLiteral("quorvel1")) : nullptr;
    if (!list) {
        err << "no widget quorvel1: " << loader.errorString() << '\n';
        return 1;
    }
    out << list->metaObject()->className() << '\n' << list->property("items").toStringList().join(u',') << '\n';
    return 0;
}
