/*
 * Runs IOUtilities and FileLogger against real files below the data folder of a Harness. The
 * fixture turns relative names into paths there and reads files back, so a test judges a write by
 * what is on disk. Failing calls answer false and mostly log a line as well, and the tests check
 * both, because the level of that line differs between calls. File ages and the time zone are set
 * by hand where a result depends on them.
 */
#include "qzutils/io_utilities.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <thread>

#include "engine/harness.h"

using QZUtils::FileLogger;
using QZUtils::IOUtilities;
namespace fs = std::filesystem;

namespace {

// GoogleTest builds a new fixture, and with it a new Harness, for each test. The file counts below
// rely on a data folder that starts empty.
class IOUtilitiesTest : public ::testing::Test {
protected:
    void SetUp() override { Log::SetConsole(false); }
    std::string Path(const std::string& relative) const { return h.dataDir() + "/" + relative; }
    // The result of the read is ignored: a missing file reads as empty text. A comparison with
    // non-empty text therefore also proves that the file exists.
    std::string Read(const std::string& relative) const {
        std::string text;
        IOUtilities::GetDataAtPath(Path(relative), text);
        return text;
    }
    // Counts folders as well as files, but does not go into them. The folder must exist, or the
    // iterator throws.
    int FilesIn(const std::string& relative) const {
        return static_cast<int>(std::distance(fs::directory_iterator(Path(relative)), fs::directory_iterator()));
    }
    Harness h;
};

TEST_F(IOUtilitiesTest, KeepingAnExistingFileWritesNumberedCopiesBesideIt) {
    ASSERT_TRUE(IOUtilities::CreateDataAtPath(Path("a/b.txt"), "first", false));  // the folder is created
    // With false an existing file is kept and the new text goes into a copy. Copies are numbered
    // from 0, and the number stands before the extension.
    ASSERT_TRUE(IOUtilities::CreateDataAtPath(Path("a/b.txt"), "second", false));
    ASSERT_TRUE(IOUtilities::CreateDataAtPath(Path("a/b.txt"), "third", false));
    EXPECT_EQ(Read("a/b.txt"), "first");
    EXPECT_EQ(Read("a/b - Copy (0).txt"), "second");
    EXPECT_EQ(Read("a/b - Copy (1).txt"), "third");
    EXPECT_EQ(FilesIn("a"), 3);  // all in the same folder, no temporaries left
    // With true the original itself is replaced, so the number of files stays at 3.
    ASSERT_TRUE(IOUtilities::CreateDataAtPath(Path("a/b.txt"), "fourth", true));
    EXPECT_EQ(Read("a/b.txt"), "fourth");
    EXPECT_EQ(FilesIn("a"), 3);
}

TEST_F(IOUtilitiesTest, WritingReplacesTheFileWhole) {
    // The long text comes first, so that any of its 10000 characters left behind would show after
    // "short".
    ASSERT_TRUE(IOUtilities::CreateDataAtPath(Path("save.txt"), std::string(10000, 'x'), true));
    ASSERT_TRUE(IOUtilities::CreateDataAtPath(Path("save.txt"), "short", true));
    EXPECT_EQ(Read("save.txt"), "short");
    // The new contents arrive as a new file renamed over the old one, never as a rewrite in place.
    auto before = fs::status(Path("save.txt")).permissions();
    // Opened before the write on purpose. After a rename the open stream still belongs to the old
    // file and reads "short"; a rewrite in place would show through it.
    std::ifstream keepOpen(Path("save.txt"));
    ASSERT_TRUE(IOUtilities::CreateDataAtPath(Path("save.txt"), "newer", true));
    std::string old((std::istreambuf_iterator<char>(keepOpen)), std::istreambuf_iterator<char>());
    EXPECT_EQ(old, "short");  // a reader that had the file open still sees a whole file
    EXPECT_EQ(Read("save.txt"), "newer");
    // The file that takes over the name is a new one, so it must end up with the permissions the
    // old one had.
    EXPECT_EQ(fs::status(Path("save.txt")).permissions(), before);
}

TEST_F(IOUtilitiesTest, AFailedWriteAnswersFalseAndLeavesNothingBehind) {
    ScopedLogCapture log;
    fs::create_directories(Path("target/inside"));  // the path names a folder: no file can go there
    EXPECT_FALSE(IOUtilities::CreateDataAtPath(Path("target"), "data", true));
    EXPECT_TRUE(log->Contains("FAILED - CreateDataAtPath: cannot write " + Path("target"), LogLevel::Error));
    // The folder in the way must survive the failed write with its contents.
    EXPECT_TRUE(IOUtilities::DoesDirectoryExist(Path("target/inside")));
    EXPECT_EQ(FilesIn(""), 1);  // no temporary left beside it
}

TEST_F(IOUtilitiesTest, TextIsAsciiUnlessUtf8IsAsked) {
    // One question mark replaces one character, not one byte: the accented letter has two bytes
    // and the emoji four, yet each gives a single mark.
    ASSERT_TRUE(IOUtilities::CreateDataAtPath(Path("t1.txt"), "caf\xC3\xA9 \xF0\x9F\x9A\x93!", true));
    EXPECT_EQ(Read("t1.txt"), "caf? ?!");
    ASSERT_TRUE(IOUtilities::CreateDataAtPath(Path("t2.txt"), "caf\xC3\xA9", QZUtils::TextEncoding::UTF8, true));
    EXPECT_EQ(Read("t2.txt"), "caf\xC3\xA9");
}

TEST_F(IOUtilitiesTest, AppendingNeedsTheFileUnlessAskedToCreateIt) {
    ScopedLogCapture log;
    EXPECT_FALSE(IOUtilities::AppendToFileAtPath(Path("log/a.txt"), "x", false));
    EXPECT_TRUE(log->Contains("FAILED - AppendToFileAtPath: " + Path("log/a.txt"), LogLevel::Error));
    EXPECT_FALSE(IOUtilities::DoesFileExist(Path("log/a.txt")));
    // With true the missing folder is made along with the file. The zero byte in the middle must
    // be written like any other.
    EXPECT_TRUE(IOUtilities::AppendToFileAtPath(Path("log/a.txt"), IOUtilities::Bytes{'a', 0, 'b'}, true));
    // The length is given because a string built from the literal alone would stop at the zero
    // byte.
    EXPECT_EQ(Read("log/a.txt"), std::string("a\0b", 3));
    EXPECT_TRUE(IOUtilities::AppendToFileAtPath(Path("log/a.txt"), "c", false));
    EXPECT_EQ(Read("log/a.txt"), std::string("a\0bc", 4));
}

TEST_F(IOUtilitiesTest, AppendsFromManyThreadsAllLand) {
    std::string path = Path("shared.log");
    // The file is made first, since the threads append with false and would be refused without it.
    ASSERT_TRUE(IOUtilities::AppendToFileAtPath(path, "", true));
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([path, t] {
            // Each thread writes 200 lines of 50 copies of its own letter, so four threads make
            // 800 lines.
            for (int i = 0; i < 200; ++i) IOUtilities::AppendToFileAtPath(path, std::string(50, static_cast<char>('a' + t)) + "\n", false);
        });
    for (auto& t : threads) t.join();
    std::ifstream in(path);
    std::string line;
    int lines = 0;
    while (std::getline(in, line)) {
        ++lines;
        // The line is compared with 50 copies of its own first letter, so a mix of two threads or
        // a cut line fails.
        EXPECT_EQ(line, std::string(50, line[0]));  // never interleaved
    }
    EXPECT_EQ(lines, 800);
}

TEST_F(IOUtilitiesTest, LogLinesCarryClassTimeAndZone) {
    const char* oldTz = std::getenv("TZ");
    // Copied at once, because setenv may make the pointer from getenv invalid.
    std::string saved = oldTz ? oldTz : "";
    // POSIX counts this offset westwards, so -1 gives the +01:00 expected below.
    setenv("TZ", "UTC-1", 1);  // one hour east of UTC
    tzset();
    std::tm when{};
    // Years count from 1900 and months from 0, so 124 and 2 mean March 2024.
    when.tm_year = 124;
    when.tm_mon = 2;
    when.tm_mday = 5;
    when.tm_hour = 14;
    when.tm_min = 7;
    when.tm_sec = 9;
    // A negative value lets mktime work out daylight saving itself.
    when.tm_isdst = -1;
    // mktime reads the fields as local time, so this has to come after tzset has taken up the new
    // zone.
    auto point = std::chrono::system_clock::from_time_t(std::mktime(&when));
    EXPECT_EQ(IOUtilities::FormatLogLine(FileLogger::FileLoggerClassification::WARNING, point, "disk low"),
              "(WARNING) 2024-03-05 14:07:09 +01:00 - disk low\n");
    // This form is used in file names, so the time has dashes in place of colons.
    EXPECT_EQ(FileLogger::FormatLogDate(point), "2024-Mar-05 14-07-09");
    // TZ is unset if it was absent before, because an empty TZ is not the same as none.
    if (oldTz) setenv("TZ", saved.c_str(), 1);
    else unsetenv("TZ");
    tzset();
    EXPECT_TRUE(IOUtilities::AppendToLog(FileLogger::FileLoggerClassification::ERROR, Path("x.log"), "boom", true));
    // The time of this line is not known in advance, so only its start is checked: rfind from
    // position 0 matches nowhere else.
    EXPECT_EQ(Read("x.log").rfind("(ERROR) ", 0), 0u);
}

TEST_F(IOUtilitiesTest, MissingFilesAnswerFalse) {
    ScopedLogCapture log;
    IOUtilities::Bytes bytes{1, 2};
    // The two reads fail differently. The byte form leaves its output alone and warns; the text
    // form empties its output and logs an error.
    EXPECT_FALSE(IOUtilities::GetDataAtPath(Path("none.bin"), bytes));
    EXPECT_EQ(bytes, (IOUtilities::Bytes{1, 2}));  // untouched
    EXPECT_TRUE(log->Contains("FAILED - GetDataFromPath: " + Path("none.bin"), LogLevel::Warning));
    std::string text = "old";
    EXPECT_FALSE(IOUtilities::GetDataAtPath(Path("none.txt"), text));
    EXPECT_EQ(text, "");
    EXPECT_TRUE(log->Contains("FAILED - GetDataFromPath: " + Path("none.txt"), LogLevel::Error));
    EXPECT_FALSE(IOUtilities::DeleteDataAtPath(Path("none.txt")));
    EXPECT_FALSE(IOUtilities::DeleteDirectoryAtPath(Path("nodir")));
    // Deleting a folder logs under the same words as deleting a file, so the two failures above
    // count together.
    EXPECT_EQ(log->Count("FAILED - DeleteDataAtPath: "), 2);
    EXPECT_FALSE(IOUtilities::GetTextureAtPath(Path("none.png")));
    // This file exists but cannot be decoded, which must fail like a missing one.
    IOUtilities::CreateDataAtPath(Path("fake.png"), "not a picture", true);
    EXPECT_FALSE(IOUtilities::GetTextureAtPath(Path("fake.png")));
    EXPECT_TRUE(log->Contains("FAILED - GetTextureFromPath: " + Path("fake.png"), LogLevel::Warning));
}

TEST_F(IOUtilitiesTest, ANonEmptyFolderIsRefusedNotEmptied) {
    ScopedLogCapture log;
    IOUtilities::CreateDataAtPath(Path("full/x.txt"), "x", true);
    EXPECT_FALSE(IOUtilities::DeleteDirectoryAtPath(Path("full")));
    EXPECT_TRUE(log->Contains("FAILED - DeleteDataAtPath: " + Path("full"), LogLevel::Error));
    EXPECT_TRUE(IOUtilities::DoesFileExist(Path("full/x.txt")));
    // Once its only file is gone, the same folder can be deleted.
    IOUtilities::DeleteDataAtPath(Path("full/x.txt"));
    EXPECT_TRUE(IOUtilities::DeleteDirectoryAtPath(Path("full")));
}

TEST_F(IOUtilitiesTest, ExtensionsAreMatchedCaseSensitively) {
    ScopedLogCapture log;
    IOUtilities::CreateDataAtPath(Path("pics/x.JPG"), "x", true);
    // The stale value shows that a failed search empties the output.
    std::string found = "stale";
    EXPECT_FALSE(IOUtilities::GetFirstFileWithExtensions(Path("pics"), found, {".png", ".jpg"}));
    EXPECT_EQ(found, "");
    EXPECT_TRUE(log->Contains("File extension: .JPG"));
    IOUtilities::CreateDataAtPath(Path("pics/y.jpg"), "y", true);
    // y.jpg matches, while x.JPG beside it is still passed over.
    EXPECT_TRUE(IOUtilities::GetFirstFileWithExtensions(Path("pics"), found, {".png", ".jpg"}));
    EXPECT_EQ(found, Path("pics/y.jpg"));
    EXPECT_FALSE(IOUtilities::GetFirstFileWithExtensions(Path("no-such-folder"), found, {".png"}));
    EXPECT_TRUE(log->Contains("GetFirstFileWithExtensions: " + Path("no-such-folder"), LogLevel::Error));
}

TEST_F(IOUtilitiesTest, OldFilesGoNewOnesStay) {
    IOUtilities::CreateDataAtPath(Path("Logs/old.txt"), "o", true);
    IOUtilities::CreateDataAtPath(Path("Logs/new.txt"), "n", true);
    IOUtilities::CreateDataAtPath(Path("Logs/sub/deep.txt"), "d", true);
    auto twoDaysAgo = fs::file_time_type::clock::now() - std::chrono::hours(48);
    // A fresh file carries the current time, so its age is set by hand: 48 hours against a limit
    // of 24.
    fs::last_write_time(Path("Logs/old.txt"), twoDaysAgo);
    fs::last_write_time(Path("Logs/sub/deep.txt"), twoDaysAgo);
    // The subfolder is made old too, so its survival cannot be put down to its age.
    fs::last_write_time(Path("Logs/sub"), twoDaysAgo);
    IOUtilities::DeleteDirectoryDataOlderThanTimeSpan(Path("Logs"), std::chrono::hours(24), false);
    EXPECT_FALSE(IOUtilities::DoesFileExist(Path("Logs/old.txt")));
    EXPECT_TRUE(IOUtilities::DoesFileExist(Path("Logs/new.txt")));
    EXPECT_TRUE(IOUtilities::DoesFileExist(Path("Logs/sub/deep.txt")));  // not in subfolders
    EXPECT_TRUE(IOUtilities::DoesDirectoryExist(Path("Logs/sub")));
    // The single-file form answers whether it deleted: false for the new file, true for the old
    // one.
    EXPECT_FALSE(IOUtilities::DeleteDataOlderThanTimeSpan(Path("Logs/new.txt"), std::chrono::hours(24)));
    EXPECT_TRUE(IOUtilities::DeleteDataOlderThanTimeSpan(Path("Logs/sub/deep.txt"), std::chrono::hours(24)));
}

TEST_F(IOUtilitiesTest, GoingBackFoldersGivesAFullPath) {
    // Going back at least one folder leaves a closing slash; going back none returns the path as
    // given.
    EXPECT_EQ(IOUtilities::GoBackAFolder("/a/b/c", 1), "/a/b/");
    EXPECT_EQ(IOUtilities::GoBackAFolder("/a/b/c", 2), "/a/");
    EXPECT_EQ(IOUtilities::GoBackAFolder("/a/b/c", 0), "/a/b/c");
    // A relative path is made absolute first, so the result starts at the root.
    EXPECT_EQ(IOUtilities::GoBackAFolder("rel", 1).front(), '/');
}

TEST(FileLogger, TheLogFileIsNamedOnceForTheRun) {
    Harness h;
    std::tm start{};
    start.tm_year = 125;
    start.tm_mon = 0;
    start.tm_mday = 7;
    start.tm_hour = 9;
    start.tm_min = 5;
    start.tm_sec = 3;
    start.tm_isdst = -1;
    // mktime and FormatLogDate both work in local time, so the zone cancels out and the text holds
    // on any machine.
    EXPECT_EQ(FileLogger::FormatLogDate(std::chrono::system_clock::from_time_t(std::mktime(&start))), "2025-Jan-07 09-05-03");
    // The name is fixed when first asked for and then kept; clearing it here makes the next call
    // choose a new one.
    FileLogger::ResetLogDate();
    std::string first = FileLogger::LogFileName();
    h.Advance(2);
    EXPECT_EQ(FileLogger::LogFileName(), first);
    EXPECT_EQ(first.rfind("Log ", 0), 0u);
    EXPECT_EQ(FileLogger::LogPath(), h.dataDir() + "/Logs/" + first);
    EXPECT_EQ(FileLogger::LogDirectory(), h.dataDir() + "/Logs");
    FileLogger::ResetLogDate();
}

TEST(FileLogger, LinesGoToTheEngineLogAndOldLogsAreCleared) {
    Harness h;
    Log::SetConsole(false);
    ScopedLogCapture log;
    // Without arguments the text is not treated as a format, so {0} stays. With arguments, as on
    // the next line, the placeholders are filled.
    EXPECT_TRUE(FileLogger::LogToFile("plain {0}"));
    EXPECT_TRUE(FileLogger::LogWarningToFile("warned {0} of {1}", 3, "five"));
    EXPECT_TRUE(FileLogger::LogErrorToFile("failed"));
    // Answers true although no file appears: the line goes to the engine log only, and the path is
    // not used.
    EXPECT_TRUE(FileLogger::LogToFile(FileLogger::FileLoggerClassification::LOG, h.dataDir() + "/never.txt", "x"));
    EXPECT_TRUE(log->Contains("plain {0}", LogLevel::Info));
    EXPECT_TRUE(log->Contains("warned 3 of five", LogLevel::Warning));
    EXPECT_TRUE(log->Contains("failed", LogLevel::Error));
    EXPECT_FALSE(IOUtilities::DoesFileExist(h.dataDir() + "/never.txt"));

    // Both files are made by hand, since the logging calls above write none.
    IOUtilities::CreateDataAtPath(FileLogger::LogDirectory() + "/Log old.txt", "o", true);
    IOUtilities::CreateDataAtPath(FileLogger::LogPath(), "n", true);
    // Only this file is aged, to 25 hours; the log of the current run must survive the clearing.
    fs::last_write_time(FileLogger::LogDirectory() + "/Log old.txt", fs::file_time_type::clock::now() - std::chrono::hours(25));
    FileLogger::ClearOldLogs();
    EXPECT_FALSE(IOUtilities::DoesFileExist(FileLogger::LogDirectory() + "/Log old.txt"));
    EXPECT_TRUE(IOUtilities::DoesFileExist(FileLogger::LogPath()));
}

}  // namespace
