/*
 * Makes and combines error records; merging returns the first record with status set, so a later
 * error never replaces an earlier one.
 */
#include "platform/system/ErrorRecord.h"

#include <utility>

namespace hm::sys {

ErrorRecord ClearErrors() { return {}; }

ErrorRecord ErrorClusterFromErrorCode(int32_t code, std::string source) {
    if (code == 0) return {};
    return ErrorRecord{true, code, std::move(source)};
}

ErrorRecord MergeErrors(const ErrorRecord& first, const ErrorRecord& second) {
    if (first.status) return first;
    if (second.status) return second;
    return {};
}

}  // namespace hm::sys
