/*
 * Checks that RegularFile::Open refuses every path in its table that is not a regular file, with a
 * distinct error code for each kind. It also checks that appending and creating new files work,
 * and that TextLineReader splits a file into lines ended by CR, LF or CR LF and reports where each
 * starts. Each test makes its own TempFolder. A RegularFile opened for Read is handed to a
 * TextLineReader, which starts at a given byte offset and stops at the size the file had when it
 * was opened.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <string_view>

#include "platform/system/Files.h"
#include "platform/system/RegularFile.h"
#include "platform/system/TextLineReader.h"
#include "support/TestFolders.h"

using namespace hm::sys;
using hm::test::TempFolder;
using hm::test::WriteBytes;

TEST(RegularFile, OnlyRegularFilesOpenAndNothingBlocks) {
    TempFolder folder;
    const auto fifo = folder / "pipe";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);  // opening it for reading would wait for a writer
    struct Case {
        std::filesystem::path path;
        int32_t code;
    } cases[] = {
        {folder.path(), kFileAccessDenied},      {fifo, kFileAccessDenied}, {"/dev/null", kFileAccessDenied},
        {folder / "missing.txt", kFileNotFound}, {"", kFileInvalidName},
    };
    for (const Case& c : cases) {
        for (FileAccess access : {FileAccess::Read, FileAccess::Append}) {
            ErrorRecord error;
            // Each case is tried for both Read and Append: a folder, a FIFO and /dev/null all give
            // kFileAccessDenied instead of an open file, a missing file kFileNotFound and an empty
            // path kFileInvalidName.
            RegularFile file = RegularFile::Open(c.path, access, "Open", error);
            EXPECT_FALSE(file.isOpen()) << c.path;
            EXPECT_TRUE(error.status) << c.path;
            EXPECT_EQ(error.code, c.code) << c.path;
        }
    }
}

TEST(RegularFile, AppendsAndCreatesOnlyNewFiles) {
    TempFolder folder;
    const auto path = folder / "a.txt";
    // A fresh path gives a cleared ErrorRecord; creating it again reports kFileAlreadyExists.
    EXPECT_EQ(CreateEmptyFile(path, "Create"), ErrorRecord{});
    EXPECT_EQ(CreateEmptyFile(path, "Create").code, kFileAlreadyExists);
    ErrorRecord error;
    RegularFile file = RegularFile::Open(path, FileAccess::Append, "Open", error);
    ASSERT_FALSE(error.status);
    // The empty piece adds nothing, so 2 + 0 + 3 bytes make a size of 5, with the CR LF written as
    // it is.
    const std::string_view pieces[] = {"ab", "", "c\r\n"};
    EXPECT_FALSE(file.append(pieces, "Write").status);
    EXPECT_EQ(file.size(), 5);
    EXPECT_FALSE(file.close("Close").status);
    EXPECT_EQ(hm::test::ReadBytes(path), "abc\r\n");
}

TEST(TextLineReader, LineEndsPositionsAndLimits) {
    TempFolder folder;
    const auto path = folder / "lines.txt";
    WriteBytes(path, "12a\r\nb\rc\n\r\n345678901234\rlast");
    ErrorRecord error;
    RegularFile file = RegularFile::Open(path, FileAccess::Read, "Open", error);
    ASSERT_FALSE(error.status);

    TextLineReader reader(file, 0, "Read");
    std::string line;
    struct Expected {
        const char* text;
        int64_t startsAt;
    } lines[] = {{"12a", 0}, {"b", 5}, {"c", 7}, {"", 9}, {"345678901234", 11}, {"last", 24}};
    for (const Expected& e : lines) {
        EXPECT_EQ(reader.position(), e.startsAt);
        EXPECT_FALSE(reader.readLine(line, 100).status);
        EXPECT_EQ(line, e.text);
    }
    // After the last line the position is the file's size, and a further read reports
    // kFileEndOfFile.
    EXPECT_EQ(reader.position(), 28);
    EXPECT_EQ(reader.readLine(line, 100).code, kFileEndOfFile);

    // Skipping keeps the leading number only; a number too large stays at the top.
    TextLineReader skipper(file, 11, "Read");
    uint32_t number = 0;
    bool digit = false;
    // From offset 11 the line "345678901234" exceeds uint32_t, so the number saturates at
    // 4294967295. "last" has no leading digit, so it gives 0 with digit false.
    EXPECT_FALSE(skipper.skipLine(number, &digit).status);
    EXPECT_EQ(number, 4294967295u);
    EXPECT_TRUE(digit);
    EXPECT_FALSE(skipper.skipLine(number, &digit).status);
    EXPECT_EQ(number, 0u);
    EXPECT_FALSE(digit);
    EXPECT_EQ(skipper.skipLine(number).code, kFileEndOfFile);

    // A line longer than allowed is an error, not a larger buffer.
    TextLineReader strict(file, 11, "Read");
    // "345678901234" has 12 characters, more than the limit of 5, so readLine returns
    // kFileOutOfMemory.
    const ErrorRecord tooLong = strict.readLine(line, 5);
    EXPECT_TRUE(tooLong.status);
    EXPECT_EQ(tooLong.code, kFileOutOfMemory);
}

TEST(TextLineReader, LinesAcrossTheBufferAndTheSizeAtOpening) {
    TempFolder folder;
    const auto path = folder / "long.txt";
    const std::string longLine(40000, 'x');  // more than one buffer
    WriteBytes(path, longLine + "\r\n7\r");
    ErrorRecord error;
    RegularFile file = RegularFile::Open(path, FileAccess::Read, "Open", error);
    ASSERT_FALSE(error.status);
    // Bytes appended after the opening are not read.
    WriteBytes(path, longLine + "\r\n7\r\nmore\r\n");
    TextLineReader reader(file, 0, "Read");
    std::string line;
    // The 40000-byte line spans several buffer fills and still fits the limit of 65536.
    EXPECT_FALSE(reader.readLine(line, 65536).status);
    EXPECT_EQ(line, longLine);
    EXPECT_FALSE(reader.readLine(line, 65536).status);
    EXPECT_EQ(line, "7");
    // The size seen at opening was 40004 bytes, ending with "7\r", so nothing of the rewritten
    // tail is read and the third read is end of file.
    EXPECT_EQ(reader.readLine(line, 65536).code, kFileEndOfFile);
}
