#pragma once
// The program's connection to the window system: the QApplication, made only when there is a
// display to show the window on. When there is none, or Qt cannot reach the one named, or the
// Qt platform plugin for it is not installed, it says so in one line on standard error instead
// of Qt's abort; a missing plugin is named with the package that brings it.

#include <QApplication>

#include <memory>

struct TCommandLine;

// Makes the QApplication from the program's arguments (Qt takes its own options from them;
// argc and argv must outlive it). Returns null, having said why on standard error, when no
// display is named at all, or when Qt cannot open the one named or has no plugin for it.
std::unique_ptr<QApplication> OpenWindowSystem(int& argc, char** argv, const TCommandLine& commandLine);
