/*
 * Checks how program images are named, loaded and saved, and how control ROM images are read. Each
 * test uses an emulator whose program folder is a fresh temporary directory, so relative names and
 * saved files land there. Loads are judged through programFile, titlePrefix, programLength and
 * ram, and saves through the files left on disk.
 */
#include "emulator.h"
#include "test_support.h"

#include <gtest/gtest.h>


namespace {

using testsupport::readBytes;
using testsupport::TempDir;
using testsupport::writeFile;

// Byte i is i * 7 + 1 cut to a char, so neighbouring bytes differ and a shifted or cut copy shows:
// index 0 gives 1, and index 37 gives 260, stored as 4.
std::string bytesOfLength(size_t n) {
    std::string bytes(n, '\0');
    for (size_t i = 0; i < n; ++i) bytes[i] = static_cast<char>(i * 7 + 1);
    return bytes;
}

// The program folder is set before each test, so every relative name resolves inside the temporary
// directory.
struct ProgramFilesTest : testing::Test {
    TempDir dir;
    std::unique_ptr<Emulator> emu = std::make_unique<Emulator>();
    void SetUp() override { emu->programFolder = dir.path; }
};

TEST_F(ProgramFilesTest, NameFromTheArguments) {
    struct Case {
        std::vector<std::string> args;
        std::string programFile;
    };
    // A folder with a dot in its name, so the dot rule can be seen to look at the whole path and
    // not only the last part.
    std::filesystem::create_directory(dir / "my.files");
    // Arguments join with a space and are trimmed, ".bin" is added only when no dot appears
    // anywhere in the name, and empty arguments give an empty name.
    const Case cases[] = {
        {{"my", "prog"}, "my prog.bin"},
        {{"  prog  "}, "prog.bin"},
        {{"prog."}, "prog."},
        {{"my.files/prog"}, "my.files/prog"},  // the folder's dot counts
        {{"prog.bin"}, "prog.bin"},
        {{"", ""}, ""},
    };
    // One emulator is reused for every case, so each load must set programFile afresh.
    for (const Case& c : cases) {
        loadProgramImage(*emu, c.args);
        EXPECT_EQ(emu->programFile, c.programFile);
    }
}

// With no name the prefix is bare; a name that is not an existing file gets a "*"; an existing
// file gets none. The folder case shows that a directory counts as no file.
TEST_F(ProgramFilesTest, TitlePrefixTellsWhetherTheFileExists) {
    loadProgramImage(*emu, {});
    EXPECT_EQ(emu->titlePrefix, "Velkor ");
    loadProgramImage(*emu, {"new"});
    EXPECT_EQ(emu->titlePrefix, "new.bin* - Velkor ");
    EXPECT_FALSE(std::filesystem::exists(dir / "new.bin"));  // nothing created at load
    writeFile(dir / "prog.bin", "\x01");
    loadProgramImage(*emu, {"prog"});
    EXPECT_EQ(emu->titlePrefix, "prog.bin - Velkor ");
    std::filesystem::create_directory(dir / "folder.bin");
    loadProgramImage(*emu, {"folder.bin"});
    EXPECT_EQ(emu->titlePrefix, "folder.bin* - Velkor ");
}

// Each size gets a fresh emulator. Because a non-empty image was loaded, the save writes nothing
// and the file keeps its bytes even after ram changes.
TEST_F(ProgramFilesTest, LoadsAtMost256BytesAndSavesOnlyWhenNothingWasLoaded) {
    for (size_t size : {1u, 100u, 256u, 300u, 65536u}) {
        SCOPED_TRACE(size);
        auto fresh = std::make_unique<Emulator>();
        fresh->programFolder = dir.path;
        const std::string bytes = bytesOfLength(size);
        writeFile(dir / "prog.bin", bytes);
        loadProgramImage(*fresh, {"prog.bin"});
        // For size 300, loaded is 256 and programLength is 256; for size 100 it is 100, and
        // ram[100] to ram[255] must stay zero.
        const size_t loaded = std::min<size_t>(size, 256);
        EXPECT_EQ(fresh->programLength, static_cast<int>(loaded));
        for (size_t i = 0; i < 256; ++i)
            ASSERT_EQ(fresh->ram[i], i < loaded ? static_cast<uint8_t>(bytes[i]) : 0) << i;
        // A flipped byte, so that a save which did write would change the file.
        fresh->ram[0] ^= 0xFF;
        EXPECT_TRUE(saveProgramImage(*fresh));
        EXPECT_EQ(testsupport::readFile(dir / "prog.bin"), bytes);  // untouched
    }
}

// An empty file and a missing one both load zero bytes, so the save writes all 256 ram bytes,
// creating new.bin for the missing name.
TEST_F(ProgramFilesTest, EmptyOrMissingImageIsSavedWithAll256Bytes) {
    writeFile(dir / "empty.bin", "");
    for (const std::string name : {"empty.bin", "new"}) {
        auto fresh = std::make_unique<Emulator>();
        fresh->programFolder = dir.path;
        loadProgramImage(*fresh, {name});
        EXPECT_EQ(fresh->programLength, 0);
        EXPECT_EQ(fresh->titlePrefix, name == "new" ? "new.bin* - Velkor " : "empty.bin - Velkor ");
        fresh->ram[0] = 0xAB;
        fresh->ram[255] = 0xCD;
        EXPECT_TRUE(saveProgramImage(*fresh));
        // Read back under the name the load settled on: "new" became "new.bin".
        const std::vector<uint8_t> saved = readBytes(dir / fresh->programFile);
        ASSERT_EQ(saved.size(), 256u) << name;
        EXPECT_EQ(saved[0], 0xAB);
        EXPECT_EQ(saved[255], 0xCD);
    }
    EXPECT_TRUE(std::filesystem::exists(dir / "new.bin"));
}

// With no arguments there is no file name: the save reports success and the folder stays empty.
TEST_F(ProgramFilesTest, NoNameSavesNothing) {
    loadProgramImage(*emu, {});
    EXPECT_EQ(emu->programLength, 0);
    EXPECT_TRUE(saveProgramImage(*emu));
    EXPECT_TRUE(std::filesystem::is_empty(dir.path));
}

// The current directory holds a different prog.bin (0x07); the load must take 0x2A from the
// program folder. The old path is restored before elsewhere is removed at scope end.
TEST_F(ProgramFilesTest, RelativeNamesResolveInTheProgramFolderNotTheCurrentDirectory) {
    TempDir elsewhere;
    const auto previous = std::filesystem::current_path();
    std::filesystem::current_path(elsewhere.path);
    writeFile(dir / "prog.bin", "\x2A");
    writeFile(elsewhere / "prog.bin", "\x07");
    loadProgramImage(*emu, {"prog"});
    std::filesystem::current_path(previous);
    EXPECT_EQ(emu->ram[0], 0x2A);
}

TEST_F(ProgramFilesTest, ImageThatExistsButCannotBeReadIsReportedAndNeverSavedOver) {
    // A regular file whose every read fails, even for root; its ".." keeps ".bin" off.
    const std::string unreadable = "/proc/self/../self/mem";
    // Stderr is captured around the load alone, to find the message that names the path.
    testing::internal::CaptureStderr();
    loadProgramImage(*emu, {unreadable});
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("Cannot read " + unreadable), std::string::npos) << err;
    // No "*": the path exists, so it counts as present even though it cannot be read.
    EXPECT_EQ(emu->titlePrefix, unreadable + " - Velkor ");
    EXPECT_EQ(emu->programLength, 0);
    // A second capture shows that the save printed nothing.
    testing::internal::CaptureStderr();
    EXPECT_TRUE(saveProgramImage(*emu));  // skipped, so no write was tried that could fail
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
}

