// The macro editor in the whole program (the simulated mouse, the generated skin, offscreen):
// rebuilding the event list of a macro of 254 events, and opening the advanced page.
#include "app/ProgramRuntime.h"
#include "macros/MacroEditor.h"
#include "macros/MacroTable.h"
#include "platform/fake/RecordingInputSynth.h"
#include "platform/fake/RecordingShell.h"
#include "platform/fake/SimulatedMouse.h"
#include "tests/QtTestSupport.h"
#include "ui/MacroEditorPage.h"

#include <QApplication>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>

using namespace virevur;

namespace
{

// One program for all benchmarks; the process ends without tearing its threads down, as the
// program itself does.
struct BenchProgram {
    QTemporaryDir folder;
    SimulatedMouse mouse;
    RecordingInputSynth input;
    RecordingShell shell;
    std::unique_ptr<ProgramRuntime> runtime;
    bool ready = false;

    BenchProgram()
    {
        if (!test::copyProgramFolder(QStringLiteral(VIREVUR_APP_DIR), folder.path()))
            return;
        runtime =
            std::make_unique<ProgramRuntime>(mouse, folder.path().toStdString(), input, shell);
        ready = runtime->initialise();
    }
};

BenchProgram& program()
{
    static BenchProgram instance;
    return instance;
}

// A macro of 254 events, the most an edit can make: key presses and releases, 30 ms apart.
int addLongMacro(MacroTable& table)
{
    const int slot = table.addMacro(u"254").index;
    MacroRecord record = table.record(slot);
    record.eventCount = 254;
    for (std::size_t k = 0; k < 254; ++k)
        record.setEvent(k, {static_cast<std::uint8_t>(65 + k / 2 % 26),
                            static_cast<std::uint8_t>(k % 2 + 1), 30});
    table.setRecord(slot, record);
    return slot;
}

void settle()
{
    QCoreApplication::processEvents();
}

// showMacroEvents alone: 507 lines removed and appended, one selected.
void BM_ShowMacroEvents254(benchmark::State& state)
{
    BenchProgram& bench = program();
    if (!bench.ready) {
        state.SkipWithError("the program did not start (build virevur_skin_assets)");
        return;
    }
    ZERA_VidurDlg& window = bench.runtime->program().window();
    window.pointer().goToAdvancedPage();
    settle();
    MacroEditor& editor = bench.runtime->macroEditor();
    const int slot = addLongMacro(bench.runtime->macros());
    editor.setSelectedLine(506);
    for (auto _ : state) {
        editor.showMacroEvents(slot);
        // The list lays its lines out and the window repaints, as the user sees it.
        if (state.range(0))
            settle();
    }
    state.SetLabel(state.range(0) ? "with layout and paint" : "list rebuilt");
    window.pointer().goToMainPage();
    settle();
}
BENCHMARK(BM_ShowMacroEvents254)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// From the press on the advanced tab to the page painted with its controls and macro list.
void BM_OpenAdvancedPage(benchmark::State& state)
{
    BenchProgram& bench = program();
    if (!bench.ready) {
        state.SkipWithError("the program did not start (build virevur_skin_assets)");
        return;
    }
    ZERA_VidurDlg& window = bench.runtime->program().window();
    for (auto _ : state) {
        window.pointer().goToAdvancedPage();
        settle();
        state.PauseTiming();
        window.pointer().goToMainPage();
        settle();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_OpenAdvancedPage)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::fflush(nullptr);
    std::_Exit(0);
}
