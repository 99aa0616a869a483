// Loaded into a program by the startup benchmark (LD_PRELOAD), so that the program measured is
// the one that ships: as soon as the program's first window has been painted, it writes the line
// "painted" to standard output and quits.

#include "bench/support/FirstPaint.h"

#include <QCoreApplication>

#include <cstdio>

namespace {

void ReportFirstPaint()
{
    CallAtFirstPaint([](QWidget&) {
        std::puts("painted");
        std::fflush(stdout);
        QCoreApplication::quit();
    });
}

} // namespace

Q_COREAPP_STARTUP_FUNCTION(ReportFirstPaint)
