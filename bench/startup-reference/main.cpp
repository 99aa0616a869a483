// The startup benchmark's reference: the phone list window as a plain Qt Widgets program would
// make it, with nothing of the platform: the window and its controls as the program's form
// description gives them (TForm1Widgets.h, which the form converter makes from it), and the list
// file named on the command line loaded into the list by the same line rules
// (ReadLinesPlainly) before the window shows. The benchmark has it report its first paint as it
// has the phone list program report it.

#include "bench/startup-reference/TForm1Widgets.h"
#include "bench/support/PlainLines.h"

#include <QApplication>
#include <QStringListModel>

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    if (argc != 2)
        return 2;

    QWidget window;
    const TForm1Widgets widgets = SetUpTForm1Widgets(window);

    // The lines are Latin-1 here, which the benchmark's list is.
    QStringList lines;
    for (const std::string& line : ReadLinesPlainly(argv[1]))
        lines.push_back(QString::fromLatin1(line));
    auto* model = new QStringListModel(lines, &window);
    widgets.quorvel1->setModel(model);

    window.show();
    return application.exec();
}
