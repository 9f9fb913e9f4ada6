#include "platform/windows/PosixFiles.h"

#include <cerrno>
#include <cstring>
#include <string>

#include <windows.h>

namespace
{

int fail(DWORD error)
{
    switch (error) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
    case ERROR_INVALID_NAME:
    case ERROR_BAD_NETPATH:
        errno = ENOENT;
        break;
    case ERROR_ALREADY_EXISTS:
    case ERROR_FILE_EXISTS:
        errno = EEXIST;
        break;
    case ERROR_ACCESS_DENIED:
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION:
    case ERROR_WRITE_PROTECT:
        errno = EACCES;
        break;
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
        errno = ENOSPC;
        break;
    case ERROR_NOT_SAME_DEVICE:
        errno = EXDEV;
        break;
    case ERROR_DIR_NOT_EMPTY:
        errno = ENOTEMPTY;
        break;
    case ERROR_NOT_SUPPORTED:
    case ERROR_INVALID_FUNCTION:
        errno = ENOTSUP;
        break;
    default:
        errno = EIO;
        break;
    }
    return -1;
}

HANDLE handleOf(int fd)
{
    return reinterpret_cast<HANDLE>(_get_osfhandle(fd));
}

OVERLAPPED at(off_t offset)
{
    OVERLAPPED position{};
    const auto value = static_cast<std::uint64_t>(offset);
    position.Offset = static_cast<DWORD>(value & 0xFFFFFFFFu);
    position.OffsetHigh = static_cast<DWORD>(value >> 32);
    return position;
}

// The byte the advisory locks take: far beyond any settings file, so that Windows, whose locks
// are mandatory, never refuses a read or write of the file's text because of one.
constexpr DWORD kLockOffsetHigh = 0x7FFFFFFF;

} // namespace

