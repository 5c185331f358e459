/*
 * Holds one POSIX descriptor of a regular file together with the size it is known to have. Open
 * checks the path with stat before opening and the descriptor with fstat after, then records size
 * and identity. append writes through writeVectors and keeps size_ in step with the bytes written,
 * while cutBack and append's failure path shrink the file through truncateTo; writes_, when set,
 * takes the place of both system calls.
 */
#include "platform/system/RegularFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/uio.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>
#include <utility>

#include "platform/system/Files.h"

namespace hm::sys {

namespace {

ErrorRecord FileError(int32_t code, std::string_view source) { return ErrorRecord{true, code, std::string(source)}; }

// The system's reason goes with the operation, so that a message can name both.
ErrorRecord ErrnoError(int errnum, std::string_view source) {
    return FileError(FileErrorCodeFromErrno(errnum), std::string(source) + ": " + std::strerror(errnum));
}

ErrorRecord NotRegular(std::string_view source) {
    return FileError(kFileAccessDenied, std::string(source) + ": not a regular file");
}

constexpr size_t kMaxPieces = 16;

// Trace: 2 s and 5 ns give 2000000005; the seconds are widened before the multiply.
int64_t NanosecondsOf(const timespec& t) { return static_cast<int64_t>(t.tv_sec) * 1000000000 + t.tv_nsec; }

}  // namespace

RegularFile::RegularFile(RegularFile&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)),
      size_(std::exchange(other.size_, 0)),
      identity_(std::exchange(other.identity_, FileIdentity{})),
      writes_(std::exchange(other.writes_, nullptr)) {}

RegularFile& RegularFile::operator=(RegularFile&& other) noexcept {
    if (this != &other) {
        if (fd_ >= 0) ::close(fd_);
        fd_ = std::exchange(other.fd_, -1);
        size_ = std::exchange(other.size_, 0);
        identity_ = std::exchange(other.identity_, FileIdentity{});
        writes_ = std::exchange(other.writes_, nullptr);
    }
    return *this;
}

RegularFile::~RegularFile() {
    if (fd_ >= 0) ::close(fd_);
}

RegularFile RegularFile::Open(const std::filesystem::path& path, FileAccess access, std::string_view source,
                              ErrorRecord& error, FileWrites* writes) {
    error = {};
    if (path.empty()) {
        error = FileError(kFileInvalidName, source);
        return {};
    }
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) {
        error = ErrnoError(errno, source);
        return {};
    }
    if (!S_ISREG(st.st_mode)) {
        error = NotRegular(source);
        return {};
    }
    // O_NONBLOCK keeps the open from waiting should the path have become a FIFO since the stat;
    // O_APPEND places every write at the end of the file.
    const int flags = (access == FileAccess::Read ? O_RDONLY : O_WRONLY | O_APPEND) | O_NONBLOCK | O_NOCTTY | O_CLOEXEC;
    const int fd = ::open(path.c_str(), flags);
    if (fd < 0) {
        error = ErrnoError(errno, source);
        return {};
    }
    // Holding the descriptor in `file` at once makes each early return below close it through the
    // destructor.
    RegularFile file(fd, 0, writes);
    // The path may have been swapped for something else between the two checks.
    if (::fstat(fd, &st) != 0) {
        error = ErrnoError(errno, source);
        return {};
    }
    if (!S_ISREG(st.st_mode)) {
        error = NotRegular(source);
        return {};
    }
    // Size and identity come from the descriptor's fstat, so they describe the file actually
    // opened.
    file.size_ = static_cast<int64_t>(st.st_size);
    file.identity_ = FileIdentity{static_cast<uint64_t>(st.st_dev), static_cast<uint64_t>(st.st_ino), file.size_,
                                  NanosecondsOf(st.st_mtim), NanosecondsOf(st.st_ctim)};
    return file;
}

