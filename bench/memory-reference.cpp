// The scaling table's memory reference: a bare QListWidget, the list file named on the command
// line read into it by the list file's line rules (ReadLinesPlainly), each line from UTF-8 as the
// program holds its entries, shown at the program's list's size in a window of the program's size. The peak memory
// report loaded into it reports its peak once it shows every line, as it does for the program.

#include "bench/support/PlainLines.h"

#include <QApplication>
#include <QListWidget>
#include <QStringList>
#include <QWidget>

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    if (argc != 2)
        return 2;
    QStringList lines;
    for (const std::string& line : ReadLinesPlainly(argv[1]))
        lines.push_back(QString::fromUtf8(line.data(), static_cast<qsizetype>(line.size())));
    // In a window of its own, where the report looks for the list.
    QWidget window;
    auto* list = new QListWidget(&window);
    list->setUniformItemSizes(true);
    list->addItems(lines);
    list->setGeometry(8, 8, 273, 161);
    window.resize(573, 175);
    window.show();
    return QApplication::exec();
}
