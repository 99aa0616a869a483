// Loaded into the phone list program by the scaling table's command (LD_PRELOAD), so that the
// memory measured is the shipped program's: once the program's window has been painted and its
// list shows as many entries as PEAK_MEMORY_ITEMS says, it writes the program's peak memory
// ("peak loaded <KiB>"), then clicks "Sort Ascending" and "Sort Descending" in turn, writing the
// peak after each has been painted ("peak ascending <KiB>", "peak descending <KiB>"), and quits.

#include "bench/support/FirstPaint.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QListView>
#include <QTimer>
#include <QWidget>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

namespace {

// The most memory the process has held at once (VmHWM), in KiB.
long PeakKiB()
{
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("VmHWM:", 0) == 0)
            return std::strtol(line.c_str() + 6, nullptr, 10);
    return -1;
}

void Report(const char* stage)
{
    std::printf("peak %s %ld\n", stage, PeakKiB());
    std::fflush(stdout);
}

void ClickAndReport(QWidget& window, const QString& caption, const char* stage)
{
    for (QAbstractButton* button : window.findChildren<QAbstractButton*>())
        if (button->text() == caption)
            button->click();
    QCoreApplication::processEvents();
    window.repaint();
    Report(stage);
}

// Checks every few milliseconds whether the list holds all its entries, then goes through the
// stages.
void RunStages(QWidget* window)
{
    const int items = std::atoi(std::getenv("PEAK_MEMORY_ITEMS") ? std::getenv("PEAK_MEMORY_ITEMS") : "0");
    auto* poll = new QTimer(window);
    QObject::connect(poll, &QTimer::timeout, window, [window, poll, items] {
        const auto* list = window->findChild<QListView*>();
        if (!list || !list->model() || list->model()->rowCount() < items)
            return;
        poll->stop();
        window->repaint();
        Report("loaded");
        ClickAndReport(*window, "Sort Ascending", "ascending");
        ClickAndReport(*window, "Sort Descending", "descending");
        QCoreApplication::quit();
    });
    poll->start(5);
}

void ReportPeaks()
{
    CallAtFirstPaint([](QWidget& window) { RunStages(&window); });
}

} // namespace

Q_COREAPP_STARTUP_FUNCTION(ReportPeaks)
