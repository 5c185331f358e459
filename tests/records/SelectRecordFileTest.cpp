// "Set Record file": the save dialog, the scan of an existing file or the
// creation of a new one, and the controls for success or failure.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>

#include "platform/system/Files.h"
#include "platform/system/Paths.h"
#include "records/RecordingFile.h"
#include "records/SelectRecordFile.h"
#include "screen/InstrumentControls.h"
#include "screen/MainPanelControls.h"
#include "support/FilePageFixture.h"
#include "support/StatePrinting.h"
#include "support/TestFolders.h"

using namespace hm;
using S = mainroutine::UIState;
using mainroutine::StateQueue;
using test::FilePageFixture;
namespace ctl = screen::ctl;

namespace {

// Builds the header followed by one tab-separated sample line per block, numbered 0 through last,
// each ending in CRLF; for example, last = 4 gives five sample lines for blocks 0 to 4, so the
// file's last block is 4.
std::string FileWithLastBlock(uint32_t last) {
    std::string out(records::kRecordHeaderLine);
    for (uint32_t b = 0; b <= last; ++b)
        out += std::to_string(b) + "\t1.000000\t0.5\t0.5\t0.5\tMT\t25\t2024.05.17 08:03:07.500000000\tZX-0042\tx\r\n";
    return out;
}

// Fakes a dialog answer that was not cancelled. The exists flag is read from the file system when
// this is called, not when the selection runs. The error_code overload yields false instead of
// throwing when the check fails.
sys::FileDialogResult Chosen(const std::filesystem::path& path) {
    sys::FileDialogResult r;
    r.path = path;
    r.cancelled = false;
    std::error_code ec;
    r.exists = std::filesystem::exists(path, ec);  // as the desktop's dialog tells it
    return r;
}

// Gives each test a comment of "bench 3" and stale config values. The assertions can then tell
// which fields a selection overwrites and which, like the serial number, it keeps.
struct SelectFixture : FilePageFixture {
    SelectFixture() {
        panel::Panel& p = panel();
        p.set(ctl::RecordComment, std::string("bench 3"));
        config::UIFConfig uif = p.get(ctl::UIFConfig);
        uif.RecordFilePath = "old path";
        uif.RecordComment = "old comment";
        uif.SerialNumber = "ZX-0042";
        p.set(ctl::UIFConfig, uif);
    }
    // Queues the answer before the button goes true, then calls the handler with the value true,
    // as a button press arrives. A default-constructed answer is the one the Cancelled case uses,
    // and the tests expect it to fail.
    StateQueue choose(const sys::FileDialogResult& answer) {
        services.dialogAnswers.push_back(answer);
        panel().set(ctl::SetRecordFile, true);
        return records::SelectRecordFile(*ctx, true);
    }
    // Drains every pending panel event with a zero wait. The result of ValueAs is dereferenced, so
    // each queued event must carry a uint32_t value.
    std::vector<std::pair<std::string, uint32_t>> pendingBlockEvents() {
        std::vector<std::pair<std::string, uint32_t>> out;
        while (panel().pendingEvents() > 0) {
            const panel::Event e = panel().waitForEvent(0);
            out.emplace_back(e.label, *panel::ValueAs<uint32_t>(e.newValue));
        }
        return out;
    }
    // Streams the label so a failure names the control whose disabled state differs.
    void expectRecordControls(uint8_t state) {
        for (std::string_view label : screen::kRecordControls)
            EXPECT_EQ(panel().control(label).disabled, state) << label;
    }
};

using Events = std::vector<std::pair<std::string, uint32_t>>;

}  // namespace

TEST(SelectRecordFile, TheDialogAsksForATextFileInTheDocumentsFolder) {
    SelectFixture f;
    f.choose({});
    ASSERT_EQ(f.services.dialogRequests.size(), 1u);
    const sys::FileDialogRequest& r = f.services.dialogRequests[0];
    EXPECT_EQ(r.startFolder, sys::DocumentsDir());
    EXPECT_EQ(r.defaultName, "Zorvix_Record.txt");
    EXPECT_EQ(r.pattern, "*.txt");
    EXPECT_EQ(r.description, "Zorvix record files");
    EXPECT_EQ(r.title, "Record file name");
    // The handler turns the button back off after handling the press.
    EXPECT_FALSE(f.panel().get(ctl::SetRecordFile));
    // A value change to false asks nothing.
    EXPECT_EQ(records::SelectRecordFile(*f.ctx, false), StateQueue{});
    // Still one request, so the false value opened no second dialog.
    EXPECT_EQ(f.services.dialogRequests.size(), 1u);
}

