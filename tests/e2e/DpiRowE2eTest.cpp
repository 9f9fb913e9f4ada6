// The DPI rows of the default skin through the real window: every column of a row, up to the
// edges where two stops meet, and every column of a knob, chooses a stop; none lets a press fall
// through to a window drag.
#include "tests/e2e/ProgramUnderX.h"

#include <QImage>

#include <gtest/gtest.h>

#include <algorithm>
#include <mutex>
#include <vector>

namespace virevur::test
{
namespace
{

TEST(DpiRowE2e, EdgesOfEveryStopChooseThatStop)
{
    if (!ProgramUnderX::available())
        GTEST_SKIP() << "needs an X server with XTest (DISPLAY)";
    ProgramUnderX app;
    ASSERT_TRUE(app.start());
    const SkinLayout& layout = app.program().layout();
    const QPoint windowAt = app.program().window().pos();
    const auto stepOf = [&](int level) {
        std::lock_guard lock(app.program().model().settingsLock);
        return int{app.program().model().workingSettings.dpiStep(level)};
    };

    const int level = 2;
    std::vector<int> entries; // the level's stops, left to right
    for (int step = 0; step < 5; ++step)
        entries.push_back(45 + 5 * level + step);
    std::sort(entries.begin(), entries.end(),
              [&](int a, int b) { return layout.mainEntries[a].x < layout.mainEntries[b].x; });

    // Each stop's first and last column, and the column right after it, which must be the next
    // stop's: a press there used to land between two stops and start a drag.
    struct Probe {
        int x;
        std::size_t stop; // index in entries
    };
    std::vector<Probe> probes;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const SkinEntry& stop = layout.mainEntries[entries[i]];
        probes.push_back({stop.x, i});
        probes.push_back({stop.x + stop.width - 1, i});
        if (i + 1 < entries.size())
            probes.push_back({stop.x + stop.width, i + 1});
    }
    // The knob on the last stop of the row: drawn seven pixels right of the stop, over as much
    // of the stop's size as its picture has. A press on any of it chooses that stop; its right
    // end once lay past the row, where a press dragged the window.
    const QImage knob(QString::fromStdString((app.appDir() / "skins" / "dpi_slider.jpg").string()));
    ASSERT_FALSE(knob.isNull());
    const SkinEntry& last = layout.mainEntries[entries.back()];
    const int knobLeft = last.x + 7;
    const int knobRight = knobLeft + std::min(last.width, knob.width()) - 1;
    for (const int x : {knobLeft, (knobLeft + knobRight) / 2, knobRight - 6, knobRight})
        probes.push_back({x, entries.size() - 1});

    const SkinEntry& first = layout.mainEntries[entries.front()];
    const int y = first.y + first.height / 2;
    for (const Probe& probe : probes) {
        const int step = (entries[probe.stop] - 45) % 5;
        // First another stop, so that the press under test has to change the step.
        app.clickEntry(layout.mainEntries[entries[(probe.stop + 2) % entries.size()]]);
        ASSERT_NE(stepOf(level), step);
        app.click({probe.x, y});
        EXPECT_EQ(stepOf(level), step)
            << "column " << probe.x << ", expected entry " << entries[probe.stop];
    }
    EXPECT_EQ(app.program().window().pos(), windowAt) << "no press moved the window";
}

} // namespace
} // namespace virevur::test
