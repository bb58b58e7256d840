// The exact distributions of one game: where the balance ends and how long it lasts.
#include "ChartParts.h"
#include "Plot.h"

#include "report/GermanNumbers.h"
#include "play/StopReason.h"

#include <QBarCategoryAxis>
#include <QBarSet>
#include <QChartView>
#include <QLineSeries>
#include <QStackedBarSeries>
#include <QValueAxis>

#include <algorithm>
#include <array>
#include <vector>

namespace simcli {

namespace {

constexpr int Width = 800;
constexpr int ChartHeight = 450;
constexpr std::int64_t MaxBins = 14;

// The reason a game ending with `balance` stopped for: beyond a level, or the cap.
sim::StopReason ReasonOf(const sim::GameSettings& game, std::int64_t balance)
{
    if (balance > std::int64_t{game.start} + game.target) {
        return sim::StopReason::Target;
    }
    if (balance < std::int64_t{game.start} - game.limit) {
        return sim::StopReason::Limit;
    }
    return sim::StopReason::Cap;
}

std::unique_ptr<QChart> BalanceChart(const sim::ExactOptions& options, const sim::ExactResult& result)
{
    std::int64_t first = -1;
    std::int64_t last = -1;
    for (std::size_t i = 0; i < result.finalBalances.size(); ++i) {
        if (result.finalBalances[i] > 0) {
            first = first < 0 ? static_cast<std::int64_t>(i) : first;
            last = static_cast<std::int64_t>(i);
        }
    }
    const std::int64_t lowest = result.lowestBalance + std::max<std::int64_t>(first, 0);
    const std::int64_t span = std::max<std::int64_t>(last - first, 0);
    const std::int64_t binWidth = std::max<std::int64_t>(1, (span + MaxBins) / MaxBins);
    const auto bins = static_cast<std::size_t>(span / binWidth + 1);

    const std::array<QColor, sim::StopReasonCount> colours{
        QColor(0x2e, 0x7d, 0x32), QColor(0xc6, 0x28, 0x28), QColor(0x75, 0x75, 0x75), QColor(0x15, 0x65, 0xc0)};
    std::array<std::vector<double>, sim::StopReasonCount> percent;
    for (auto& values : percent) {
        values.assign(bins, 0.0);
    }
    for (std::size_t i = 0; i < result.finalBalances.size(); ++i) {
        const std::int64_t balance = result.lowestBalance + static_cast<std::int64_t>(i);
        if (result.finalBalances[i] > 0) {
            const auto bin = static_cast<std::size_t>((balance - lowest) / binWidth);
            percent[sim::IndexOf(ReasonOf(options.game, balance))][bin] += 100.0 * result.finalBalances[i];
        }
    }
    auto* series = new QStackedBarSeries; // the chart takes ownership
    for (const sim::StopReason reason : {sim::StopReason::Target, sim::StopReason::Limit, sim::StopReason::Cap}) {
        if (reason == sim::StopReason::Cap && !options.maxCoups) {
            continue;
        }
        const double share = result.stopped[sim::IndexOf(reason)];
        auto* set
            = new QBarSet(FromUtf8(std::string(sim::ReasonText(reason)) + " (" + sim::GermanPercent(share, 2) + ")"));
        set->setColor(colours[sim::IndexOf(reason)]);
        set->setBorderColor(colours[sim::IndexOf(reason)]);
        for (const double value : percent[sim::IndexOf(reason)]) {
            set->append(value);
        }
        series->append(set);
    }
    series->setBarWidth(0.9);
    auto chart = NewChart(
        QStringLiteral("Endsaldo, exakt (Anfangssaldo %1, Gewinnvorgabe %2, maximaler Verlust %3%4)")
            .arg(Units(options.game.start), Units(options.game.target), Units(options.game.limit),
                options.maxCoups ? QStringLiteral(", höchstens %1 Coups").arg(Units(*options.maxCoups)) : QString()));
    AddBalanceBars(
        *chart, series, lowest, static_cast<std::int64_t>(bins), binWidth, QStringLiteral("Wahrscheinlichkeit (%)"));
    return chart;
}

std::unique_ptr<QChart> LengthChart(const sim::ExactResult& result)
{
    // Up to the length that 99.5 % of the games do not exceed: the long tail is flat.
    std::size_t shown = result.coups.size();
    double sum = 0;
    for (std::size_t k = 0; k < result.coups.size(); ++k) {
        sum += result.coups[k];
        if (sum >= 0.995) {
            shown = k + 1;
            break;
        }
    }
    auto* series = new QLineSeries;
    series->setName(QStringLiteral("Wahrscheinlichkeit, dass ein Spiel genau so viele Coups dauert"));
    series->setPen(QPen(QColor(0x15, 0x65, 0xc0), 2));
    double highest = 0;
    for (std::size_t k = 0; k < shown; ++k) {
        series->append(static_cast<double>(k), 100.0 * result.coups[k]);
        highest = std::max(highest, 100.0 * result.coups[k]);
    }
    auto chart = NewChart(QStringLiteral("Länge eines Spiels, exakt: im Mittel %1 Coups, Median %2")
                              .arg(FromUtf8(sim::GermanDecimal(result.meanCoups, 1)), Units(result.medianCoups)));
    chart->addSeries(series);
    auto* coups = new QValueAxis;
    coups->setTitleText(QStringLiteral("Coups bis zum Spielende (99,5 % der Spiele)"));
    coups->setLabelFormat(QStringLiteral("%.0f"));
    coups->setRange(0, static_cast<double>(std::max<std::size_t>(shown, 2) - 1));
    auto* chances = new QValueAxis;
    chances->setTitleText(QStringLiteral("Wahrscheinlichkeit (%)"));
    chances->setLabelFormat(QStringLiteral("%.1f"));
    chances->setRange(0, std::max(highest * 1.1, 0.1));
    chart->addAxis(coups, Qt::AlignBottom);
    chart->addAxis(chances, Qt::AlignLeft);
    series->attachAxis(coups);
    series->attachAxis(chances);
    coups->applyNiceNumbers();
    chances->applyNiceNumbers();
    return chart;
}

} // namespace

std::string PlotExact(ChartFormat format, const sim::ExactOptions& options, const sim::ExactResult& result)
{
    EnsureApplication();
    // Each chart in a view of its own, laid out at its size, then both painted into
    // one picture, one above the other.
    QChartView top(BalanceChart(options, result).release()); // the views own the charts
    QChartView bottom(LengthChart(result).release());
    for (QChartView* view : {&top, &bottom}) {
        view->setRenderHint(QPainter::Antialiasing);
        view->resize(Width, ChartHeight);
        view->grab();
    }
    const QSize size(Width, 2 * ChartHeight);
    return Draw(size, format, top.chart()->title(), [&](QPainter& painter) {
        top.render(&painter, QRectF(0, 0, Width, ChartHeight));
        bottom.render(&painter, QRectF(0, ChartHeight, Width, ChartHeight));
    });
}

} // namespace simcli
