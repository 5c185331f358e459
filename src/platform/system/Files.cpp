/*
 * Whole-file reads and writes on POSIX descriptors, each failure reported as an ErrorRecord whose
 * code comes from FileErrorCodeFromErrno or a fixed file error code. Descriptor closes each file
 * on every return path, and WriteAll writes across partial writes. ReplaceFileContents writes to a
 * fresh temporary beside the target, flushes it and renames it over the target, falling back to
 * WriteInPlace when only the folder refuses the new file. ReadWholeFile reads anything but a
 * folder, while ReadRegularFile accepts only regular files within a byte bound.
 */
#include "platform/system/Files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <new>
#include <random>
#include <system_error>

namespace hm::sys {

namespace fs = std::filesystem;

namespace {

ErrorRecord FileError(int32_t code, std::string_view source) { return ErrorRecord{true, code, std::string(source)}; }

ErrorRecord ErrnoError(int errnum, std::string_view source) {
    return FileError(FileErrorCodeFromErrno(errnum), source);
}

// Closes a descriptor when it goes out of scope, whatever the path taken.
class Descriptor {
  public:
    explicit Descriptor(int fd) : fd_(fd) {}
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    ~Descriptor() {
        if (fd_ >= 0) ::close(fd_);
    }
    int get() const { return fd_; }
    bool valid() const { return fd_ >= 0; }
    // Closes now and gives the close's errno, 0 when it succeeded.
    int close() {
        // Clears fd_ before returning, so the destructor does not close the same descriptor a
        // second time; a failed close is reported, not retried.
        int rc = ::close(fd_);
        fd_ = -1;
        return rc == 0 ? 0 : errno;
    }

