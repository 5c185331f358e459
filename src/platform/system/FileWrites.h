#pragma once
// The two system calls by which a RegularFile grows and is cut back. The program
// leaves them to the system; a test hands RegularFile a stand-in, such as a disk
// that fills after a number of bytes or a cut back that fails, to see what the
// caller makes of each failure.
#include <sys/types.h>
#include <sys/uio.h>

namespace hm::sys {

class FileWrites {
  public:
    virtual ~FileWrites() = default;
    // As writev(2): the number of bytes written, or -1 with errno set.
    virtual ssize_t writev(int fd, const iovec* vectors, int count) = 0;
    // As ftruncate(2): 0, or -1 with errno set.
    virtual int ftruncate(int fd, off_t length) = 0;
};

}  // namespace hm::sys
