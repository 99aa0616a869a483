// The startup benchmark's reference: the phone list window as a plain Qt Widgets program would
// make it, with nothing of the platform: the same seven captioned controls in their places, in
// Arial 12 px, and the list file named on the command line loaded into the list by the same line
// rules (ReadLinesPlainly) before the window shows. The benchmark has it report its first paint
// as it has the phone list program report it.

#include "bench/support/PlainLines.h"

#include <QApplication>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QStringListModel>
#include <QWidget>

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    if (argc != 2)
        return 2;

    QWidget window;
    window.setWindowTitle("phone list");
    window.setFixedSize(573, 175);
    QFont font("Arial");
    font.setPixelSize(12);
    window.setFont(font);

    auto* list = new QListView(&window);
    list->setGeometry(8, 8, 273, 161);
    list->setUniformItemSizes(true);
    // In the program's tab order: the list, two buttons, the entry field, three buttons.
    const auto addButton = [&](const char* caption, int left, int top, int width) {
        (new QPushButton(caption, &window))->setGeometry(left, top, width, 25);
    };
    addButton("Sort Descending", 312, 48, 113);
    addButton("Sort Ascending", 312, 8, 113);
    (new QLineEdit(&window))->setGeometry(288, 128, 265, 22);
    addButton("add a string", 320, 96, 105);
    addButton("delete selected", 448, 8, 105);
    addButton("load list", 448, 48, 105);

    // The lines are Latin-1 here, which the benchmark's list is.
    QStringList lines;
    for (const std::string& line : ReadLinesPlainly(argv[1]))
        lines.push_back(QString::fromLatin1(line));
    auto* model = new QStringListModel(lines, &window);
    list->setModel(model);

    window.show();
    return application.exec();
}