// The slide maximum is 10 until the last block exceeds it. Last block 4 keeps 10, while last block
// 25 raises it to 25.
TEST(SelectRecordFile, AnExistingFileContinuesAfterItsLastBlock) {
    struct Case {
        std::string contents;
        uint32_t last, next;
        double slideMaximum;
    } cases[] = {
        {FileWithLastBlock(4), 4, 5, 10},
        {FileWithLastBlock(25), 25, 26, 25},
        // No sample line yet: the first block recorded is block 0 with the header.
        {"", 0, 0, 10},
        {std::string(records::kRecordHeaderLine), 0, 0, 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.last);
        SelectFixture f;
        panel::Panel& p = f.panel();
        test::WriteBytes(f.file, c.contents);
        // A nonzero starting slide makes its reset to 0 visible.
        p.set(ctl::StartingBlockSlide, uint32_t{3});
        // Only FullScreen is queued, so a readable existing file shows no message.
        EXPECT_EQ(f.choose(Chosen(f.file)), StateQueue{S::FullScreen});
        EXPECT_EQ(p.get(ctl::StartingBlockSlide), 0u);
        EXPECT_EQ(p.get(ctl::EndingBlockSlide), c.last);
        EXPECT_EQ(p.get(ctl::CurBlock), c.next);
        EXPECT_EQ(p.control(ctl::StartingBlockSlide.label).scale.maximum, c.slideMaximum);
        EXPECT_EQ(p.control(ctl::EndingBlockSlide.label).scale.maximum, c.slideMaximum);
        // Each slide change is queued as an event, starting block first.
        EXPECT_EQ(f.pendingBlockEvents(), (Events{{"Starting block", 0}, {"Ending block", c.last}}));
        EXPECT_EQ(p.get(ctl::RecordFile), f.file.string());
        // An existing file keeps the comment already on the panel.
        EXPECT_EQ(p.get(ctl::RecordComment), "bench 3");
        f.expectRecordControls(panel::kEnabled);
        const config::UIFConfig uif = p.get(ctl::UIFConfig);
        EXPECT_EQ(uif.RecordFilePath, f.file.string());
        EXPECT_EQ(uif.RecordComment, "bench 3");
        EXPECT_EQ(uif.SerialNumber, "ZX-0042");  // the other elements stay
        // Selecting an existing file only reads it and leaves its bytes unchanged.
        EXPECT_EQ(test::ReadBytes(f.file), c.contents);
    }
}

// The file is absent when Chosen runs, so exists is false and the handler must create it.
TEST(SelectRecordFile, ANewNameIsCreatedEmpty) {
    SelectFixture f;
    panel::Panel& p = f.panel();
    // Stale values of 17, 16 and a maximum of 16 show that a new file resets the block count to 0
    // and the maximum to 10.
    p.set(ctl::CurBlock, uint32_t{17});
    p.set(ctl::EndingBlockSlide, uint32_t{16});
    p.edit(ctl::EndingBlockSlide.label).scale.maximum = 16;
    EXPECT_EQ(f.choose(Chosen(f.file)), StateQueue{S::FullScreen});
    EXPECT_TRUE(std::filesystem::is_regular_file(f.file));
    EXPECT_EQ(std::filesystem::file_size(f.file), 0u);
    EXPECT_EQ(p.get(ctl::CurBlock), 0u);
    EXPECT_EQ(p.get(ctl::EndingBlockSlide), 0u);
    EXPECT_EQ(p.control(ctl::EndingBlockSlide.label).scale.maximum, 10.0);
    // Unlike an existing file, a new one clears the comment.
    EXPECT_EQ(p.get(ctl::RecordComment), "");
    EXPECT_EQ(f.pendingBlockEvents(), (Events{{"Starting block", 0}, {"Ending block", 0}}));
    EXPECT_EQ(p.get(ctl::UIFConfig).RecordComment, "");
    EXPECT_EQ(p.get(ctl::UIFConfig).RecordFilePath, f.file.string());
    f.expectRecordControls(panel::kEnabled);
}

