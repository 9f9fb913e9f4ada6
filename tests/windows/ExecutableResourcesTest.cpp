// What every Windows program of the build carries (the programs in the build tree's app folder,
// read back as resources): the icon in each size the skin generator draws, the application
// manifest and the version information. This test program is built the same way, so its own
// process shows what the manifest does: UTF-8 as the active code page, per-monitor v2 DPI
// awareness and common controls 6.
#include "platform/ProcessPaths.h"
#include "ui/win32/ResourceIds.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <filesystem>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include <windows.h>

namespace fs = std::filesystem;

namespace
{

fs::path programsDir()
{
    return (virevur::executableDir() / VIREVUR_PROGRAMS_DIR).lexically_normal();
}

std::vector<fs::path> builtPrograms()
{
    std::vector<fs::path> programs;
    std::error_code error;
    for (const fs::directory_entry& entry : fs::directory_iterator(programsDir(), error)) {
        if (entry.path().extension() == ".exe")
            programs.push_back(entry.path());
    }
    std::sort(programs.begin(), programs.end());
    return programs;
}

// The bytes of one resource of a module (nullptr: this program); empty when there is none.
std::string_view resourceBytes(HMODULE module, LPCWSTR type, LPCWSTR name)
{
    HRSRC found = FindResourceW(module, name, type);
    if (!found)
        return {};
    HGLOBAL loaded = LoadResource(module, found);
    const void* data = loaded ? LockResource(loaded) : nullptr;
    if (!data)
        return {};
    return {static_cast<const char*>(data), SizeofResource(module, found)};
}

// A program's file opened for its resources only: nothing of it runs.
class ResourceModule
{
public:
    explicit ResourceModule(const fs::path& file)
        : m_module(LoadLibraryExW(file.c_str(), nullptr,
                                  LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE))
    {
    }
    ~ResourceModule()
    {
        if (m_module)
            FreeLibrary(m_module);
    }
    ResourceModule(const ResourceModule&) = delete;
    ResourceModule& operator=(const ResourceModule&) = delete;

    HMODULE get() const { return m_module; }

    std::string_view resource(LPCWSTR type, LPCWSTR name) const
    {
        return resourceBytes(m_module, type, name);
    }

private:
    HMODULE m_module;
};

std::string_view ownManifest()
{
    return resourceBytes(nullptr, RT_MANIFEST, CREATEPROCESS_MANIFEST_RESOURCE_ID);
}

// The entries of an icon group as the resource compiler stores them (the .ico directory with
// resource ids in place of file offsets).
#pragma pack(push, 2)
struct IconGroupEntry {
    BYTE width; // 0 for 256
    BYTE height;
    BYTE colorCount;
    BYTE reserved;
    WORD planes;
    WORD bitCount;
    DWORD bytesInResource;
    WORD id;
};
struct IconGroupHeader {
    WORD reserved;
    WORD type; // 1: icons
    WORD count;
};
#pragma pack(pop)

std::wstring versionString(const std::vector<char>& info, const wchar_t* name)
{
    void* value = nullptr;
    UINT length = 0;
    const std::wstring key = std::wstring(L"\\StringFileInfo\\040904B0\\") + name;
    if (!VerQueryValueW(info.data(), key.c_str(), &value, &length) || length == 0)
        return {};
    return static_cast<const wchar_t*>(value);
}

BOOL CALLBACK collectIconGroup(HMODULE, LPCWSTR, LPWSTR name, LONG_PTR groups)
{
    reinterpret_cast<std::vector<LPCWSTR>*>(groups)->push_back(name);
    return TRUE;
}

class ProgramResources : public ::testing::TestWithParam<fs::path>
{
protected:
    void SetUp() override
    {
        ASSERT_NE(m_module.get(), nullptr) << GetParam() << ": error " << GetLastError();
    }

