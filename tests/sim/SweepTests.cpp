// The sweep's chances over wide bands, and what its refusals say.
#include "exact/ExactLimits.h"
#include "exact/Sweep.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <optional>
#include <string>

namespace {

std::string RefusalOf(const sim::SweepOptions& options, unsigned threads)
{
    try {
        sim::CheckSweep(options, threads);
    } catch (const sim::ExactError& error) {
        return error.what();
    }
    return "(not refused)";
}

} // namespace

// The three chances of every point sum to 1 within 1e-11, also where the band is two
// million wide (a solve that loses 5.6e-10 of the mass by rounding), with the notice
// that is all but sure on either side, and with a cap.
TEST(SweepTest, ChancesOfWideBandsSumToOne)
{
    struct Case {
        const char* targets = nullptr;
        const char* limits = nullptr;
        std::optional<std::int32_t> cap;
    };
    const Case cases[] = {
        {"10:1000000:999990", "10:1000000:999990", std::nullopt},
        {"100000", "100000", std::nullopt},
        {"20:40:10", "20:40:10", 30},
        {"20", "20", 100000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.targets << " x " << c.limits << (c.cap ? " capped" : ""));
        sim::SweepOptions options;
        options.targets = sim::ParseGridRange(c.targets, "--targets");
        options.limits = sim::ParseGridRange(c.limits, "--limits");
        options.maxCoups = c.cap;
        for (const sim::SweepPoint& p : sim::Sweep(options, 2)) {
            SCOPED_TRACE(::testing::Message() << p.target << " / " << p.limit);
            EXPECT_NEAR(p.targetChance + p.limitChance + p.capChance, 1, 1e-11);
            for (const double chance : {p.targetChance, p.limitChance, p.capChance}) {
                EXPECT_GE(chance, 0);
                EXPECT_LE(chance, 1);
            }
        }
    }
}

// Refusals give their numbers grouped, and suggest fewer threads only where fewer
// would fit: the figures of every distance do not shrink with them.
TEST(SweepTest, RefusalsGroupTheirNumbersAndSuggestOnlyWhatHelps)
{
    struct Case {
        sim::GridRange targets;
        sim::GridRange limits;
        unsigned threads = 1;
        std::string message;
    };
    const Case cases[] = {
        {{1, 4000, 1}, {1, 1000, 1}, 1, "Raster mit 4.000.000 Punkten: höchstens 1.000.000 erlaubt"},
        {{-2147483647 - 1, 2147483647, 1}, {-2147483647 - 1, 2147483647, 1}, 1,
            "Raster mit 18.446.744.073.709.551.616 Punkten: höchstens 1.000.000 erlaubt"},
        // Two solves at once need more than 2 GiB, one fits.
        {{2500000, 2500001, 1}, {2500000, 2500000, 1}, 2,
            "Das Raster bräuchte 3,6 GiB Speicher (höchstens 2,0 GiB): weniger Punkte, kleinere Werte oder weniger "
            "Threads"},
        // One solve alone is too much: threads do not matter.
        {{5000000, 5000001, 1}, {5000000, 5000000, 1}, 1,
            "Das Raster bräuchte 3,9 GiB Speicher (höchstens 2,0 GiB): weniger Punkte oder kleinere Werte"},
        {{5000000, 5000001, 1}, {5000000, 5000000, 1}, 15,
            "Das Raster bräuchte 7,1 GiB Speicher (höchstens 2,0 GiB): weniger Punkte oder kleinere Werte"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        sim::SweepOptions options;
        options.start = 0;
        options.targets = c.targets;
        options.limits = c.limits;
        EXPECT_EQ(RefusalOf(options, c.threads), c.message);
    }
    EXPECT_EQ(std::string(RefusalOf({}, 1)), "(not refused)");
}

TEST(SweepTest, GridRangeErrorsGroupTheirNumbers)
{
    const auto errorOf = [](const char* text) {
        try {
            sim::ParseGridRange(text, "--targets");
        } catch (const sim::ExactError& error) {
            return std::string(error.what());
        }
        return std::string("(not refused)");
    };
    EXPECT_EQ(errorOf("2000000:1000:1"), "Option --targets: „2000000:1000:1“: Anfang 2.000.000 größer als Ende 1.000");
    EXPECT_EQ(errorOf("1:2:-1000000"), "Option --targets: „1:2:-1000000“: Schritt -1.000.000 muss größer als 0 sein");
}
