// Reports and chart labels must not follow the C library's locale: Qt sets it from
// the environment when a chart is drawn, and a German one writes printf's decimal
// point as a comma.
#include "base/GermanNumbers.h"
#include "exact/Exact.h"
#include "exact/Sweep.h"
#include "report/ExactReport.h"
#include "report/Report.h"
#include "stats/Simulate.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cstdlib>
#include <string>

namespace {

// Everything the program writes with numbers in it, for small settings.
std::string AllReports()
{
    std::string text;
    for (const double value : {0.0, -0.00001, 1234.5678, -7.0 / 37.0, 1e9 / 3, 0.421078501}) {
        text += sim::GermanDecimal(value, 2) + " " + sim::GermanDecimal(value, 7) + " "
            + sim::SignedGermanDecimal(value, 4) + " " + sim::GermanPercent(value, 1) + " "
            + sim::GermanScientific(value, 1) + "\n";
    }
    sim::SimulateOptions simulate;
    simulate.games = 200;
    const sim::Tally tally = sim::Simulate(simulate);
    sim::ExactOptions exactOptions;
    exactOptions.game = simulate.game;
    const sim::ExactResult exact = sim::ComputeExact(exactOptions);
    text += sim::SimulateText(simulate, tally, &exact) + sim::SimulateJson(simulate, tally, &exact);
    text += sim::ExactText(exactOptions, exact) + sim::ExactJson(exactOptions, exact);
    // A restarted backtest as the command assembles it, with its games listed.
    sim::BacktestSettings backtest;
    backtest.restart = true;
    const sim::PlayedGame first{1, 8, 2, 0, 86, sim::StopReason::Limit};
    const sim::PlayedGame second{9, 8, 1, 1, 129, sim::StopReason::Target};
    const sim::FileResult file{"spins.txt", {1, 16, 3, 1, 129, sim::StopReason::Target},
        sim::Notice{sim::StopReason::Limit, 8, 86}, {1, 1, 0, 0}, {first, second}};
    sim::RestartComparison comparison(100);
    comparison.Add(first.stop, first.finalBalance);
    comparison.Add(second.stop, second.finalBalance);
    text += sim::BacktestText(backtest, {file}, tally, &comparison, &exact)
        + sim::BacktestJson(backtest, {file}, tally, &comparison, &exact);
    sim::SweepOptions sweep;
    sweep.targets = {20, 40, 20};
    sweep.limits = {30, 30, 10};
    const auto points = sim::Sweep(sweep, 1);
    text += sim::SweepText(sweep, points) + sim::SweepJson(sweep, points) + sim::SweepCsv(points);
    return text;
}

TEST(Locale, AGermanCLocaleChangesNoNumber)
{
    ASSERT_NE(std::setlocale(LC_ALL, "C"), nullptr);
    const std::string plain = AllReports();
    EXPECT_NE(plain.find("42,1078501 %"), std::string::npos);
    // Under ctest on Linux the locale is generated into the build tree (LOCPATH): without
    // it the test fails rather than pass having compared nothing. Windows has no locale
    // of that name.
    if (std::setlocale(LC_ALL, "de_DE.UTF-8") == nullptr) {
        if (!KOLVARIN_SIM_GERMAN_LOCALE_REQUIRED) {
            GTEST_SKIP() << "no de_DE.UTF-8 locale here";
        }
        const char* folder = std::getenv("LOCPATH");
        FAIL() << "no de_DE.UTF-8 locale"
               << (folder != nullptr ? std::string(" in LOCPATH ") + folder
                                     : std::string(" on this machine (run under ctest, which generates one)"));
    }
    const std::string decimalPoint = std::localeconv()->decimal_point;
    const std::string german = AllReports();
    std::setlocale(LC_ALL, "C");
    ASSERT_EQ(decimalPoint, ",");
    // The first line that differs, rather than pages of reports.
    std::size_t start = 0;
    while (start < plain.size() && plain.compare(start, std::string::npos, german, start) != 0) {
        const std::size_t end = plain.find('\n', start);
        const std::size_t length = end == std::string::npos ? std::string::npos : end - start + 1;
        ASSERT_EQ(german.substr(start, length), plain.substr(start, length));
        start += length;
    }
    EXPECT_EQ(german.size(), plain.size());
}

} // namespace
