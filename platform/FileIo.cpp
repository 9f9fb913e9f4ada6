#include "platform/FileIo.h"

#include <cerrno>

#include <fcntl.h>
#include <sys/stat.h>
#ifndef _WIN32
#include <sys/file.h>
#include <unistd.h>
#endif

namespace virevur
{

bool FileDescriptor::close()
{
    if (m_fd < 0)
        return true;
    const int fd = m_fd;
    m_fd = -1;
    // Linux releases the descriptor even when close reports EINTR: never retry.
    return ::close(fd) == 0;
}

bool writeAllAt(int fd, std::string_view bytes)
{
    off_t offset = 0;
    while (!bytes.empty()) {
        const ssize_t written = ::pwrite(fd, bytes.data(), bytes.size(), offset);
        if (written < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        bytes.remove_prefix(static_cast<std::size_t>(written));
        offset += written;
    }
    return true;
}

bool readAllAt(int fd, std::string& bytes)
{
    bytes.clear();
    char buffer[16384];
    off_t offset = 0;
    for (;;) {
        const ssize_t got = ::pread(fd, buffer, sizeof buffer, offset);
        if (got < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        if (got == 0)
            return true;
        bytes.append(buffer, static_cast<std::size_t>(got));
        offset += got;
    }
}

bool syncFolder(const std::filesystem::path& folder)
{
#ifdef _WIN32
    // NTFS journals its names, and the moves that create them are made with write-through; a
    // folder cannot be flushed there anyway (FlushFileBuffers wants it open for writing).
    std::error_code error;
    return std::filesystem::is_directory(folder, error);
#endif
    FileDescriptor fd(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    return fd.valid() && ::fsync(fd.get()) == 0;
}

bool lockFile(int fd, int operation)
{
    for (;;) {
        if (::flock(fd, operation) == 0)
            return true;
        if (errno != EINTR)
            return false;
    }
}

std::uint64_t fileNumber(int fd)
{
#ifdef _WIN32
    return windowsFileId(fd);
#else
    struct stat info {
    };
    return ::fstat(fd, &info) == 0 ? static_cast<std::uint64_t>(info.st_ino) : 0;
#endif
}

} // namespace virevur
