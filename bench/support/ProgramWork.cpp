#include "bench/support/ProgramWork.h"

#include "app/ListFile.h"
#include "component/QuorvelClass.h"
#include "platform/lists/TStringList.h"
#include "tests/support/ItemContents.h"
#include "tests/support/ListFilePaths.h"
#include "tests/support/TempDrive.h"

#include <QListView>
#include <QPixmap>

namespace {

// The items are made anew before each sort as the references' copies are: the texts of the sort
// before go first, then fresh copies are made in their order and become the items as they are.
// Assigning the texts one by one after a clear would instead take each new text's memory from
// what the texts before had freed, last freed first, which after a sort lies in the order that
// sort left: items spread over the heap where the references' copies lie in order.
template <class Command>
void SortBy(benchmark::State& state, const std::vector<std::string>& texts, Command command)
{
    const std::unique_ptr<TForm1> form = MakeProgramForm();
    TStrings& items = form->quorvel1->Items();
    for (auto _ : state) {
        state.PauseTiming();
        items.Clear();
        std::vector<std::string> fresh = texts;
        items.AssignTexts(std::move(fresh));
        state.ResumeTiming();
        command(*form);
    }
}

} // namespace

std::unique_ptr<TForm1> MakeProgramForm()
{
    RegisterQuorvel();
    return std::make_unique<TForm1>(nullptr);
}

void SortAscending(benchmark::State& state, const std::vector<std::string>& texts)
{
    SortBy(state, texts, [](TForm1& form) { form.Button1Click(form.Button1); });
}

void SortDescending(benchmark::State& state, const std::vector<std::string>& texts)
{
    SortBy(state, texts, [](TForm1& form) { form.Button2Click(form.Button2); });
}

void SaveList(benchmark::State& state, const std::vector<std::string>& texts)
{
    // The list folder with the list of an earlier save, which each save replaces.
    const TempDrive drive;
    WriteBytes(drive.HostPath(ListFileOnDrive()), ListFileOf(texts));
    const std::unique_ptr<TForm1> form = MakeProgramForm();
    Fill(form->quorvel1->Items(), texts);
    for (auto _ : state)
        WriteListFile(form->quorvel1->Items(), ListFilePath);
}

void LoadList(benchmark::State& state, const std::vector<std::string>& texts)
{
    const TempDrive drive;
    WriteBytes(drive.HostPath(ListFileOnDrive()), ListFileOf(texts));
    const std::unique_ptr<TForm1> form = MakeProgramForm();
    for (auto _ : state)
        form->Button5Click(form->Button5);
    if (form->quorvel1->Items().Count() != static_cast<int>(texts.size()))
        state.SkipWithError("the list did not load");
}

void RepaintList(benchmark::State& state, const std::vector<std::string>& texts)
{
    TStringList source;
    Fill(source, texts);
    TQuorvel listBox(nullptr);
    listBox.SetBounds(0, 0, RepaintWidth, RepaintHeight);
    auto& view = static_cast<QListView&>(*listBox.Handle());
    for (auto _ : state) {
        listBox.Items().Assign(source);
        LayOutAndPaint(view);
    }
}

void LayOutAndPaint(QListView& view)
{
    view.doItemsLayout();
    benchmark::DoNotOptimize(view.grab());
}
