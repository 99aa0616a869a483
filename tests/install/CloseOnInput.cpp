// Loaded into the installed program by the Wayland test (LD_PRELOAD), where nothing from outside
// can click a window: once the program's first window has been painted, it writes the line
// "painted" to standard output; when a line arrives on standard input, it closes that window,
// as its close button would.

#include "bench/support/FirstPaint.h"

#include <QCoreApplication>
#include <QSocketNotifier>
#include <QWidget>

#include <cstdio>
#include <unistd.h>

namespace {

void CloseOnInput()
{
    CallAtFirstPaint([](QWidget& window) {
        std::puts("painted");
        std::fflush(stdout);
        auto* input = new QSocketNotifier(STDIN_FILENO, QSocketNotifier::Read, &window);
        QObject::connect(input, &QSocketNotifier::activated, &window, [&window, input] {
            input->setEnabled(false);
            window.close();
        });
    });
}

} // namespace

Q_COREAPP_STARTUP_FUNCTION(CloseOnInput)
