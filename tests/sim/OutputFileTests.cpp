// Output files: written beside the target and renamed into place, never over an input,
// never leaving a partial or temporary file. Also run under Wine for the Windows build.
#include "FileSystem.h"
#include "OutputFile.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#ifndef _WIN32
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace {

namespace fs = std::filesystem;

class OutputFileTest : public testing::Test {
protected:
    void SetUp() override
    {
        folder_ = fs::temp_directory_path()
            / ("kolvarin-sim-output-" + std::to_string(testing::UnitTest::GetInstance()->random_seed()) + "-"
                + testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(folder_);
        fs::create_directories(folder_);
    }
    void TearDown() override { fs::remove_all(folder_); }

    // Paths as the program gets them: narrow strings, UTF-8 for names with umlauts.
    [[nodiscard]] std::string In(const std::string& name) const { return folder_.string() + "/" + name; }

    static void Write(const std::string& path, const std::string& content)
    {
        std::FILE* file = std::fopen(path.c_str(), "wb");
        ASSERT_NE(file, nullptr) << path;
        std::fwrite(content.data(), 1, content.size(), file);
        std::fclose(file);
    }

    static std::string Read(const std::string& path)
    {
        std::FILE* file = std::fopen(path.c_str(), "rb");
        if (file == nullptr) {
            return "<missing>";
        }
        std::string content;
        char buffer[256];
        for (std::size_t count = 0; (count = std::fread(buffer, 1, sizeof buffer, file)) > 0;) {
            content.append(buffer, count);
        }
        std::fclose(file);
        return content;
    }

    [[nodiscard]] std::size_t FilesInFolder() const
    {
        return static_cast<std::size_t>(std::distance(fs::directory_iterator(folder_), fs::directory_iterator()));
    }

    static void WriteThrough(simcli::OutputFile& output, const std::string& content)
    {
        std::fwrite(content.data(), 1, content.size(), output.Stream());
    }

    fs::path folder_;
};

const std::vector<std::string> Names{"trace.csv", "Verläufe.csv", "ohne-endung", ".versteckt", "zwei.punkte.svg"};

TEST_F(OutputFileTest, CommitReplacesTheTargetAndLeavesNoTemporaryFile)
{
    for (const std::string& name : Names) {
        SCOPED_TRACE(name);
        for (const bool existed : {false, true}) {
            fs::remove_all(folder_);
            fs::create_directories(folder_);
            if (existed) {
                Write(In(name), "alt");
            }
            simcli::OutputFile output(In(name), {});
            EXPECT_EQ(FilesInFolder(), existed ? 2U : 1U) << "the temporary file lies beside the target";
            WriteThrough(output, "neu\n");
            output.Commit();
            EXPECT_EQ(Read(In(name)), "neu\n");
            EXPECT_EQ(FilesInFolder(), 1U);
        }
    }
}

TEST_F(OutputFileTest, WithoutCommitTheOldFileStaysAndTheTemporaryFileGoes)
{
    Write(In("trace.csv"), "alt");
    {
        simcli::OutputFile output(In("trace.csv"), {});
        WriteThrough(output, "halb");
    }
    EXPECT_EQ(Read(In("trace.csv")), "alt");
    EXPECT_EQ(FilesInFolder(), 1U);
    {
        simcli::OutputFile output(In("neu.csv"), {});
        WriteThrough(output, "halb");
    }
    EXPECT_EQ(FilesInFolder(), 1U);
}

TEST_F(OutputFileTest, RefusesAnInputUnderAnyNameAndWhatIsNoPlainFile)
{
    Write(In("spins.txt"), "1 2 3");
    fs::create_directories(folder_ / "sub");
    fs::create_hard_link(folder_ / "spins.txt", folder_ / "link.txt");
    struct Case {
        std::string output;
        std::vector<std::string> inputs;
    };
    const std::vector<Case> refused{
        {In("spins.txt"), {In("other.txt"), In("spins.txt")}},
        {In("sub/../spins.txt"), {In("spins.txt")}},
        {In("link.txt"), {In("spins.txt")}},
        {In("sub"), {}},
        {In("missing-folder/trace.csv"), {}},
    };
    for (const Case& c : refused) {
        SCOPED_TRACE(c.output);
        EXPECT_THROW(simcli::OutputFile(c.output, c.inputs), simcli::OutputRefused);
    }
    EXPECT_EQ(Read(In("spins.txt")), "1 2 3");
    EXPECT_EQ(FilesInFolder(), 3U);
}

TEST(FileIdentity, OneFileIsOneFileNumberOnOneVolume)
{
    const simcli::filesystem::FileIdentity file{true, 1, 7, 0644};
    EXPECT_TRUE(simcli::filesystem::SameFile(file, {true, 1, 7, 0600}));
    EXPECT_FALSE(simcli::filesystem::SameFile(file, {true, 2, 7, 0644})); // the same number on another volume
    EXPECT_FALSE(simcli::filesystem::SameFile(file, {true, 1, 8, 0644}));
}

#ifndef _WIN32
TEST_F(OutputFileTest, AFailedCloseFailsTheCommitAndKeepsTheOldFile)
{
    Write(In("trace.csv"), "alt");
    {
        simcli::OutputFile output(In("trace.csv"), {});
        WriteThrough(output, "neu");
        ASSERT_EQ(std::fflush(output.Stream()), 0);
        // Every byte is written; only closing fails.
        ::close(::fileno(output.Stream()));
        EXPECT_THROW(output.Commit(), std::runtime_error);
    }
    EXPECT_EQ(Read(In("trace.csv")), "alt");
    EXPECT_EQ(FilesInFolder(), 1U);
}

TEST_F(OutputFileTest, ANewFileGetsTheModeOfTheUmaskAndAReplacedOneKeepsItsOwn)
{
    Write(In("alt.csv"), "alt");
    fs::permissions(folder_ / "alt.csv", fs::perms::owner_read | fs::perms::owner_write | fs::perms::others_read);
    const mode_t previous = ::umask(027);
    for (const char* name : {"neu.csv", "alt.csv"}) {
        simcli::OutputFile output(In(name), {});
        WriteThrough(output, "neu");
        output.Commit();
    }
    ::umask(previous);
    EXPECT_EQ(fs::status(folder_ / "neu.csv").permissions() & fs::perms::all,
        fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    EXPECT_EQ(fs::status(folder_ / "alt.csv").permissions() & fs::perms::all,
        fs::perms::owner_read | fs::perms::owner_write | fs::perms::others_read);
}

TEST_F(OutputFileTest, ReplacesTheFileALinkNamesAndKeepsItsPermissions)
{
    Write(In("real.csv"), "alt");
    fs::permissions(folder_ / "real.csv", fs::perms::owner_read | fs::perms::owner_write);
    fs::create_symlink("real.csv", folder_ / "link.csv");
    simcli::OutputFile output(In("link.csv"), {});
    WriteThrough(output, "neu");
    output.Commit();
    EXPECT_TRUE(fs::is_symlink(folder_ / "link.csv"));
    EXPECT_EQ(Read(In("real.csv")), "neu");
    EXPECT_EQ(fs::status(folder_ / "real.csv").permissions() & fs::perms::all,
        fs::perms::owner_read | fs::perms::owner_write);
}
#endif

} // namespace