// Adds writeRom, which writes Control<r>.bin into the program folder.
struct ControlRomsTest : ProgramFilesTest {
    void writeRom(int r, const std::string& bytes) {
        writeFile(dir / ("Control" + std::to_string(r) + ".bin"), bytes);
    }
};

// ROM 0 is given 40000 bytes and only its first kControlRomSize are expected; ROM 1 is empty; ROM
// 2 has 1000 bytes. Every address past a file's end must read as zero.
TEST_F(ControlRomsTest, ShortImagesReadAsZerosAndLongOnesAreCut) {
    writeRom(0, bytesOfLength(40000));
    writeRom(1, "");
    writeRom(2, bytesOfLength(1000));
    emu->controlRoms[1].fill(0x55);  // padding must clear, not keep, what was there
    ASSERT_TRUE(loadControlRoms(*emu));
    const std::string full = bytesOfLength(40000);
    for (int a = 0; a < kControlRomSize; ++a) {
        ASSERT_EQ(emu->controlRoms[0][a], static_cast<uint8_t>(full[a])) << a;
        ASSERT_EQ(emu->controlRoms[1][a], 0) << a;
        ASSERT_EQ(emu->controlRoms[2][a], a < 1000 ? static_cast<uint8_t>(full[a]) : 0) << a;
    }
}

TEST_F(ControlRomsTest, AnyMissingImageFailsBeforeReadingAny) {
    writeRom(0, bytesOfLength(10));
    writeRom(2, bytesOfLength(10));
    EXPECT_FALSE(loadControlRoms(*emu));
    EXPECT_EQ(emu->controlRoms[0][1], 0);  // nothing was read
    std::filesystem::create_directory(dir / "Control1.bin");  // a folder is not an image
    EXPECT_FALSE(loadControlRoms(*emu));
    EXPECT_EQ(emu->controlRoms[0][1], 0);
}

}  // namespace
