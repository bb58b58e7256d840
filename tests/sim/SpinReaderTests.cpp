// Reading spin files: the accepted forms, and every kind of error with its line
// and column.
#include "play/SpinReader.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

class SpinFileTest : public testing::Test {
protected:
    void SetUp() override
    {
        folder_ = std::filesystem::temp_directory_path()
            / ("kolvarin-sim-reader-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-"
                + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(folder_);
    }
    void TearDown() override { std::filesystem::remove_all(folder_); }

    std::string Write(const std::string& content)
    {
        const auto path = folder_ / ("spins" + std::to_string(files_++) + ".txt");
        std::ofstream(path, std::ios::binary) << content;
        return path.string();
    }

    static std::vector<std::int32_t> ReadAll(const std::string& path)
    {
        sim::SpinReader reader(path);
        std::vector<std::int32_t> numbers;
        std::int32_t number = 0;
        while (reader.Next(number)) {
            numbers.push_back(number);
        }
        return numbers;
    }

    std::filesystem::path folder_;
    int files_ = 0;
};

struct AcceptedCase {
    const char* name;
    std::string content;
    std::vector<std::int32_t> numbers;
};

TEST_F(SpinFileTest, AcceptsSeparatorsCommentsLineEndsAndByteOrderMark)
{
    const std::vector<AcceptedCase> cases{
        {"one per line", "5\n17\n0\n36\n", {5, 17, 0, 36}},
        {"no final line end", "5 17", {5, 17}},
        {"mixed separators", "1, 2;3\t4 ,; 5\v6\f7", {1, 2, 3, 4, 5, 6, 7}},
        {"CRLF", "1\r\n2\r\n", {1, 2}},
        {"byte-order mark",
            "\xEF\xBB\xBF"
            "9 10",
            {9, 10}},
        {"comments", "# Abend 1\n3 # drei\n#\n4#vier\n", {3, 4}},
        {"comment with umlauts and a 99", "# Zählung: 99 ist falsch\n12", {12}},
        {"leading zeros", "00 07 036", {0, 7, 36}},
    };
    for (const auto& testCase : cases) {
        EXPECT_EQ(ReadAll(Write(testCase.content)), testCase.numbers) << testCase.name;
    }
}

struct ErrorCase {
    const char* name;
    std::string content;
    std::int64_t line;
    std::int64_t column;
    std::string message;
};

TEST_F(SpinFileTest, RejectsAnythingElseNamingLineAndColumn)
{
    const std::vector<ErrorCase> cases{
        {"37", "1 2\n3 37 4\n", 2, 3, "„37“ ist keine Zahl von 0 bis 36"},
        {"negative", "-1", 1, 1, "„-1“ ist keine Zahl von 0 bis 36"},
        {"letters after digits", "1,2;17a", 1, 5, "„17a“ ist keine Zahl von 0 bis 36"},
        {"plus sign", "+5", 1, 1, "„+5“"},
        {"decimal", "5.0", 1, 1, "„5.0“"},
        {"after CRLF lines", "1\r\n2\r\n x", 3, 2, "„x“"},
        {"columns count characters", "# ä\n1 ü 2", 2, 3, "„ü“"},
        {"control characters are escaped", "4 \x1b[2J", 1, 3, "„\\x1B[2J“"},
        {"a stray continuation byte first", "\x80\x31", 1, 1, "„\\x801“"},
        {"a stray continuation byte after a number", "12 \xBF", 1, 4, "„\\xBF“"},
        // Characters that would not show are named: the message must not read „3 4“.
        {"mark not at the start",
            "1 \xEF\xBB\xBF"
            "2",
            1, 3, "„<U+FEFF>2“"},
        {"no-break space",
            "3\xC2\xA0"
            "4",
            1, 1, "„3<U+00A0>4“"},
        {"zero-width space and direction override",
            "5\xE2\x80\x8B"
            "6\xE2\x80\xAE"
            "7",
            1, 1, "„5<U+200B>6<U+202E>7“"},
        {"tag character", "8\xF3\xA0\x80\x81", 1, 1, "„8<U+E0001>“"},
        {"visible letters stay", "\xC3\xA9\xE2\x82\xAC", 1, 1, "„é€“"},
        {"long token is cut", "1 1234567890123456789012345678901234567890", 1, 3, "„123456789012345678901234…“"},
        {"huge number", "99999999999999999999999", 1, 1, "„99999999999999999999999“"},
        {"empty file", "", 1, 1, "die Datei enthält keine Zahl"},
        {"comments only", "# nichts\n# gespielt\n", 3, 1, "die Datei enthält keine Zahl"},
        {"separators only", " ,;\n", 2, 1, "die Datei enthält keine Zahl"},
        {"a comment without a line end", "# nur Kö", 1, 9, "die Datei enthält keine Zahl"},
    };
    for (const auto& testCase : cases) {
        const std::string path = Write(testCase.content);
        try {
            ReadAll(path);
            ADD_FAILURE() << testCase.name << ": accepted";
        } catch (const sim::SpinFileError& error) {
            EXPECT_EQ(error.Line(), testCase.line) << testCase.name;
            EXPECT_EQ(error.Column(), testCase.column) << testCase.name;
            const std::string prefix
                = path + ":" + std::to_string(testCase.line) + ":" + std::to_string(testCase.column) + ": ";
            EXPECT_EQ(std::string(error.what()).rfind(prefix, 0), 0U) << error.what();
            EXPECT_NE(std::string(error.what()).find(testCase.message), std::string::npos)
                << testCase.name << ": " << error.what();
        }
    }
}

// Numbers and errors that straddle the reader's buffer boundaries are read whole.
TEST_F(SpinFileTest, ReadsAcrossBufferBoundaries)
{
    std::string content;
    std::vector<std::int32_t> expected;
    for (int i = 0; i < 300000; ++i) {
        const int number = (i * 7) % 37;
        content += std::to_string(number) + (i % 5 == 0 ? ",\r\n" : " ");
        expected.push_back(number);
    }
    EXPECT_EQ(ReadAll(Write(content)), expected);

    const std::string broken = content + "\n12x";
    try {
        ReadAll(Write(broken));
        ADD_FAILURE() << "accepted";
    } catch (const sim::SpinFileError& error) {
        EXPECT_EQ(error.Line(), 60002);
        EXPECT_EQ(error.Column(), 1);
    }
}

TEST_F(SpinFileTest, MissingFileOrFolderCannotBeOpened)
{
    EXPECT_THROW(sim::SpinReader((folder_ / "missing.txt").string()), sim::SpinFileOpenError);
    EXPECT_THROW(sim::SpinReader(folder_.string()), sim::SpinFileOpenError);
}

} // namespace
