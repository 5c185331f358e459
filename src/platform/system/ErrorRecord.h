#pragma once
// The error record that travels through every routine: the first error wins,
// a routine that receives an error skips its work and passes the record on.
#include <cstdint>
#include <string>

namespace hm::sys {

struct ErrorRecord {
    bool status = false;  // true: an error
    int32_t code = 0;     // VISA status, instrument error number or file error code
    std::string source;   // the operation or the message that produced it

    bool operator==(const ErrorRecord&) const = default;
};

// A clean record: no error, code 0, empty source.
ErrorRecord ClearErrors();

// An error record made from a code and a text; code 0 gives a clean record.
ErrorRecord ErrorClusterFromErrorCode(int32_t code, std::string source);

// The first of the records whose status is set, else a clean record.
ErrorRecord MergeErrors(const ErrorRecord& first, const ErrorRecord& second);

}  // namespace hm::sys
