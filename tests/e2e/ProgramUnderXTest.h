#pragma once

#include "tests/e2e/ProgramUnderX.h"

#include <gtest/gtest.h>

#include <memory>

namespace virevur::test
{

// A test of the running program: started fresh for each test under the X server of DISPLAY,
// skipped where there is none.
class ProgramUnderXTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (!ProgramUnderX::available())
            GTEST_SKIP() << "needs an X server with XTest (DISPLAY)";
        app = std::make_unique<ProgramUnderX>();
        ASSERT_TRUE(app->start());
    }

    const SkinLayout& layout() { return app->program().layout(); }

    std::unique_ptr<ProgramUnderX> app;
};

} // namespace virevur::test