int open(const wchar_t* path, int flags, int mode)
{
    DWORD access = 0;
    switch (flags & (O_RDONLY | O_WRONLY | O_RDWR)) {
    case O_WRONLY:
        access = GENERIC_WRITE;
        break;
    case O_RDWR:
        access = GENERIC_READ | GENERIC_WRITE;
        break;
    default:
        access = GENERIC_READ;
        break;
    }
    DWORD disposition = OPEN_EXISTING;
    if ((flags & O_CREAT) && (flags & O_EXCL))
        disposition = CREATE_NEW;
    else if ((flags & O_CREAT) && (flags & O_TRUNC))
        disposition = CREATE_ALWAYS;
    else if (flags & O_CREAT)
        disposition = OPEN_ALWAYS;
    else if (flags & O_TRUNC)
        disposition = TRUNCATE_EXISTING;
    // A file without any write permission in its mode is created read-only.
    const DWORD attributes =
        (flags & O_CREAT) && (mode & 0222) == 0 ? FILE_ATTRIBUTE_READONLY : FILE_ATTRIBUTE_NORMAL;
    // Shared for reading, writing and deletion, as a POSIX descriptor is: another process may
    // rename a new file over this one or remove it while it is open.
    const HANDLE handle =
        CreateFileW(path, access, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                    disposition, attributes | FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (handle == INVALID_HANDLE_VALUE)
        return fail(GetLastError());
    BY_HANDLE_FILE_INFORMATION info{};
    if (GetFileInformationByHandle(handle, &info) &&
        (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) && !(flags & O_DIRECTORY) &&
        access != GENERIC_READ) {
        CloseHandle(handle);
        errno = EISDIR;
        return -1;
    }
    // Binary: no translation of line ends, no Control-Z as the end of the text.
    const int fd = _open_osfhandle(reinterpret_cast<intptr_t>(handle),
                                   _O_BINARY | _O_NOINHERIT | (flags & (O_WRONLY | O_RDWR)));
    if (fd < 0) {
        CloseHandle(handle);
        errno = EMFILE;
    }
    return fd;
}

ssize_t pread(int fd, void* buffer, std::size_t size, off_t offset)
{
    const HANDLE handle = handleOf(fd);
    OVERLAPPED position = at(offset);
    DWORD got = 0;
    const DWORD wanted = size > 0x40000000 ? 0x40000000 : static_cast<DWORD>(size);
    if (!ReadFile(handle, buffer, wanted, &got, &position)) {
        const DWORD error = GetLastError();
        if (error == ERROR_HANDLE_EOF)
            return 0;
        return fail(error);
    }
    return static_cast<ssize_t>(got);
}

ssize_t pwrite(int fd, const void* buffer, std::size_t size, off_t offset)
{
    const HANDLE handle = handleOf(fd);
    OVERLAPPED position = at(offset);
    DWORD written = 0;
    const DWORD wanted = size > 0x40000000 ? 0x40000000 : static_cast<DWORD>(size);
    if (!WriteFile(handle, buffer, wanted, &written, &position))
        return fail(GetLastError());
    return static_cast<ssize_t>(written);
}

int fsync(int fd)
{
    return FlushFileBuffers(handleOf(fd)) ? 0 : fail(GetLastError());
}

int flock(int fd, int operation)
{
    const HANDLE handle = handleOf(fd);
    OVERLAPPED position{};
    position.OffsetHigh = kLockOffsetHigh;
    if (operation & LOCK_UN)
        return UnlockFileEx(handle, 0, 1, 0, &position) ? 0 : fail(GetLastError());
    // flock converts a held lock; Windows would stack a second one on the same byte.
    UnlockFileEx(handle, 0, 1, 0, &position);
    const DWORD lockFlags = (operation & LOCK_EX) ? LOCKFILE_EXCLUSIVE_LOCK : 0;
    return LockFileEx(handle, lockFlags, 0, 1, 0, &position) ? 0 : fail(GetLastError());
}

int fchown(int, uid_t, gid_t)
{
    // Files carry no owner of this kind here; the new file belongs to whoever writes it.
    return 0;
}

int fchmod(int fd, int mode)
{
    FILE_BASIC_INFO basic{};
    const HANDLE handle = handleOf(fd);
    if (!GetFileInformationByHandleEx(handle, FileBasicInfo, &basic, sizeof basic))
        return fail(GetLastError());
    if ((mode & 0222) == 0)
        basic.FileAttributes |= FILE_ATTRIBUTE_READONLY;
    else
        basic.FileAttributes &= ~static_cast<DWORD>(FILE_ATTRIBUTE_READONLY);
    if (basic.FileAttributes == 0)
        basic.FileAttributes = FILE_ATTRIBUTE_NORMAL;
    return SetFileInformationByHandle(handle, FileBasicInfo, &basic, sizeof basic)
               ? 0
               : fail(GetLastError());
}

int rename(const wchar_t* from, const wchar_t* to)
{
    return MoveFileExW(from, to, MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)
               ? 0
               : fail(GetLastError());
}

int renameat2(int, const wchar_t* from, int, const wchar_t* to, unsigned flags)
{
    const DWORD moveFlags =
        MOVEFILE_WRITE_THROUGH | ((flags & RENAME_NOREPLACE) ? 0 : MOVEFILE_REPLACE_EXISTING);
    return MoveFileExW(from, to, moveFlags) ? 0 : fail(GetLastError());
}

int link(const wchar_t* existing, const wchar_t* name)
{
    return CreateHardLinkW(name, existing, nullptr) ? 0 : fail(GetLastError());
}

int unlink(const wchar_t* path)
{
    return DeleteFileW(path) ? 0 : fail(GetLastError());
}

int access(const wchar_t* path, int mode)
{
    const DWORD attributes = GetFileAttributesW(path);
    if (attributes == INVALID_FILE_ATTRIBUTES)
        return fail(GetLastError());
    if ((mode & W_OK) && (attributes & FILE_ATTRIBUTE_READONLY) &&
        !(attributes & FILE_ATTRIBUTE_DIRECTORY)) {
        errno = EACCES;
        return -1;
    }
    return 0;
}

int mkdir(const wchar_t* path, int)
{
    return CreateDirectoryW(path, nullptr) ? 0 : fail(GetLastError());
}

namespace
{

int statOf(const wchar_t* path, struct stat* info, bool followLinks)
{
    std::memset(info, 0, sizeof *info);
    const HANDLE handle = CreateFileW(
        path, FILE_READ_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
        OPEN_EXISTING,
        FILE_FLAG_BACKUP_SEMANTICS | (followLinks ? 0 : FILE_FLAG_OPEN_REPARSE_POINT), nullptr);
    if (handle == INVALID_HANDLE_VALUE)
        return fail(GetLastError());
    BY_HANDLE_FILE_INFORMATION file{};
    const bool ok = GetFileInformationByHandle(handle, &file);
    const DWORD error = GetLastError();
    CloseHandle(handle);
    if (!ok)
        return fail(error);
    const bool folder = file.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY;
    info->st_mode =
        static_cast<unsigned short>((folder ? S_IFDIR | 0111 : S_IFREG) | 0444 |
                                    ((file.dwFileAttributes & FILE_ATTRIBUTE_READONLY) ? 0 : 0222));
    info->st_nlink = static_cast<short>(file.nNumberOfLinks);
    info->st_size = static_cast<_off_t>(file.nFileSizeLow);
    return 0;
}

} // namespace

int stat(const wchar_t* path, struct stat* info)
{
    return statOf(path, info, true);
}

int lstat(const wchar_t* path, struct stat* info)
{
    return statOf(path, info, false);
}

int kill(pid_t pid, int)
{
    const HANDLE process =
        OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, static_cast<DWORD>(pid));
    if (!process) {
        // Access denied: the process exists, it belongs to someone else.
        if (GetLastError() == ERROR_ACCESS_DENIED)
            return 0;
        errno = ESRCH;
        return -1;
    }
    DWORD code = 0;
    const bool running = GetExitCodeProcess(process, &code) && code == STILL_ACTIVE;
    CloseHandle(process);
    if (running)
        return 0;
    errno = ESRCH;
    return -1;
}

int gethostname(char* name, std::size_t size)
{
    DWORD length = static_cast<DWORD>(size);
    if (!GetComputerNameA(name, &length))
        return fail(GetLastError());
    return 0;
}

namespace virevur
{

std::uint64_t windowsFileId(int fd)
{
    BY_HANDLE_FILE_INFORMATION file{};
    if (!GetFileInformationByHandle(handleOf(fd), &file))
        return 0;
    return (static_cast<std::uint64_t>(file.nFileIndexHigh) << 32) | file.nFileIndexLow;
}

const char* windowsProgramName()
{
    static const std::string name = [] {
        wchar_t path[MAX_PATH] = {};
        const DWORD length = GetModuleFileNameW(nullptr, path, MAX_PATH);
        std::wstring file(path, length);
        const std::size_t slash = file.find_last_of(L"\\/");
        if (slash != std::wstring::npos)
            file.erase(0, slash + 1);
        if (const std::size_t dot = file.rfind(L'.'); dot != std::wstring::npos)
            file.erase(dot);
        std::string text;
        for (wchar_t c : file)
            text += c < 0x80 ? static_cast<char>(c) : '_';
        return text.empty() ? std::string("virevur") : text;
    }();
    return name.c_str();
}

} // namespace virevur
