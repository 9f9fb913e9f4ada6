#pragma once

#include "macros/MacroFile.h"
#include "platform/fake/RecordingWindowPort.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

namespace virevur
{

// The macros a macro file holds, in slot order, read as the program reads them; a file the
// program cannot load fails the calling test.
inline std::vector<MacroRecord> macrosIn(const std::filesystem::path& file)
{
    MacroTable table;
    RecordingWindowPort silent;
    EXPECT_TRUE(loadMacroFile(table, file, silent));
    std::vector<MacroRecord> records;
    for (int slot = 0; slot < table.macroCount(); ++slot)
        records.push_back(table.record(slot));
    return records;
}

} // namespace virevur
