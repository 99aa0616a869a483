#pragma once
// For the report libraries that benchmarks load into a program (LD_PRELOAD): code to run once the
// program's first window has been painted. Any Qt Widgets program will do; it needs nothing of
// the program but Qt.

#include <functional>

class QWidget;

// Call from a Q_COREAPP_STARTUP_FUNCTION. The code is queued at the first paint of a window, so
// that it runs once that paint has reached the screen; it is given the window.
void CallAtFirstPaint(std::function<void(QWidget& window)> code);