TEST(SelectRecordFile, FailuresLeaveNoRecordingFile) {
    enum class Choice { Cancelled, DialogError, Folder, Pipe, Device, Unreadable, CannotCreate, CannotIndex };
    for (Choice choice : {Choice::Cancelled, Choice::DialogError, Choice::Folder, Choice::Pipe, Choice::Device,
                          Choice::Unreadable, Choice::CannotCreate, Choice::CannotIndex}) {
        SCOPED_TRACE(static_cast<int>(choice));
        SelectFixture f;
        panel::Panel& p = f.panel();
        // A recording file was selected and in use: recording and review on.
        f.useNewFile();
        p.set(ctl::CurBlock, uint32_t{8});
        p.set(ctl::EndingBlockSlide, uint32_t{7});
        p.set(ctl::StartingBlockSlide, uint32_t{2});
        p.set(ctl::Record, true);
        p.set(ctl::RecordLight, true);
        p.set(ctl::Review, true);
        p.edit(ctl::RateNum.label).onColour = 0xFFFF;
        p.edit(ctl::RateNum.label).offColour = 0xFFFF;

        sys::FileDialogResult answer;
        // Held only in the Unreadable case and released right after the selection, so the checks
        // that follow run without it.
        std::unique_ptr<test::AsOrdinaryUser> user;
        const std::filesystem::path other = f.folder / "other";
        switch (choice) {
            case Choice::Cancelled: break;
            case Choice::DialogError:
                answer = Chosen(other);
                // The answer carries a path but also an error, and the error decides the outcome;
                // the path is never created.
                answer.error = sys::ErrorRecord{true, 43, "File Dialog"};
                break;
            case Choice::Folder:
                std::filesystem::create_directory(other);
                answer = Chosen(other);
                break;
            case Choice::Pipe:
                ASSERT_EQ(::mkfifo(other.c_str(), 0666), 0);
                answer = Chosen(other);
                break;
            // /dev/null exists but is a device rather than a regular file.
            case Choice::Device: answer = Chosen("/dev/null"); break;
            case Choice::Unreadable:
                test::WriteBytes(other, FileWithLastBlock(3));
                // Only the file loses its permissions. The folder gets all of them, so the file
                // itself is the only thing that blocks reading.
                std::filesystem::permissions(other, std::filesystem::perms::none);
                std::filesystem::permissions(f.folder.path(), std::filesystem::perms::all);
                user = std::make_unique<test::AsOrdinaryUser>();
                // If the ordinary user cannot be taken on, the case would test nothing, so it
                // stops here.
                ASSERT_TRUE(user->ok());
                answer = Chosen(other);
                break;
            case Choice::CannotIndex:
                // Blocks, then a last line longer than any line Record writes: its
                // last block cannot be found, and block 0 must not follow.
                test::WriteBytes(
                    other, FileWithLastBlock(3) + "4\t" + std::string(records::kMaxRecordLineBytes + 10, 'c') + "\r\n");
                answer = Chosen(other);
                break;
            case Choice::CannotCreate:
                // Told it does not exist, but something is there by now.
                std::filesystem::create_directory(other);
                answer = Chosen(other);
                answer.exists = false;
                break;
        }
        const StateQueue states = f.choose(answer);
        user.reset();

        // Every failure queues the message first and then the full screen.
        EXPECT_EQ(states, (StateQueue{S::Message, S::FullScreen}));
        EXPECT_EQ(p.get(ctl::Message), "Could not select Record file");
        EXPECT_EQ(p.get(ctl::RecordFile), "");
        EXPECT_EQ(p.get(ctl::RecordComment), "");
        EXPECT_EQ(p.get(ctl::CurBlock), 0u);
        EXPECT_EQ(p.get(ctl::StartingBlockSlide), 0u);
        EXPECT_EQ(p.get(ctl::EndingBlockSlide), 0u);
        EXPECT_FALSE(p.get(ctl::Record));
        EXPECT_FALSE(p.get(ctl::RecordLight));
        EXPECT_FALSE(p.get(ctl::Review));
        // The rate indicator goes back to red on and black off, with no file to record into.
        EXPECT_EQ(p.control(ctl::RateNum.label).onColour, panel::kRed);
        EXPECT_EQ(p.control(ctl::RateNum.label).offColour, panel::kBlack);
        EXPECT_EQ(p.control(ctl::StartingBlockSlide.label).scale.maximum, 10.0);
        // The record controls are greyed out, unlike after a successful selection.
        f.expectRecordControls(panel::kDisabledGreyed);
        const config::UIFConfig uif = p.get(ctl::UIFConfig);
        EXPECT_EQ(uif.RecordFilePath, "");
        EXPECT_EQ(uif.RecordComment, "");
        // Whatever was chosen is left as it was.
        if (choice == Choice::Folder || choice == Choice::CannotCreate) {
            EXPECT_TRUE(std::filesystem::is_directory(other));
        }
        if (choice == Choice::Pipe) {
            EXPECT_TRUE(std::filesystem::is_fifo(other));
        }
        // Neither a cancel nor a dialog error leaves a file behind.
        if (choice == Choice::Cancelled || choice == Choice::DialogError) {
            EXPECT_FALSE(std::filesystem::exists(other));
        }
    }
}

