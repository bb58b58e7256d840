#include "Plot.h"

#include "ChartParts.h"
#include "report/GermanNumbers.h"
#include "report/PrintableText.h"
#include "play/StopReason.h"

#include <QApplication>
#include <QBarCategoryAxis>
#include <QBarSet>
#include <QBuffer>
#include <QByteArray>
#include <QChart>
#include <QChartView>
#include <QImage>
#include <QLegend>
#include <QLegendMarker>
#include <QLineSeries>
#include <QPainter>
#include <QPen>
#include <QScatterSeries>
#include <QStackedBarSeries>
#include <QSvgGenerator>
#include <QValueAxis>

#include <algorithm>
#include <array>
#include <cstdio>
#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <stdexcept>
#include <vector>

namespace simcli {

namespace {

constexpr int Width = 800;
constexpr int Height = 500;
constexpr std::int64_t MaxBins = 20;

QtMessageHandler startMessages = nullptr;

// While the application starts, Qt looks for a sandbox marker in the session's
// runtime folder; without XDG_RUNTIME_DIR it takes a folder of its own and says so on
// standard error. A chart drawn offscreen never uses that folder, so this one notice
// is dropped; every other message goes on as Qt would write it.
void PassStartMessage(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (type == QtWarningMsg && message.startsWith(QLatin1String("QStandardPaths: XDG_RUNTIME_DIR not set"))) {
        return;
    }
    if (startMessages != nullptr) {
        startMessages(type, context, message);
    } else {
        std::fprintf(stderr, "%s\n", qUtf8Printable(qFormatLogMessage(type, context, message)));
    }
}

} // namespace

QString FromUtf8(const std::string& text)
{
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// Charts are widgets, which need an application object. Only the plot needs one, so
// it is created here, on Qt's offscreen platform: a chart is drawn without a display
// and the user's session is left alone. The platform is given as the application's
// own command-line argument, so the process environment is not changed.
void EnsureApplication()
{
    if (QCoreApplication::instance() != nullptr) {
        return;
    }
    static int argc = 3;
    static std::array<char, 13> name{"kolvarin-sim"};
    static std::array<char, 10> platformOption{"-platform"};
    static std::array<char, 10> platform{"offscreen"};
    static std::array<char*, 4> argv{name.data(), platformOption.data(), platform.data(), nullptr};
    startMessages = qInstallMessageHandler(PassStartMessage);
    static QApplication application(argc, argv.data());
    qInstallMessageHandler(startMessages);
}

std::unique_ptr<QChart> NewChart(const QString& title)
{
    auto chart = std::make_unique<QChart>();
    chart->setTitle(title);
    chart->setLocalizeNumbers(true);
    chart->setLocale(QLocale(QLocale::German, QLocale::Germany));
    chart->setAnimationOptions(QChart::NoAnimation);
    chart->legend()->setAlignment(Qt::AlignBottom);
    return chart;
}

void AddBalanceBars(QChart& chart, QAbstractBarSeries* series, std::int64_t lowest, std::int64_t bins,
    std::int64_t binWidth, const QString& shareTitle)
{
    chart.addSeries(series);
    auto* categories = new QBarCategoryAxis; // the chart takes ownership
    for (std::int64_t bin = 0; bin < bins; ++bin) {
        categories->append(Units(lowest + bin * binWidth));
    }
    categories->setTitleText(binWidth == 1
            ? QStringLiteral("Endsaldo (Stücke)")
            : QStringLiteral("Endsaldo (Stücke, Klassen zu je %1 ab der genannten Zahl)").arg(Units(binWidth)));
    auto* shares = new QValueAxis;
    shares->setTitleText(shareTitle);
    shares->setLabelFormat(QStringLiteral("%.0f"));
    chart.addAxis(categories, Qt::AlignBottom);
    chart.addAxis(shares, Qt::AlignLeft);
    series->attachAxis(categories);
    series->attachAxis(shares);
    shares->applyNiceNumbers();
}

// The chart drawn into memory: the caller writes the bytes to its file, so a full disk
// or a size limit is seen there and never leaves a cut chart behind.
std::string Render(std::unique_ptr<QChart> chart, ChartFormat format)
{
    return Render(std::move(chart), format, QSize(Width, Height));
}

std::string Render(std::unique_ptr<QChart> chart, ChartFormat format, QSize size)
{
    QChartView view(chart.release()); // the view owns the chart
    view.setRenderHint(QPainter::Antialiasing);
    view.resize(size);
    view.grab(); // lays the chart out at its size
    QApplication::processEvents();
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    bool drawn = false;
    if (format == ChartFormat::Svg) {
        QSvgGenerator svg;
        svg.setOutputDevice(&buffer);
        svg.setSize(size);
        svg.setViewBox(QRect(QPoint(0, 0), size));
        svg.setTitle(view.chart()->title());
        QPainter painter;
        drawn = painter.begin(&svg);
        if (drawn) {
            view.render(&painter);
            drawn = painter.end();
        }
    } else {
        drawn = view.grab().save(&buffer, "PNG");
    }
    if (!drawn) {
        throw std::runtime_error("Diagramm lässt sich nicht zeichnen");
    }
    const QByteArray& bytes = buffer.data();
    return {bytes.constData(), static_cast<std::size_t>(bytes.size())};
}

std::string Draw(QSize size, ChartFormat format, const QString& title, const std::function<void(QPainter&)>& paint)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    bool drawn = false;
    QPainter painter;
    if (format == ChartFormat::Svg) {
        QSvgGenerator svg;
        svg.setOutputDevice(&buffer);
        svg.setSize(size);
        svg.setViewBox(QRect(QPoint(0, 0), size));
        svg.setTitle(title);
        drawn = painter.begin(&svg);
        if (drawn) {
            paint(painter);
            drawn = painter.end();
        }
    } else {
        QImage image(size, QImage::Format_RGB32);
        image.fill(Qt::white);
        drawn = painter.begin(&image);
        if (drawn) {
            painter.setRenderHint(QPainter::Antialiasing);
            paint(painter);
            drawn = painter.end() && image.save(&buffer, "PNG");
        }
    }
    if (!drawn) {
        throw std::runtime_error("Diagramm lässt sich nicht zeichnen");
    }
    const QByteArray& bytes = buffer.data();
    return {bytes.constData(), static_cast<std::size_t>(bytes.size())};
}

QString Units(std::int64_t amount)
{
    return FromUtf8(sim::GroupedInteger(amount));
}

bool PlotsAvailable() noexcept
{
    return true;
}

std::string PlotSimulation(ChartFormat format, const sim::SimulateOptions& options, const sim::Tally& tally)
{
    EnsureApplication();
    // One series per reason a simulated game can end for, in the report's order.
    const std::array<QColor, sim::StopReasonCount> colours{
        QColor(0x2e, 0x7d, 0x32), QColor(0xc6, 0x28, 0x28), QColor(0x75, 0x75, 0x75), QColor(0x15, 0x65, 0xc0)};
    std::vector<sim::StopReason> reasons;
    for (const auto& names : sim::StopReasons) {
        if (sim::CanEnd(sim::GameKind::Simulated, names.reason)) {
            reasons.push_back(names.reason);
        }
    }

    std::int64_t lowest = std::numeric_limits<std::int64_t>::max();
    std::int64_t highest = std::numeric_limits<std::int64_t>::min();
    for (const sim::StopReason reason : reasons) {
        for (const auto& [balance, count] : tally.FinalBalances(reason).Values()) {
            lowest = std::min(lowest, balance);
            highest = std::max(highest, balance);
        }
    }
    const std::int64_t binWidth = std::max<std::int64_t>(1, (highest - lowest + MaxBins) / MaxBins);
    const std::int64_t bins = highest >= lowest ? (highest - lowest) / binWidth + 1 : 0;

    auto* series = new QStackedBarSeries; // the chart takes ownership
    for (const sim::StopReason reason : reasons) {
        const std::uint64_t stopped = tally.Stopped(reason);
        const double share
            = tally.Games() == 0 ? 0.0 : static_cast<double>(stopped) / static_cast<double>(tally.Games());
        auto* set
            = new QBarSet(FromUtf8(std::string(sim::ReasonText(reason)) + " (" + sim::GermanPercent(share, 1) + ")"));
        set->setColor(colours[sim::IndexOf(reason)]);
        set->setBorderColor(colours[sim::IndexOf(reason)]);
        std::vector<double> percent(static_cast<std::size_t>(bins));
        for (const auto& [balance, count] : tally.FinalBalances(reason).Values()) {
            percent[static_cast<std::size_t>((balance - lowest) / binWidth)]
                += 100.0 * static_cast<double>(count) / static_cast<double>(tally.Games());
        }
        for (const double value : percent) {
            set->append(value);
        }
        series->append(set);
    }
    series->setBarWidth(0.9);

    auto chart
        = NewChart(QStringLiteral("Endsaldo nach %1 Spielen (Anfangssaldo %2, Gewinnvorgabe %3, maximaler Verlust %4)")
                       .arg(Units(static_cast<std::int64_t>(tally.Games())), Units(options.game.start),
                           Units(options.game.target), Units(options.game.limit)));
    AddBalanceBars(*chart, series, lowest, bins, binWidth, QStringLiteral("Anteil der Spiele (%)"));
    return Render(std::move(chart), format);
}

std::string PlotBacktest(ChartFormat format, const sim::GameSettings& game, const std::vector<BalanceLine>& lines)
{
    EnsureApplication();
    auto chart
        = NewChart(QStringLiteral("Saldo über die Coups (Anfangssaldo %1, Gewinnvorgabe %2, maximaler Verlust %3)")
                       .arg(Units(game.start), Units(game.target), Units(game.limit)));
    auto* coups = new QValueAxis;
    coups->setTitleText(QStringLiteral("Coup"));
    coups->setLabelFormat(QStringLiteral("%.0f"));
    auto* balances = new QValueAxis;
    balances->setTitleText(QStringLiteral("Saldo (Stücke)"));
    balances->setLabelFormat(QStringLiteral("%.0f"));
    chart->addAxis(coups, Qt::AlignBottom);
    chart->addAxis(balances, Qt::AlignLeft);

    const auto targetLevel = std::int64_t{game.start} + game.target;
    const auto lossLevel = std::int64_t{game.start} - game.limit;
    std::int64_t lastCoup = 1;
    double low = static_cast<double>(std::min(lossLevel, targetLevel));
    double high = static_cast<double>(std::max(lossLevel, targetLevel));
    auto* notices = new QScatterSeries;
    notices->setName(QStringLiteral("erste Mitteilung"));
    notices->setMarkerSize(11);
    notices->setColor(Qt::black);
    for (const BalanceLine& line : lines) {
        auto* series = new QLineSeries;
        series->setName(FromUtf8(sim::PrintableText(line.file, 60)));
        for (const auto& [coup, balance] : line.points) {
            series->append(static_cast<double>(coup), balance);
            lastCoup = std::max(lastCoup, coup);
            low = std::min(low, static_cast<double>(balance));
            high = std::max(high, static_cast<double>(balance));
        }
        chart->addSeries(series);
        series->attachAxis(coups);
        series->attachAxis(balances);
        if (line.firstNotice) {
            notices->append(static_cast<double>(line.firstNotice->coup), line.firstNotice->balance);
        }
    }
    const auto level = [&](std::int64_t value, const QString& name, const QColor& colour) {
        auto* series = new QLineSeries;
        series->setName(name);
        series->append(0, static_cast<double>(value));
        series->append(static_cast<double>(lastCoup), static_cast<double>(value));
        series->setPen(QPen(colour, 1.5, Qt::DashLine));
        chart->addSeries(series);
        series->attachAxis(coups);
        series->attachAxis(balances);
    };
    level(targetLevel, QStringLiteral("Gewinnziel: Saldo über %1").arg(Units(targetLevel)), QColor(0x2e, 0x7d, 0x32));
    level(lossLevel, QStringLiteral("Verlustgrenze: Saldo unter %1").arg(Units(lossLevel)), QColor(0xc6, 0x28, 0x28));
    chart->addSeries(notices);
    notices->attachAxis(coups);
    notices->attachAxis(balances);
    if (notices->count() == 0) {
        chart->legend()->markers(notices).first()->setVisible(false);
    }
    const double margin = std::max(5.0, (high - low) * 0.05);
    coups->setRange(0, static_cast<double>(lastCoup));
    balances->setRange(low - margin, high + margin);
    balances->applyNiceNumbers();
    coups->applyNiceNumbers();
    return Render(std::move(chart), format);
}

} // namespace simcli
