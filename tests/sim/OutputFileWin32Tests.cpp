// Output files and standard output as Windows has them (run under Wine): names compared
// as Windows compares them, names relative to a drive's current folder, UTF-8 bytes
// unchanged on their way to a file. The console itself: tests/wine/sim_check.py.
#include "Console.h"
#include "OutputFile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

class OutputFileWin32Test : public testing::Test {
protected:
    void SetUp() override
    {
        folder_ = fs::temp_directory_path()
            / ("kolvarin-sim-win32-" + std::to_string(testing::UnitTest::GetInstance()->random_seed()) + "-"
                + testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(folder_);
        fs::create_directories(folder_ / "sub");
        previous_ = fs::current_path();
    }
    void TearDown() override
    {
        fs::current_path(previous_);
        fs::remove_all(folder_);
    }

    // Narrow paths as the program gets them: UTF-8 (the manifest's code page).
    [[nodiscard]] std::string In(const std::string& name) const
    {
        const auto utf8 = folder_.u8string();
        return std::string(utf8.begin(), utf8.end()) + "\\" + name;
    }

    static std::string Read(const fs::path& path)
    {
        std::ifstream file(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    }

    // The names in the folder, sorted.
    [[nodiscard]] std::vector<std::string> Files() const
    {
        std::vector<std::string> files;
        for (const auto& entry : fs::directory_iterator(folder_)) {
            files.push_back(entry.path().filename().string());
        }
        std::sort(files.begin(), files.end());
        return files;
    }

    fs::path folder_;
    fs::path previous_;
};

TEST_F(OutputFileWin32Test, SameTargetComparesNamesAsWindowsDoes)
{
    std::ofstream(folder_ / "Vorhanden.csv") << "alt";
    struct Case {
        std::string first;
        std::string second;
        bool same;
    };
    const std::vector<Case> cases{
        {In("grid.png"), In("GRID.png"), true},
        {In("K\xC3\xB6ln.png"), In("K\xC3\x96LN.PNG"), true}, // Köln.png, KÖLN.PNG
        {In("sub\\..\\grid.png"), In("grid.png"), true},
        {In("sub/grid.png"), In("SUB\\Grid.png"), true},
        {In("grid.png."), In("grid.png"), true}, // Windows drops a trailing dot
        {In("vorhanden.csv"), In("VORHANDEN.CSV"), true}, // an existing file, by its index
        {In("grid.png"), In("grid2.png"), false},
        {In("sub\\grid.png"), In("grid.png"), false},
        {In("vorhanden.csv"), In("neu.csv"), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.first + " / " + c.second);
        EXPECT_EQ(simcli::SameTarget(c.first, c.second), c.same);
        EXPECT_EQ(simcli::SameTarget(c.second, c.first), c.same);
    }
}

// "C:name.csv" names a file in drive C:'s current folder; its temporary file lies there
// too, as "C:.name.XXXXXX.csv", not as a stream of a file ".C".
TEST_F(OutputFileWin32Test, ADriveRelativeNameIsWrittenInTheDrivesCurrentFolder)
{
    fs::current_path(folder_);
    const std::string drive = folder_.root_name().string();
    ASSERT_EQ(drive.size(), 2U) << folder_;
    for (const bool existed : {false, true}) {
        SCOPED_TRACE(existed ? "replaced" : "new");
        if (existed) {
            std::ofstream(folder_ / "relativ.csv") << "alt";
        }
        simcli::OutputFile output(drive + "relativ.csv", {});
        const std::vector<std::string> whileWriting = Files();
        ASSERT_EQ(whileWriting.size(), existed ? 3U : 2U);
        EXPECT_EQ(whileWriting[0].substr(0, 9), ".relativ.") << "the temporary file lies beside the target";
        std::fputs("neu\n", output.Stream());
        output.Commit();
        EXPECT_EQ(Read(folder_ / "relativ.csv"), "neu\n");
        EXPECT_EQ(Files(), (std::vector<std::string>{"relativ.csv", "sub"}));
    }
}

// Only a console gets UTF-16; a file or a pipe gets the program's UTF-8 bytes as they are.
TEST_F(OutputFileWin32Test, TextToAFileKeepsItsBytes)
{
    const std::string text = "St\xC3\xBC"
                             "cke \xE2\x80\x9E"
                             "Anfangssaldo\xE2\x80\x9C\n\n";
    std::FILE* file = std::fopen(In("ausgabe.txt").c_str(), "wb");
    ASSERT_NE(file, nullptr);
    EXPECT_TRUE(simcli::WriteText(file, text));
    std::fclose(file);
    EXPECT_EQ(Read(folder_ / "ausgabe.txt"), text);
}

} // namespace
