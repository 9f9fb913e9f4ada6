#pragma once

// The few POSIX file calls the INI store, its recovery copies and the first-start seeding make,
// for Windows. mingw's C library has some of them, but with the wrong meaning for these callers:
// its open() translates line ends unless asked not to (every CR of a CRLF file doubled), its
// rename() refuses to replace a file (every save of an existing file failed), and it takes paths
// as narrow text in the system code page. These take the wide paths that std::filesystem::path
// holds on Windows, open everything in binary mode and shareable for replacing and removal (as a
// POSIX descriptor is), and report errors through errno as the callers expect.
//
// Included (through platform/FileIo.h) only when building for Windows. No <windows.h> here, so
// that its macros stay out of the files that include this one.

#include <cstddef>
#include <cstdint>

#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

// Flags without a meaning here: descriptors are never inherited (as O_CLOEXEC asks), a file is
// never a link the store could follow, and no file here blocks.
#ifndef O_CLOEXEC
#define O_CLOEXEC 0
#endif
#ifndef O_NOFOLLOW
#define O_NOFOLLOW 0
#endif
#ifndef O_NONBLOCK
#define O_NONBLOCK 0
#endif
#ifndef O_DIRECTORY
#define O_DIRECTORY 0
#endif

#define LOCK_SH 1
#define LOCK_EX 2
#define LOCK_UN 8

#define AT_FDCWD (-100)
#define RENAME_NOREPLACE 1u

#ifndef S_ISLNK
#define S_ISLNK(mode) 0
#endif

using uid_t = int;
using gid_t = int;

int open(const wchar_t* path, int flags, int mode = 0);
ssize_t pread(int fd, void* buffer, std::size_t size, off_t offset);
ssize_t pwrite(int fd, const void* buffer, std::size_t size, off_t offset);
int fsync(int fd);
// An advisory lock, as flock(2): one byte far beyond any end of file is locked, so that a
// Windows lock (which is mandatory for the bytes it covers) never blocks reading or writing the
// file's text.
int flock(int fd, int operation);
int fchown(int fd, uid_t owner, gid_t group);
int fchmod(int fd, int mode);
// Replaces `to` when it exists, as POSIX rename does, and returns only once the new name is on
// disk.
int rename(const wchar_t* from, const wchar_t* to);
// RENAME_NOREPLACE is what a Windows move does by default.
int renameat2(int fromFolder, const wchar_t* from, int toFolder, const wchar_t* to, unsigned flags);
int link(const wchar_t* existing, const wchar_t* name);
int unlink(const wchar_t* path);
int access(const wchar_t* path, int mode);
int mkdir(const wchar_t* path, int mode);
// The kind of the file and its write permission (the read-only attribute); st_nlink from the file
// system. lstat does not follow a link.
int stat(const wchar_t* path, struct stat* info);
int lstat(const wchar_t* path, struct stat* info);
// 0 while a process of that number runs; -1 with ESRCH otherwise.
int kill(pid_t pid, int signal);
int gethostname(char* name, std::size_t size);

namespace virevur
{
// The file's number on its volume (what an inode number is on POSIX systems).
std::uint64_t windowsFileId(int fd);
// The program's file name without its folder and extension, for messages.
const char* windowsProgramName();
} // namespace virevur
