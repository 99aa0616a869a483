// A plain Qt list widget in a window of its own, with nothing of the program's: the
// accessibility test first shows with it that it hears Qt's own accessibility events over the
// bus, so that a listener that hears nothing cannot pass.
//
// Usage: plain_list   (a window "plain list" whose list "plain list" holds the item "plain item")

#include <QApplication>
#include <QListWidget>
#include <QVBoxLayout>
#include <QWidget>

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    QWidget window;
    window.setWindowTitle("plain list");
    auto* list = new QListWidget(&window);
    list->setAccessibleName("plain list");
    list->addItem("plain item");
    auto* layout = new QVBoxLayout(&window);
    layout->addWidget(list);
    window.show();
    return QApplication::exec();
}
