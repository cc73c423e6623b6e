// Hostile level files against the built program, under limits on time and memory: the checker and
// the sim each give a clear message and exit 1 or 2, never die of a signal, never hang, never grow
// without bound.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>

#include "engine/ScratchDir.h"
#include "engine/ShellRun.h"

namespace {

using Veldane::Testing::ScratchDir;

// A status of -1 means that no status line was found in the output, which matches none of the
// expected exit codes.
struct LimitedRun {
    int status = -1;  // the shell's: 128 + N for signal N, 124 for a timeout
    std::string output;
};

// `veldane ARGS` under a CPU-time and address-space limit and a wall-clock timeout.
LimitedRun RunLimited(const std::string& args, const ScratchDir& data) {
#if defined(__SANITIZE_ADDRESS__)
    // The sanitizer reserves terabytes of address space up front; only time is limited there.
    const std::string memory;
#else
    // The limit is in bytes: 1073741824 is 1 GiB.
    const std::string memory = " --as=1073741824";
#endif
    // The scratch folder is both working directory and data home, so the program's relative paths
    // and user data land there. The echo after the semicolon runs however the program ended, and
    // passes its status on as text behind the output.
    const std::string cmd = "cd '" + data.Path() + "' && XDG_DATA_HOME='" + data.Path() + "' timeout -s KILL 60 prlimit --cpu=30" +
                            memory + " -- " + VELDANE_BINARY + " " + args + " 2>&1; echo \"status=$?\"";
    LimitedRun r;
    r.output = Veldane::Testing::RunShell(cmd).output;
    // The search runs from the end, so the same text printed by the program itself is not taken
    // for the shell's line. The number starts 7 characters on, after "status=", and is then cut
    // off so that only the program's output remains.
    const size_t at = r.output.rfind("status=");
    if (at != std::string::npos) {
        r.status = std::stoi(r.output.substr(at + 7));
        r.output.erase(at);
    }
    return r;
}

// Joins count copies of the cell with commas: 3 copies of "{}" give "{},{},{}", and a count of 0
// gives an empty string. The reservation allows one comma per cell, so a million cells are
// appended without regrowing the string.
std::string Cells(long long count, const std::string& cell) {
    std::string tiles;
    tiles.reserve(static_cast<size_t>(count) * (cell.size() + 1));
    for (long long i = 0; i < count; ++i) tiles += (i ? "," : "") + cell;
    return tiles;
}

// Builds a level whose other fields are ordinary, so that a case's own fields and tiles cause the
// refusal. The fields come after the defaults: the limit cases repeat the "limit" key after its
// default of 20 and expect the later value to be judged.
std::string Level(const std::string& fields, const std::string& tiles) {
    return R"({"id": 1, "limit": 20, "availableColors": ["Red", "Blue", "Green"], "score1": 10, "score2": 20,
               "score3": 30, "maxScore": 40, "goals": [{"$type": "Veldane.Game.Common.ReachScoreGoal", "score": 10}],
               )" + fields + R"(, "tiles": [)" + tiles + "]}";
}

}  // namespace

TEST(HostileLevelFiles, EachGetsAClearMessageAndExitOneOrTwoWithinLimits) {
    ScratchDir data;
    const std::string jewel = R"({"$type": "Veldane.Game.Common.JewelTile", "type": 7})";
    // The first two sizes are chosen to overflow 32 bits. 65536 x 65536 is 2^32, which wraps to 0
    // and would match the empty tile list; 65536 x 65537 is 4295032832, which wraps to 65536,
    // exactly the number of cells supplied. The messages therefore have to come from a wider
    // product.
    const struct {
        const char* name;
        std::string content;  // written to the file `name`, unless it is a path already
        const char* message;  // in both tools' output
    } files[] = {
        {"wraps_to_zero.json", Level(R"("width": 65536, "height": 65536)", ""), "65536 x 65536 board needs"},
        {"wraps_to_cells.json", Level(R"("width": 65536, "height": 65537)", Cells(65536, "{}")),
         "65536 x 65537 board needs 4295032832 cell entries"},
        {"board_100x100.json", Level(R"("width": 100, "height": 100)", Cells(100 * 100, jewel)),
         "100 columns, the board holds at most 9"},
        {"board_1000x1000.json", Level(R"("width": 1000, "height": 1000)", Cells(1000 * 1000, "{}")),
         "is larger than 2 MB"},
        {"limit_1e8.json", Level(R"("width": 3, "height": 3, "limit": 100000000)", Cells(9, jewel)),
         "at most 999 are allowed"},
        {"limit_int_max.json", Level(R"("width": 3, "height": 3, "limit": 2147483647)", Cells(9, jewel)),
         "at most 999 are allowed"},
        {"width_1e999.json", Level(R"("width": 1e999, "height": 3)", Cells(9, jewel)), "width"},
        {"height_2e19.json", Level(R"("width": 3, "height": 20000000000000000000)", Cells(9, jewel)), "height"},
        {"negative_width.json", Level(R"("width": -3, "height": -3)", Cells(9, jewel)), "at least one column"},
        {"deep_nesting.json", Level(R"("height": 3, "width": )" + std::string(200000, '[') + std::string(200000, ']'),
                                    Cells(9, jewel)),
         "width"},
        {"deep_unclosed.json", std::string(1000000, '['), "malformed JSON"},
        {"spaces_3mb.json", std::string(3 << 20, ' ') + "{}", "is larger than 2 MB"},
        {"binary.json", std::string("\x00\xff\xfe{\x01", 5), "malformed JSON"},
        {"empty.json", "", "malformed JSON"},
        {"/dev/zero", "", "is a character device, not a file"},
        {"/dev/urandom", "", "is a character device, not a file"},
        {"folder", "", "is a folder, not a file"},
        {"pipe", "", "is a pipe, not a file"},
        {"zero_link", "", "is a character device, not a file"},
    };
    std::filesystem::create_directory(data / "folder");
    // Nothing ever writes to this pipe, so a tool that opened it for an ordinary blocking read
    // would wait until the timeout killed it.
    ASSERT_EQ(mkfifo((data / "pipe").c_str(), 0600), 0);
    std::filesystem::create_symlink("/dev/zero", data / "zero_link");
    for (const auto& f : files) {
        const std::string name = f.name;
        const std::string path = name[0] == '/' ? name : data / name;
        // Only the .json names are written. The device paths, folder, pipe and link already exist
        // and must keep their kind.
        if (name.find(".json") != std::string::npos) data.Write(name, f.content);
        // Both tools get the same file but report failure differently: check-level exits 1 and sim
        // exits 2. A death by signal shows up as 128 or more and so fails either expectation.
        const struct {
            std::string args;
            int exitCode;
        } runs[] = {
            {"check-level '" + path + "'", 1},
            {"sim --level-file '" + path + "' --moves 3", 2},
        };
        for (const auto& run : runs) {
            SCOPED_TRACE(run.args);
            const LimitedRun r = RunLimited(run.args, data);
            EXPECT_EQ(r.status, run.exitCode) << r.output.substr(0, 2000);
            EXPECT_NE(r.output.find(f.message), std::string::npos) << r.output.substr(0, 2000);
            EXPECT_NE(r.output.find(path), std::string::npos) << "the message names the file";
        }
    }
}