ErrorRecord RegularFile::readAt(int64_t offset, char* buffer, size_t length, size_t& got,
                                std::string_view source) const {
    got = 0;
    if (fd_ < 0 || offset < 0) return FileError(kFileInvalidName, source);
    for (;;) {
        // One pread, retried only when interrupted; it may return fewer than `length` bytes before
        // the end of the file.
        const ssize_t n = ::pread(fd_, buffer, length, static_cast<off_t>(offset));
        if (n >= 0) {
            got = static_cast<size_t>(n);
            return {};
        }
        if (errno != EINTR) return ErrnoError(errno, source);
    }
}

ErrorRecord RegularFile::append(std::span<const std::string_view> pieces, std::string_view source) {
    // vectors is a fixed array of kMaxPieces entries, so more pieces are refused before anything
    // is written.
    if (fd_ < 0 || pieces.size() > kMaxPieces) return FileError(kFileInvalidName, source);
    iovec vectors[kMaxPieces];
    size_t count = 0;
    int64_t total = 0;
    for (std::string_view piece : pieces) {
        // Empty pieces are skipped; when all are empty nothing is written and size_ stays as it
        // was.
        if (piece.empty()) continue;
        vectors[count++] = iovec{const_cast<char*>(piece.data()), piece.size()};
        total += static_cast<int64_t>(piece.size());
    }
    iovec* next = vectors;
    int64_t written = 0;
    while (count > 0) {
        const ssize_t n = writeVectors(next, static_cast<int>(count));
        if (n < 0) {
            if (errno == EINTR) continue;
            const int errnum = errno;
            // A fragment would join the next line written: cut it off again.
            if (written > 0 && truncateTo(size_) != 0) size_ += written;
            return ErrnoError(errnum, source);
        }
        written += n;
        auto done = static_cast<size_t>(n);
        // Trace: pieces of 3 and 5 bytes with n = 4 use up the first vector, leave done at 1, and
        // shift the second to its last 4 bytes.
        while (count > 0 && done >= next->iov_len) {
            done -= next->iov_len;
            ++next;
            --count;
        }
        if (count > 0) {
            next->iov_base = static_cast<char*>(next->iov_base) + done;
            next->iov_len -= done;
        }
    }
    size_ += total;
    return {};
}

ErrorRecord RegularFile::cutBack(int64_t length, std::string_view source) {
    // Only shrinking is allowed: a length beyond size_ is refused.
    if (fd_ < 0 || length < 0 || length > size_) return FileError(kFileInvalidName, source);
    while (truncateTo(length) != 0)
        if (errno != EINTR) return ErrnoError(errno, source);
    size_ = length;
    return {};
}

ssize_t RegularFile::writeVectors(const iovec* vectors, int count) {
    return writes_ ? writes_->writev(fd_, vectors, count) : ::writev(fd_, vectors, count);
}

int RegularFile::truncateTo(int64_t length) {
    const auto at = static_cast<off_t>(length);
    return writes_ ? writes_->ftruncate(fd_, at) : ::ftruncate(fd_, at);
}

ErrorRecord RegularFile::close(std::string_view source) {
    if (fd_ < 0) return {};
    // fd_ becomes -1 before the result is known, so a second close does nothing even after a
    // failure.
    const int rc = ::close(std::exchange(fd_, -1));
    // After an interrupted close the descriptor is gone as well (Linux).
    if (rc != 0 && errno != EINTR) return ErrnoError(errno, source);
    return {};
}

ErrorRecord CreateEmptyFile(const std::filesystem::path& path, std::string_view source) {
    if (path.empty()) return FileError(kFileInvalidName, source);
    // With O_CREAT, O_EXCL fails when anything, a dangling symbolic link included, already has the
    // name; the process umask trims the 0666 mode.
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOCTTY | O_CLOEXEC, 0666);
    if (fd < 0) return ErrnoError(errno, source);
    if (::close(fd) != 0 && errno != EINTR) return ErrnoError(errno, source);
    return {};
}

}  // namespace hm::sys
