#pragma once
// What the program does, as the goals and the scaling table measure it: its own window (TForm1,
// made from its stored form description, not shown) and its commands, on a drive C: of its own.
// Each is a benchmark body over the texts given.

#include "app/TForm1.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

// The program's window, made as the program makes it.
std::unique_ptr<TForm1> MakeProgramForm();

// "Sort Ascending" (the empty event) and "Sort Descending" (the program's own handler) on the
// list box holding the texts; the items are made anew from fresh copies of the texts in their
// first order, untimed, before each sort, as the references' copies are. CPU time.
void SortAscending(benchmark::State& state, const std::vector<std::string>& texts);
void SortDescending(benchmark::State& state, const std::vector<std::string>& texts);

// Saving the list box holding the texts (WriteListFile), and "load list" (ReadListFile into the
// list box) of a list file holding them. Real time: a save waits for the disk.
void SaveList(benchmark::State& state, const std::vector<std::string>& texts);
void LoadList(benchmark::State& state, const std::vector<std::string>& texts);

// Replacing a list box's contents with the texts, then one layout and one paint of its window.
// CPU time.
void RepaintList(benchmark::State& state, const std::vector<std::string>& texts);

// The size of the list box's window in that benchmark, and its layout and paint, for a reference
// that does the same.
inline constexpr int RepaintWidth = 400;
inline constexpr int RepaintHeight = 300;
void LayOutAndPaint(class QListView& view);
