#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

#ifdef _WIN32
#include "platform/windows/PosixFiles.h"
#endif

namespace virevur
{

// Small POSIX file operations shared by the INI store's saves and the first-start seeding.

// Owns a file descriptor and closes it on destruction (use close() to see the result).
class FileDescriptor
{
public:
    explicit FileDescriptor(int fd = -1) : m_fd(fd) {}
    ~FileDescriptor() { close(); }
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    FileDescriptor(FileDescriptor&& other) noexcept : m_fd(other.m_fd) { other.m_fd = -1; }
    FileDescriptor& operator=(FileDescriptor&& other) noexcept
    {
        if (this != &other) {
            close();
            m_fd = other.m_fd;
            other.m_fd = -1;
        }
        return *this;
    }

    int get() const { return m_fd; }
    bool valid() const { return m_fd >= 0; }
    // False when the close reported an error (a delayed write error on some file systems).
    bool close();

private:
    int m_fd;
};

// Writes all of bytes at offset 0 of fd, through short writes and interruptions.
bool writeAllAt(int fd, std::string_view bytes);

// Reads fd from offset 0 to its end.
bool readAllAt(int fd, std::string& bytes);

// Flushes a folder to disk, so that a name created, renamed or removed in it survives a crash.
bool syncFolder(const std::filesystem::path& folder);

// flock(2) with interruptions retried. False when the file system takes no locks; callers then go
// on without one, as an unlocked file is still better than an unread one.
bool lockFile(int fd, int operation);

// The number that tells the file open as fd from any other file on its file system (the inode
// number), or 0 when the system does not say.
std::uint64_t fileNumber(int fd);

} // namespace virevur
