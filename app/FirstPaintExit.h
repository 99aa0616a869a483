#pragma once
// For the startup benchmark only: when the environment variable PHONELIST_EXIT_AFTER_FIRST_PAINT
// is set, the program writes the line "painted" to standard output as soon as its main window
// has been painted for the first time, and quits.

class QWidget;

void ExitAfterFirstPaintWhenAsked(QWidget* window);
