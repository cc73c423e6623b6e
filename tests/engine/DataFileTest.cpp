#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "engine/DataFile.h"
#include "engine/ScratchDir.h"

using Veldane::Engine::DataFile;
using Veldane::Testing::ScratchDir;

// Only a regular file of a sane size is read; a device, a pipe or a huge file is refused at once,
// without reading it (a pipe with no writer would block forever, /dev/zero never ends).
TEST(DataFile, ReadsRegularFilesAndRefusesEverythingElseAtOnce) {
    ScratchDir dir;
    dir.Write("level.json", "{\"id\": 1}");
    dir.Write("empty.json", "");
    dir.Write("folder/inside", "x");
    ASSERT_EQ(mkfifo((dir / "pipe").c_str(), 0600), 0);
    const auto sized = [&](const char* name, std::uintmax_t bytes) {
        dir.Write(name, "");
        std::filesystem::resize_file(dir / name, bytes);
        return dir / name;
    };
    const std::string atLimit = sized("at_limit.json", DataFile::MAX_BYTES);
    const std::string overLimit = sized("over_limit.json", DataFile::MAX_BYTES + 1);
    const std::string huge = sized("huge.json", std::uintmax_t{8} << 30);  // sparse: 8 GB, no disk used
    std::filesystem::create_symlink("/dev/zero", dir / "zero_link");

    const struct {
        std::string path;
        const char* error;  // empty: read
        std::size_t bytes;
    } cases[] = {
        {dir / "level.json", "", 9},
        {dir / "empty.json", "", 0},
        {atLimit, "", DataFile::MAX_BYTES},
        {overLimit, "is larger than 2 MB, the most a game data file may hold", 0},
        {huge, "is larger than 2 MB, the most a game data file may hold", 0},
        {dir / "folder", "is a folder, not a file", 0},
        {dir / "pipe", "is a pipe, not a file", 0},
        {"/dev/zero", "is a character device, not a file", 0},
        {"/dev/urandom", "is a character device, not a file", 0},
        {dir / "zero_link", "is a character device, not a file", 0},
        {dir / "missing.json", "cannot open file", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        std::string text = "untouched";
        std::string error;
        const bool read = DataFile::Read(c.path, text, &error);
        EXPECT_EQ(read, c.error[0] == '\0');
        EXPECT_EQ(error, c.error);
        if (read) {
            EXPECT_EQ(text.size(), c.bytes);
        } else {
            EXPECT_EQ(text, "untouched");
        }
    }
}

// The reported size only guides the read: a file that reports none (as those under /proc do) is read whole.
TEST(DataFile, AFileThatReportsNoSizeIsReadWhole) {
    std::string text, error;
    ASSERT_TRUE(DataFile::Read("/proc/self/status", text, &error)) << error;
    EXPECT_NE(text.find("Name:"), std::string::npos);
}
