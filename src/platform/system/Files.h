#pragma once
// Whole-file operations: each opens, uses and closes its file within the call,
// in binary mode, and reports failures as error records with the platform's file
// error codes.
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

#include "platform/system/ErrorRecord.h"

namespace hm::sys {

// The platform's file error codes.
enum FileErrorCode : int32_t {
    kFileInvalidName = 1,  // invalid name or parameter
    kFileOutOfMemory = 2,
    kFileEndOfFile = 4,
    kFileOtherFailure = 6,
    kFileNotFound = 7,
    kFileAccessDenied = 8,  // also a sharing violation
    kFileAlreadyExists = 10,
};

// The file error code for an errno value.
int32_t FileErrorCodeFromErrno(int errnum);

// Whether something exists at `path`: no error when it does; code 7 when it does
// not, code 1 for an empty path.
ErrorRecord FileInformation(const std::filesystem::path& path, std::string_view source = "File/Directory Info");

struct FileReadResult {
    std::string bytes;
    ErrorRecord error;
};

// All bytes of the file as they are on disk. A failure to open it carries
// `openSource`, a failure while reading `readSource`.
FileReadResult ReadWholeFile(const std::filesystem::path& path, std::string_view openSource,
                             std::string_view readSource);

// All bytes of a file that comes from outside, read with bounds: only a regular
// file is read (anything else, such as a folder, a pipe or a device, gives code
// 8), the open never waits (no blocking on a pipe without a writer), and a file
// of more than `maxBytes` is refused with code 2 before anything is kept.
FileReadResult ReadRegularFile(const std::filesystem::path& path, size_t maxBytes, std::string_view openSource,
                               std::string_view readSource);

// Replaces the file's contents with `bytes`. Where the folder allows it the old
// contents stay whole until the new ones are safely on disk: the bytes go to a
// new file in the same folder, which is flushed to the disk and then renamed over
// the old file. In a folder that may not be written, an existing file that may
// be is truncated and written in place (a settings file prepared for the user in
// a system folder). A missing file is created; an existing file that may not be
// written is left alone and reported (access denied). Failures carry `source`.
ErrorRecord ReplaceFileContents(const std::filesystem::path& path, std::string_view bytes, std::string_view source);

}  // namespace hm::sys