// 4294967294 is the largest block number, so CurBlock is left at 4294967295 with no number to hand
// out. A 20-digit number does not fit in 32 bits, and its last block reads as 4294967295.
TEST(SelectRecordFile, AFullFileIsKeptForTheReplayAndRecordingIsTurnedDown) {
    // A file whose last block is the largest number a block can have (or whose
    // last line reads as larger) takes no more blocks: the user is told at once,
    // and recording goes off instead of repeating a number.
    const std::string line = "\t1.000000\t0.5\t0.5\t0.5\tMT\t25\t2024.05.17 08:03:07.500000000\tZX-0042\tx\r\n";
    struct Case {
        const char* what;
        std::string contents;
        uint32_t last;
    } cases[] = {
        {"block 4294967294", FileWithLastBlock(2) + "4294967294" + line, 4294967294u},
        {"a 20-digit block number", std::string(records::kRecordHeaderLine) + "12345678901234567890" + line,
         4294967295u},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SelectFixture f;
        panel::Panel& p = f.panel();
        test::WriteBytes(f.file, c.contents);
        // Recording is turned on first so that its turning off can be seen.
        p.set(ctl::Record, true);
        p.set(ctl::RecordLight, true);
        EXPECT_EQ(f.choose(Chosen(f.file)), (StateQueue{S::Message, S::FullScreen}));
        EXPECT_EQ(p.get(ctl::Message), "Record file is full\n" + f.file.string() +
                                           ":\n\nno block number is left\n(the largest is 4294967294);\n"
                                           "choose another file\nto record into");
        EXPECT_FALSE(p.get(ctl::Record));
        EXPECT_FALSE(p.get(ctl::RecordLight));
        // The next block is one past the largest, a value the file cannot take.
        EXPECT_EQ(p.get(ctl::CurBlock), 4294967295u);
        // The ending slide still reaches the file's last block, so the file can be replayed.
        EXPECT_EQ(p.get(ctl::EndingBlockSlide), c.last);
        EXPECT_EQ(p.get(ctl::RecordFile), f.file.string());
        EXPECT_EQ(p.get(ctl::UIFConfig).RecordFilePath, f.file.string());
        // The record controls stay enabled, so the full file can still be reviewed.
        f.expectRecordControls(panel::kEnabled);
        // The full file is kept exactly as it was.
        EXPECT_EQ(test::ReadBytes(f.file), c.contents);
    }
}

TEST(SelectRecordFile, EveryFailedChoiceIsTold) {
    // The box closed after the first failure; the second, with the same text, is
    // shown again.
    SelectFixture f;
    panel::Panel& p = f.panel();
    for (int attempt = 0; attempt < 2; ++attempt) {
        SCOPED_TRACE(attempt);
        // The box is hidden before each attempt, so its visibility afterwards comes from this
        // attempt alone.
        p.setVisible(ctl::Message.label, false);
        EXPECT_EQ(f.choose({}), (StateQueue{S::Message, S::FullScreen}));
        // UIMessage is what shows the box again after a failure; without this call the check below
        // would not pass.
        controller::UIMessage(*f.ctx);
        EXPECT_TRUE(p.control(ctl::Message.label).visible);
        EXPECT_EQ(p.get(ctl::Message), "Could not select Record file");
    }
}