    ResourceModule m_module{GetParam()};
};

TEST(BuiltPrograms, IncludeTheCommandLineTool)
{
    const std::vector<fs::path> programs = builtPrograms();
    EXPECT_NE(std::find(programs.begin(), programs.end(), programsDir() / "virevurctl.exe"),
              programs.end())
        << "looked in " << programsDir();
}

TEST_P(ProgramResources, CarryTheManifestOfThisTest)
{
    const std::string_view manifest =
        m_module.resource(RT_MANIFEST, CREATEPROCESS_MANIFEST_RESOURCE_ID);
    ASSERT_FALSE(ownManifest().empty());
    EXPECT_EQ(manifest, ownManifest());
    // What no process under Wine shows: the rights it asks for and the systems it was made for.
    EXPECT_NE(manifest.find(R"(<requestedExecutionLevel level="asInvoker")"), manifest.npos);
    EXPECT_NE(manifest.find(R"(<supportedOS Id="{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}"/>)"),
              manifest.npos);
}

TEST_P(ProgramResources, CarryTheIconInEverySizeAsTheFirstIcon)
{
    std::vector<LPCWSTR> groups;
    EnumResourceNamesW(m_module.get(), RT_GROUP_ICON, collectIconGroup,
                       reinterpret_cast<LONG_PTR>(&groups));
    // Explorer shows the first group: named ones would come before every numbered one.
    ASSERT_FALSE(groups.empty());
    for (LPCWSTR group : groups)
        ASSERT_TRUE(IS_INTRESOURCE(group));
    EXPECT_EQ(reinterpret_cast<ULONG_PTR>(groups.front()), ULONG_PTR{IDI_VIREVUR});

    const std::string_view group = m_module.resource(RT_GROUP_ICON, MAKEINTRESOURCEW(IDI_VIREVUR));
    ASSERT_GE(group.size(), sizeof(IconGroupHeader));
    const auto* header = reinterpret_cast<const IconGroupHeader*>(group.data());
    ASSERT_EQ(header->type, 1);
    ASSERT_EQ(group.size(), sizeof(IconGroupHeader) + header->count * sizeof(IconGroupEntry));
    const auto* entries = reinterpret_cast<const IconGroupEntry*>(header + 1);
    std::set<int> sizes;
    for (int i = 0; i < header->count; ++i) {
        const int width = entries[i].width == 0 ? 256 : entries[i].width;
        EXPECT_EQ(entries[i].height == 0 ? 256 : entries[i].height, width);
        EXPECT_EQ(entries[i].bitCount, 32) << width << " pixels";
        sizes.insert(width);
    }
    const std::vector<int> expected{VIREVUR_ICON_SIZES};
    EXPECT_EQ(sizes, std::set<int>(expected.begin(), expected.end()));

    // Each size loads as an icon of that size, the 256-pixel PNG entry included.
    for (int size : expected) {
        HICON icon = static_cast<HICON>(LoadImageW(m_module.get(), MAKEINTRESOURCEW(IDI_VIREVUR),
                                                   IMAGE_ICON, size, size, LR_DEFAULTCOLOR));
        ASSERT_NE(icon, nullptr) << size << " pixels";
        ICONINFO info{};
        ASSERT_TRUE(GetIconInfo(icon, &info));
        BITMAP bitmap{};
        GetObjectW(info.hbmColor, sizeof bitmap, &bitmap);
        EXPECT_EQ(bitmap.bmWidth, size);
        EXPECT_EQ(bitmap.bmHeight, size);
        EXPECT_EQ(bitmap.bmBitsPixel, 32) << size << " pixels";
        DeleteObject(info.hbmColor);
        DeleteObject(info.hbmMask);
        DestroyIcon(icon);
    }
}

TEST_P(ProgramResources, CarryTheProjectsVersion)
{
    const std::wstring file = GetParam().wstring();
    DWORD ignored = 0;
    const DWORD size = GetFileVersionInfoSizeW(file.c_str(), &ignored);
    ASSERT_GT(size, 0u);
    std::vector<char> info(size);
    ASSERT_TRUE(GetFileVersionInfoW(file.c_str(), 0, size, info.data()));

    VS_FIXEDFILEINFO* fixed = nullptr;
    UINT length = 0;
    ASSERT_TRUE(VerQueryValueW(info.data(), L"\\", reinterpret_cast<void**>(&fixed), &length));
    ASSERT_EQ(length, sizeof(VS_FIXEDFILEINFO));
    EXPECT_EQ(fixed->dwFileVersionMS,
              static_cast<DWORD>(MAKELONG(VIREVUR_VERSION_MINOR, VIREVUR_VERSION_MAJOR)));
    EXPECT_EQ(fixed->dwFileVersionLS, static_cast<DWORD>(MAKELONG(0, VIREVUR_VERSION_PATCH)));
    EXPECT_EQ(fixed->dwProductVersionMS, fixed->dwFileVersionMS);
    EXPECT_EQ(fixed->dwProductVersionLS, fixed->dwFileVersionLS);
    EXPECT_EQ(fixed->dwFileType, static_cast<DWORD>(VFT_APP));

    EXPECT_EQ(versionString(info, L"ProductName"), L"Virevur");
    EXPECT_EQ(versionString(info, L"ProductVersion"), L"" VIREVUR_VERSION);
    EXPECT_EQ(versionString(info, L"FileVersion"), L"" VIREVUR_VERSION);
    EXPECT_EQ(versionString(info, L"OriginalFilename"), GetParam().filename().wstring());
    EXPECT_FALSE(versionString(info, L"FileDescription").empty());
}

INSTANTIATE_TEST_SUITE_P(Built, ProgramResources, ::testing::ValuesIn(builtPrograms()),
                         [](const ::testing::TestParamInfo<fs::path>& info) {
                             std::string name = info.param.stem().string();
                             std::replace_if(
                                 name.begin(), name.end(),
                                 [](char c) {
                                     return !std::isalnum(static_cast<unsigned char>(c));
                                 },
                                 '_');
                             return name;
                         });

// What the manifest does to a process, seen in this one.
TEST(ManifestInEffect, NarrowFunctionsUseUtf8)
{
    EXPECT_EQ(GetACP(), static_cast<UINT>(CP_UTF8));
    // A narrow name reaches the file system as the UTF-8 text it is.
    const fs::path folder =
        fs::temp_directory_path() / ("virevur-acp-" + std::to_string(GetCurrentProcessId()));
    fs::create_directories(folder);
    const std::string narrow = folder.string() + "\\\xE5\xAE\x8F.dat"; // 宏.dat
    HANDLE file = CreateFileA(narrow.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, 0, nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    CloseHandle(file);
    EXPECT_TRUE(fs::exists(folder / L"\u5B8F.dat"));
    fs::remove_all(folder);
}

TEST(ManifestInEffect, PerMonitorV2DpiAware)
{
    // The setting as the system reads it from the process's manifest: Wine 8 makes every
    // process per-monitor aware, with a manifest or without, so the awareness alone shows little.
    std::wstring setting(64, L'\0');
    SIZE_T length = 0;
    ASSERT_TRUE(QueryActCtxSettingsW(0, nullptr,
                                     L"http://schemas.microsoft.com/SMI/2016/WindowsSettings",
                                     L"dpiAwareness", setting.data(), setting.size(), &length))
        << "error " << GetLastError();
    setting.resize(wcslen(setting.c_str()));
    EXPECT_EQ(setting, L"PerMonitorV2");

    const DPI_AWARENESS_CONTEXT context = GetThreadDpiAwarenessContext();
    EXPECT_EQ(GetAwarenessFromDpiAwarenessContext(context), DPI_AWARENESS_PER_MONITOR_AWARE);
    // Wine 8 knows no second version of per-monitor awareness as a context of its own.
    if (IsValidDpiAwarenessContext(DPI_AWARENESS_CONTEXT_PER_MONITOR_AWARE_V2)) {
        EXPECT_TRUE(
            AreDpiAwarenessContextsEqual(context, DPI_AWARENESS_CONTEXT_PER_MONITOR_AWARE_V2));
    }
}

// The process's activation context sends comctl32.dll to the side-by-side common controls 6.
// (Wine's comctl32 reports version 5.81 from DllGetVersion whichever copy is loaded, so the
// assembly is asked instead.)
TEST(ManifestInEffect, CommonControlsVersion6)
{
    ACTCTX_SECTION_KEYED_DATA redirection{};
    redirection.cbSize = sizeof redirection;
    ASSERT_TRUE(FindActCtxSectionStringW(FIND_ACTCTX_SECTION_KEY_RETURN_HACTCTX, nullptr,
                                         ACTIVATION_CONTEXT_SECTION_DLL_REDIRECTION,
                                         L"comctl32.dll", &redirection))
        << "error " << GetLastError();
    DWORD index = redirection.ulAssemblyRosterIndex;
    SIZE_T needed = 0;
    QueryActCtxW(0, redirection.hActCtx, &index, AssemblyDetailedInformationInActivationContext,
                 nullptr, 0, &needed);
    ASSERT_GT(needed, 0u);
    std::vector<char> buffer(needed);
    ASSERT_TRUE(QueryActCtxW(0, redirection.hActCtx, &index,
                             AssemblyDetailedInformationInActivationContext, buffer.data(),
                             buffer.size(), &needed));
    ReleaseActCtx(redirection.hActCtx);
    const auto* assembly =
        reinterpret_cast<const ACTIVATION_CONTEXT_ASSEMBLY_DETAILED_INFORMATION*>(buffer.data());
    const std::wstring identity = assembly->lpAssemblyEncodedAssemblyIdentity;
    EXPECT_EQ(identity.rfind(L"Microsoft.Windows.Common-Controls,", 0), 0u);
    EXPECT_NE(identity.find(L"version=\"6."), identity.npos);

    HMODULE controls = LoadLibraryW(L"comctl32.dll");
    ASSERT_NE(controls, nullptr);
    std::wstring loaded(MAX_PATH, L'\0');
    loaded.resize(GetModuleFileNameW(controls, loaded.data(), MAX_PATH));
    FreeLibrary(controls);
    const std::wstring folder = assembly->lpAssemblyDirectoryName;
    ASSERT_FALSE(folder.empty());
    EXPECT_NE(loaded.find(folder), loaded.npos) << "loaded " << fs::path(loaded);
}

} // namespace
