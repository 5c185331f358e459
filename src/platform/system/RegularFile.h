#pragma once
// A regular file held open for the length of one routine call. Only regular files
// are opened: a folder, device, pipe or socket is refused before anything is
// opened (opening a pipe or a device can block or act on hardware), and the check
// is repeated on the opened descriptor. Opening never blocks (O_NONBLOCK) and
// never creates the file. Errors are records with the platform's file error
// codes (Files.h).
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <span>
#include <string_view>

#include "platform/system/ErrorRecord.h"
#include "platform/system/FileWrites.h"

namespace hm::sys {

// Which file an open file is and how it stood when opened: two opens of a file
// that nobody changed between them give equal identities; a file replaced,
// written or cut meanwhile gives another.
struct FileIdentity {
    uint64_t device = 0;
    uint64_t inode = 0;
    int64_t size = -1;
    int64_t modifiedNs = 0;  // the last change of the contents
    int64_t changedNs = 0;   // the last change of the contents or the file's attributes
    bool operator==(const FileIdentity&) const = default;
};

enum class FileAccess {
    Read,    // read-only
    Append,  // write-only, every write at the end of the file
};

class RegularFile {
  public:
    RegularFile() = default;
    RegularFile(RegularFile&& other) noexcept;
    RegularFile& operator=(RegularFile&& other) noexcept;
    RegularFile(const RegularFile&) = delete;
    RegularFile& operator=(const RegularFile&) = delete;
    ~RegularFile();

    // Opens the existing regular file at `path`. Failures: code 1 for an empty
    // path, 7 when nothing is there, 8 when it is not a regular file or may not
    // be opened, 6 otherwise; each carries `source` and, where the system gave a
    // reason, ": " and its text ("No space left on device"). `writes` stands in
    // for the system's calls that append and cut back (nullptr: the system's).
    static RegularFile Open(const std::filesystem::path& path, FileAccess access, std::string_view source,
                            ErrorRecord& error, FileWrites* writes = nullptr);

    bool isOpen() const { return fd_ >= 0; }
    // The size when opened, plus what this handle has appended since.
    int64_t size() const { return size_; }
    // As the file stood when opened.
    const FileIdentity& identity() const { return identity_; }

    // Reads up to `length` bytes at `offset` into `buffer`; `got` is 0 at the end
    // of the file.
    ErrorRecord readAt(int64_t offset, char* buffer, size_t length, size_t& got, std::string_view source) const;

    // Appends the pieces, in order, with one write call where the system allows it
    // (more only after a partial write). When the write fails part-way, the file is
    // cut back to its size before the call, so that it never ends in a fragment.
    ErrorRecord append(std::span<const std::string_view> pieces, std::string_view source);

    // Cuts the file back to `length` bytes (no longer than it is): what was
    // appended after that point is gone.
    ErrorRecord cutBack(int64_t length, std::string_view source);

    // Closes the file; a failure of the close carries `source`. Closing a file
    // that is not open does nothing.
    ErrorRecord close(std::string_view source);

  private:
    RegularFile(int fd, int64_t size, FileWrites* writes) : fd_(fd), size_(size), writes_(writes) {}
    ssize_t writeVectors(const iovec* vectors, int count);
    int truncateTo(int64_t length);
    int fd_ = -1;
    int64_t size_ = 0;
    FileIdentity identity_;
    FileWrites* writes_ = nullptr;
};

// Creates an empty regular file at `path`; code 10 when something is there already.
ErrorRecord CreateEmptyFile(const std::filesystem::path& path, std::string_view source);

}  // namespace hm::sys
