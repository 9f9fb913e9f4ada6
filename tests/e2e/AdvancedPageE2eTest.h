#pragma once

#include "app/ProgramRuntime.h"
#include "macros/MacroTable.h"
#include "tests/e2e/ProgramUnderXTest.h"
#include "ui/MacroEditorPage.h"

#include <QProcess>

#include <filesystem>
#include <string>

namespace virevur::test
{

// A test of the running program that starts on the advanced page (the macro editor). Reads macro
// files back with virevurctl (VIREVUR_CTL_PATH).
class AdvancedPageE2eTest : public ProgramUnderXTest
{
protected:
    void SetUp() override
    {
        ProgramUnderXTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        app->clickEntry(layout().mainEntries[10]); // the advanced page
        ASSERT_NE(page().eventList(), nullptr);
    }
    MacroEditorPage& page() { return app->runtime().macroEditorPage(); }
    MacroTable& table() { return app->runtime().macros(); }

    // What `virevurctl macros FILE` prints; its exit status must be 0.
    std::string virevurctlMacros(const std::filesystem::path& file)
    {
        QProcess ctl;
        ctl.start(QStringLiteral(VIREVUR_CTL_PATH),
                  {QStringLiteral("macros"), QString::fromStdString(file.string())});
        EXPECT_TRUE(ctl.waitForFinished(10000));
        EXPECT_EQ(ctl.exitCode(), 0);
        return ctl.readAllStandardOutput().toStdString();
    }
};

} // namespace virevur::test
