/*
 * Exercises ToolFile and ToolInput in a temporary folder. A failed create records a failure, later
 * writes record their own, and the run goes on. Large writes cross the 16384-byte buffer intact. A
 * ToolFile that is destroyed while open is written out and drops out of the table of open files. A
 * missing input fails on every read, and a folder is not a file. The two EXPECT_EXIT tests run
 * their bodies in a child, and the parent then reads back what the child left on disk.
 */
#include "tool_files.h"

#include "test_support.h"

#include <gtest/gtest.h>

#include <memory>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <iostream>

namespace {

using testsupport::TempDir;

TEST(ToolFiles, WriteToAFileThatFailedToOpenRecordsAndWritesNothing) {
    TempDir dir;
    ToolFrame frame;
    armErrorTrap(frame);
    ToolFile file;
    // The folder "missing" does not exist, so opening the file inside it fails.
    EXPECT_FALSE(createToolFile(frame, file, (dir / "missing" / "out.bin").string()));
    EXPECT_NE(frame.lastError, 0);
    EXPECT_FALSE(isOpen(file));
    frame.lastError = 0;  // only to see that the write records a failure of its own
    writeToolFile(frame, file, "abc");
    EXPECT_NE(frame.lastError, 0);
    closeToolFile(frame, file);
    // The failed create made nothing, and closing a file that never opened does nothing.
    EXPECT_FALSE(std::filesystem::exists(dir / "missing"));

    // The run goes on: the next file works.
    ToolFile good;
    ASSERT_TRUE(createToolFile(frame, good, (dir / "ok.bin").string()));
    writeToolFile(frame, good, "xyz");
    writeToolByte(frame, good, 0);
    closeToolFile(frame, good);
    // writeToolByte with 0 stores a NUL byte; the expected string is built with length 4 so that
    // the NUL counts.
    EXPECT_EQ(testsupport::readFile(dir / "ok.bin"), std::string("xyz\0", 4));
}

TEST(ToolFiles, LargeWritesArriveWhole) {
    TempDir dir;
    ToolFrame frame;
    ToolFile file;
    ASSERT_TRUE(createToolFile(frame, file, (dir / "big").string()));
    std::string expected;
    // 100000 single bytes, then 40000 more, fill the 16384-byte buffer several times over, so the
    // result shows that every flush at a full buffer wrote all of it exactly once.
    for (int i = 0; i < 100000; ++i) {
        writeToolByte(frame, file, static_cast<uint8_t>(i));
        expected += static_cast<char>(i);
    }
    writeToolFile(frame, file, std::string(40000, 'q'));
    expected += std::string(40000, 'q');
    closeToolFile(frame, file);
    EXPECT_EQ(frame.lastError, 0);
    EXPECT_EQ(testsupport::readFile(dir / "big"), expected);
}

TEST(ToolFiles, FileThatGoesAwayOpenIsWrittenOutAndForgotten) {
    TempDir dir;
    ToolFrame frame;
    {
        // The file lives on the heap inside this block, so its destructor runs at the closing
        // brace while the file is still open.
        auto file = std::make_unique<ToolFile>();
        ASSERT_TRUE(createToolFile(frame, *file, (dir / "early").string()));
        writeToolFile(frame, *file, "kept");
    }
    // The end's flush must not reach the file that is gone.
    flushAllToolFiles();
    EXPECT_EQ(testsupport::readFile(dir / "early"), "kept");

    ToolFile again;
    ASSERT_TRUE(createToolFile(frame, again, (dir / "a").string()));
    writeToolFile(frame, again, "first");
    // Creating again on an open ToolFile first closes it, which writes "first" out to a.
    ASSERT_TRUE(createToolFile(frame, again, (dir / "b").string()));
    writeToolFile(frame, again, "second");
    closeToolFile(frame, again);
    EXPECT_EQ(testsupport::readFile(dir / "a"), "first");
    EXPECT_EQ(testsupport::readFile(dir / "b"), "second");
}

TEST(ToolFiles, ReadingAMissingFileFailsEveryTime) {
    TempDir dir;
    ToolFrame frame;
    ToolInput input;
    EXPECT_FALSE(openToolInput(frame, input, (dir / "nothing.vk").string()));
    EXPECT_NE(frame.lastError, 0);
    frame.lastError = 0;
    // An input that never opened records a fresh failure on each read, not only when it was
    // opened.
    EXPECT_EQ(readToolByte(frame, input), -1);
    EXPECT_NE(frame.lastError, 0);
    EXPECT_TRUE(atEnd(input));

    testsupport::writeFile(dir / "two", "ab");
    ToolInput two;
    ASSERT_TRUE(openToolInput(frame, two, (dir / "two").string()));
    EXPECT_EQ(readToolByte(frame, two), 'a');
    EXPECT_EQ(readToolByte(frame, two), 'b');
    EXPECT_TRUE(atEnd(two));
    EXPECT_EQ(readToolByte(frame, two), -1);
}

TEST(ToolFiles, FolderIsNoFile) {
    TempDir dir;
    // The temporary folder exists, but fileExists accepts only regular files.
    EXPECT_FALSE(fileExists(dir.path.string()));
    testsupport::writeFile(dir / "f", "");
    EXPECT_TRUE(fileExists((dir / "f").string()));
    ToolFrame frame;
    ToolInput input;
    EXPECT_FALSE(openToolInput(frame, input, dir.path.string()));
}

// A console whose reader has gone (trelvan ... | head) ends the run with SIGPIPE; the images
// must still hold everything written so far.
TEST(ToolFiles, ConsoleClosedUnderneathStillWritesTheFilesOut) {
    // The "fast" style forks and runs the statement in the child directly.
    GTEST_FLAG_SET(death_test_style, "fast");
    TempDir dir;
    const std::string path = (dir / "image.rom").string();
    EXPECT_EXIT(
        {
            startUp();
            ToolFrame frame;
            ToolFile file;
            createToolFile(frame, file, path);
            writeToolFile(frame, file, "v2.0 raw\r\n");
            int readerGone[2];
            if (pipe(readerGone) != 0) _exit(2);
            close(readerGone[0]);
            dup2(readerGone[1], STDOUT_FILENO);
            printLine("Instructions: ");
            std::cout.flush();
            std::fflush(stdout);
            _exit(3);
        },
        ::testing::ExitedWithCode(128 + SIGPIPE), "");
    // Exit code 128 + SIGPIPE, rather than 3, is the code the flush handler passes to _exit. The
    // file holds the header that was still buffered when the child died.
    EXPECT_EQ(testsupport::readFile(path), "v2.0 raw\r\n");
}

// A run started under nohup (SIGHUP ignored) must outlive the hang-up of its terminal, and one
// whose parent ignores SIGPIPE keeps going when the console's reader goes.
TEST(ToolFiles, SignalsIgnoredAtStartStayIgnored) {
    GTEST_FLAG_SET(death_test_style, "fast");
    // Each signal is set to SIG_IGN before startUp. Raising it afterwards must not end the child,
    // so the child reaches _exit(0).
    for (int sig : {SIGHUP, SIGPIPE, SIGINT}) {
        EXPECT_EXIT(
            {
                std::signal(sig, SIG_IGN);
                startUp();
                std::raise(sig);
                _exit(0);
            },
            ::testing::ExitedWithCode(0), "")
            << sig;
    }
}

}  // namespace
