#include "profiles/ProfileSettings.h"

#include <stdexcept>
#include <string>

namespace virevur
{

namespace
{

// Slot and level numbers come from fixed tables in the callers; one out of range is a programming
// error, reported instead of reading or writing past the record.
void checkIndex(int value, int first, int last, const char* what)
{
    if (value < first || value > last)
        throw std::out_of_range(std::string(what) + " " + std::to_string(value) + " out of range");
}

} // namespace

FunctionCode& ProfileSettings::button(int n)
{
    checkIndex(n, 1, kButtonCount, "button");
    FunctionCode* const buttons[] = {&K1, &K2, &K3, &K4, &K5, &K6, &K7};
    return *buttons[n - 1];
}

FunctionCode ProfileSettings::button(int n) const
{
    return const_cast<ProfileSettings*>(this)->button(n);
}

std::uint8_t& ProfileSettings::dpiStep(int j)
{
    checkIndex(j, 0, kDpiLevelCount - 1, "DPI level");
    std::uint8_t* const steps[] = {&DPI_SET1, &DPI_SET2, &DPI_SET3, &DPI_SET4};
    return *steps[j];
}

std::uint8_t ProfileSettings::dpiStep(int j) const
{
    return const_cast<ProfileSettings*>(this)->dpiStep(j);
}

std::uint8_t& ProfileSettings::dpiEnabled(int j)
{
    checkIndex(j, 0, kDpiLevelCount - 1, "DPI level");
    std::uint8_t* const flags[] = {&DPI_SET_EN1, &DPI_SET_EN2, &DPI_SET_EN3, &DPI_SET_EN4};
    return *flags[j];
}

std::uint8_t ProfileSettings::dpiEnabled(int j) const
{
    return const_cast<ProfileSettings*>(this)->dpiEnabled(j);
}

int dpiForStep(int step)
{
    static constexpr int kDpi[] = {3200, 1200, 1600, 2000, 2400};
    return (step >= 0 && step <= 4) ? kDpi[step] : 1200;
}

} // namespace virevur
