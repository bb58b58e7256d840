// The manual page's generated parts and the bash completion file (its template filled),
// as checked in, are what the command-line definition gives. With KOLVARIN_UPDATE_DOCS=1 in the
// environment the test writes them instead (after a change of the definition).
#include "CompletionScript.h"
#include "ManualText.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>

namespace {

const std::string Packaging = std::string(KOLVARIN_SOURCE_DIR) + "/packaging/";

std::string Read(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

// Compares the file with `expected`, or writes it when asked to.
void HoldToDefinition(const std::string& path, const std::string& expected)
{
    const char* update = std::getenv("KOLVARIN_UPDATE_DOCS");
    if (update != nullptr && std::string(update) == "1") {
        std::ofstream(path, std::ios::binary) << expected;
    }
    EXPECT_EQ(Read(path), expected) << path
                                    << " differs from the command-line definition; after a change of the "
                                       "definition run this test with KOLVARIN_UPDATE_DOCS=1";
}

TEST(CommandLineDocs, ManualPageHoldsTheDefinition)
{
    const std::string path = Packaging + "kolvarin-sim.1";
    const std::string page = Read(path);
    ASSERT_FALSE(page.empty()) << path;
    HoldToDefinition(path, simcli::UpdateManual(page));
}

TEST(CommandLineDocs, CompletionHoldsTheDefinition)
{
    const std::string completionTemplate = Read(std::string(KOLVARIN_SOURCE_DIR) + "/sim/cli/completion.bash.in");
    ASSERT_FALSE(completionTemplate.empty());
    HoldToDefinition(Packaging + "kolvarin-sim.bash-completion", simcli::CompletionScript(completionTemplate));
}

TEST(CommandLineDocs, CompletionTemplateWithoutItsPlacesIsRefused)
{
    EXPECT_THROW(simcli::CompletionScript("commands='@COMMANDS@'\n"), std::invalid_argument);
}

TEST(CommandLineDocs, ManualPageWithoutMarkersIsRefused)
{
    EXPECT_THROW(simcli::UpdateManual(".TH KOLVARIN-SIM 1\n"), std::runtime_error);
}

} // namespace