  private:
    int fd_;
};

// Writes every byte, across partial writes and interruptions; 0 or the errno.
int WriteAll(int fd, std::string_view bytes) {
    size_t done = 0;
    while (done < bytes.size()) {
        ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            return errno;
        }
        // A partial write advances the offset: 10 of 25 bytes written leaves 15 for the next call.
        done += static_cast<size_t>(n);
    }
    return 0;
}

// Opens a new, not yet existing file beside `target` for writing.
int OpenSiblingTemporary(const fs::path& target, mode_t mode, fs::path& tempPath) {
    std::random_device random;
    const std::string stem = "." + target.filename().string() + ".";
    const fs::path folder = target.has_parent_path() ? target.parent_path() : fs::path(".");
    for (int attempt = 0; attempt < 16; ++attempt) {
        // The process id plus a random number keeps names apart between processes and attempts;
        // O_EXCL below makes an existing name fail rather than be reused.
        tempPath = folder / (stem + std::to_string(::getpid()) + "-" + std::to_string(random()) + ".tmp");
        int fd = ::open(tempPath.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
        // Gives up on any error other than a name clash, which retries with a new name; after 16
        // clashes the caller sees EEXIST.
        if (fd >= 0 || errno != EEXIST) return fd;
    }
    errno = EEXIST;
    return -1;
}

// Truncates and writes an existing regular file where it stands.
ErrorRecord WriteInPlace(const fs::path& target, std::string_view bytes, std::string_view source) {
    // O_NONBLOCK keeps a FIFO or device at this path from hanging the open; the type is checked
    // after.
    Descriptor fd(::open(target.c_str(), O_WRONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK));
    if (!fd.valid()) return ErrnoError(errno, source);
    struct stat st {};
    if (::fstat(fd.get(), &st) != 0) return ErrnoError(errno, source);
    if (!S_ISREG(st.st_mode)) return FileError(kFileAccessDenied, source);
    // Truncation comes after the type check, so nothing that is not a regular file is ever cut
    // back.
    if (::ftruncate(fd.get(), 0) != 0) return ErrnoError(errno, source);
    if (int e = WriteAll(fd.get(), bytes)) return ErrnoError(e, source);
    // Flushes before the close so that a success means the bytes are on disk.
    if (::fsync(fd.get()) != 0) return ErrnoError(errno, source);
    if (int e = fd.close()) return ErrnoError(e, source);
    return {};
}

// Makes a rename in `folder` durable; a folder that cannot be synced is no error
// (the rename itself has happened).
void SyncFolder(const fs::path& folder) {
    // The parent_path of a bare file name is empty, which means the current folder.
    int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

}  // namespace

int32_t FileErrorCodeFromErrno(int errnum) {
    // Unlisted errno values, such as ENOSPC or EIO, all give kFileOtherFailure.
    switch (errnum) {
        case ENOENT:
        case ENOTDIR: return kFileNotFound;
        case EACCES:
        case EPERM:
        case EROFS:
        case EISDIR:
        case ETXTBSY:
        case EBUSY: return kFileAccessDenied;
        case ENOMEM: return kFileOutOfMemory;
        case ENAMETOOLONG:
        case EINVAL:
        case EILSEQ: return kFileInvalidName;
        case EEXIST: return kFileAlreadyExists;
        default: return kFileOtherFailure;
    }
}

ErrorRecord FileInformation(const fs::path& path, std::string_view source) {
    if (path.empty()) return FileError(kFileInvalidName, source);
    struct stat st {};
    // stat follows symbolic links, so a dangling link reports ENOENT, code 7.
    if (::stat(path.c_str(), &st) != 0) return ErrnoError(errno, source);
    return {};
}

FileReadResult ReadWholeFile(const fs::path& path, std::string_view openSource, std::string_view readSource) {
    FileReadResult result;
    if (path.empty()) {
        result.error = FileError(kFileInvalidName, openSource);
        return result;
    }
    Descriptor fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
    if (!fd.valid()) {
        result.error = ErrnoError(errno, openSource);
        return result;
    }
    struct stat st {};
    if (::fstat(fd.get(), &st) != 0) {
        result.error = ErrnoError(errno, openSource);
        return result;
    }
    // Unlike ReadRegularFile, pipes and devices are read here; only a folder is refused.
    if (S_ISDIR(st.st_mode)) {
        result.error = FileError(kFileAccessDenied, openSource);
        return result;
    }
    try {
        // The size only sizes the buffer; reading goes on to end of file, so a file reporting size
        // 0 is still read whole.
        if (st.st_size > 0) result.bytes.reserve(static_cast<size_t>(st.st_size));
        char chunk[16384];
        for (;;) {
            ssize_t n = ::read(fd.get(), chunk, sizeof chunk);
            if (n < 0) {
                if (errno == EINTR) continue;
                result.error = ErrnoError(errno, readSource);
                result.bytes.clear();
                return result;
            }
            if (n == 0) break;
            result.bytes.append(chunk, static_cast<size_t>(n));
        }
    } catch (const std::bad_alloc&) {
        result.bytes = std::string();
        result.error = FileError(kFileOutOfMemory, readSource);
    } catch (const std::length_error&) {
        result.bytes = std::string();
        result.error = FileError(kFileOutOfMemory, readSource);
    }
    return result;
}

FileReadResult ReadRegularFile(const fs::path& path, size_t maxBytes, std::string_view openSource,
                               std::string_view readSource) {
    FileReadResult result;
    if (path.empty()) {
        result.error = FileError(kFileInvalidName, openSource);
        return result;
    }
    // Non-blocking, so that opening a pipe or a device cannot hang; no
    // controlling terminal taken by accident.
    Descriptor fd(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (!fd.valid()) {
        result.error = ErrnoError(errno, openSource);
        return result;
    }
    struct stat st {};
    if (::fstat(fd.get(), &st) != 0) {
        result.error = ErrnoError(errno, openSource);
        return result;
    }
    if (!S_ISREG(st.st_mode)) {
        result.error = FileError(kFileAccessDenied, openSource);
        return result;
    }
    // The bound is checked on the size before any byte is read: with maxBytes 1000 a 1001-byte
    // file gives code 2 and no read.
    if (st.st_size < 0 || static_cast<uintmax_t>(st.st_size) > maxBytes) {
        result.error = FileError(kFileOutOfMemory, openSource);
        return result;
    }
    try {
        result.bytes.reserve(static_cast<size_t>(st.st_size));
        char chunk[16384];
        for (;;) {
            ssize_t n = ::read(fd.get(), chunk, sizeof chunk);
            if (n < 0) {
                if (errno == EINTR) continue;
                result.error = ErrnoError(errno, readSource);
                result.bytes.clear();
                return result;
            }
            if (n == 0) break;
            // A file that grows while it is read is held to the same bound.
            if (static_cast<size_t>(n) > maxBytes - result.bytes.size()) {
                result.bytes = std::string();
                result.error = FileError(kFileOutOfMemory, readSource);
                return result;
            }
            result.bytes.append(chunk, static_cast<size_t>(n));
        }
    } catch (const std::bad_alloc&) {
        result.bytes = std::string();
        result.error = FileError(kFileOutOfMemory, readSource);
    } catch (const std::length_error&) {
        result.bytes = std::string();
        result.error = FileError(kFileOutOfMemory, readSource);
    }
    return result;
}

ErrorRecord ReplaceFileContents(const fs::path& path, std::string_view bytes, std::string_view source) {
    if (path.empty()) return FileError(kFileInvalidName, source);

    // Through a symbolic link the file it names is replaced, not the link.
    fs::path target = path;
    std::error_code ec;
    // With an error code passed, a failed check gives false and leaves path unresolved; the same
    // holds if weakly_canonical fails.
    if (fs::is_symlink(path, ec)) {
        fs::path resolved = fs::weakly_canonical(path, ec);
        if (!ec) target = resolved;
    }

    mode_t mode = 0666;  // less the umask, as for any new file
    struct stat st {};
    // This stat is of the resolved target; exists decides both the mode the new file keeps and
    // whether the in-place fallback may be used.
    const bool exists = ::stat(target.c_str(), &st) == 0;
    if (exists) {
        if (S_ISDIR(st.st_mode)) return FileError(kFileAccessDenied, source);
        // A file the user made read-only stays as it is.
        if (::faccessat(AT_FDCWD, target.c_str(), W_OK, AT_EACCESS) != 0) return ErrnoError(errno, source);
        mode = st.st_mode & 07777;
    }

    fs::path tempPath;
    Descriptor fd(OpenSiblingTemporary(target, mode, tempPath));
    if (!fd.valid()) {
        const int errnum = errno;
        // The folder may not be written, the file may: it is rewritten where it stands.
        if (exists && (errnum == EACCES || errnum == EPERM)) return WriteInPlace(target, bytes, source);
        return ErrnoError(errnum, source);
    }

    // Every failure after the temporary exists removes it, so the old file stays as it was and no
    // temporary is left behind.
    auto fail = [&](int errnum) {
        ::unlink(tempPath.c_str());
        return ErrnoError(errnum, source);
    };
    if (exists) ::fchmod(fd.get(), mode);  // the umask may have narrowed the old file's mode
    if (int e = WriteAll(fd.get(), bytes)) return fail(e);
    if (::fsync(fd.get()) != 0) return fail(errno);
    if (int e = fd.close()) return fail(e);
    // A rename within one folder replaces the target in one step, so readers see the old or the
    // new contents, never a mix.
    if (::rename(tempPath.c_str(), target.c_str()) != 0) return fail(errno);
    SyncFolder(target.parent_path());
    return {};
}

}  // namespace hm::sys
