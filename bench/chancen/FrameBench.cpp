// One change of a setting in the odds window: from the new text in the limit field
// until the window has computed the answer and repainted what changed (the figures
// and the picture of the final balances), on the offscreen platform. Each iteration changes the limit
// (alternating between two values), so every iteration is a new setting. `late`
// counts the iterations whose answer did not come within the frame. The figures that
// follow later (the map, and without a cap median, 90 % and 99 % and the survival
// line) are not in the time.
#include "ChancenWindow.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QSettings>
#include <QTemporaryDir>

#include <chrono>
#include <memory>

namespace {

struct Setting {
    const char* start;
    const char* target;
    const char* limit;
    const char* cap; // empty: none
};

// The first start, the corners of the interactive range with and without a cap, the
// command of BENCHMARKS.md and the slowest capped setting of the range.
constexpr Setting Settings[] = {
    {"100", "50", "50", ""},
    {"100", "1000", "1000", ""},
    {"100", "1000", "1000", "1000"},
    {"100", "500", "500", "300"},
    {"100", "36", "1000", "1000"},
    {"-1000", "1000", "1000", "1000"},
};

void Type(chancen::ChancenWindow& window, const char* name, const char* text)
{
    window.findChild<QLineEdit*>(QString::fromLatin1(name))->setText(QString::fromLatin1(text));
}

void BM_SettingChanged(benchmark::State& state)
{
    const Setting& setting = Settings[state.range(0)];
    chancen::ChancenWindow window;
    window.resize(1100, 760);
    window.show();
    Type(window, "startField", setting.start);
    Type(window, "targetField", setting.target);
    Type(window, "capField", setting.cap);
    Type(window, "limitField", setting.limit);
    while (window.Busy()) {
        QApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    }
    QLabel* chance = nullptr;
    for (QLabel* label : window.findChildren<QLabel*>()) {
        chance = label->accessibleName() == QStringLiteral("Chance Gewinnziel") ? label : chance;
    }
    QLineEdit* limit = window.findChild<QLineEdit*>(QStringLiteral("limitField"));
    const QString limits[2] = {QString::fromLatin1(setting.limit), QString::number(QString(setting.limit).toInt() - 1)};
    long late = 0;
    std::chrono::duration<double, std::milli> answer{};
    std::chrono::duration<double, std::milli> paint{};
    int turn = 0;
    for (auto _ : state) {
        turn = 1 - turn;
        const auto begin = std::chrono::steady_clock::now();
        limit->setText(limits[turn]);
        const auto computed = std::chrono::steady_clock::now();
        // The posted repaint of the controls that changed, as the next frame draws them.
        QApplication::processEvents();
        answer += computed - begin;
        paint += std::chrono::steady_clock::now() - computed;
        if (chance != nullptr && !chance->isEnabled()) {
            ++late;
        }
        // The map and, without a cap, the distribution of coups follow on other
        // threads; the next change abandons them, as the player's next keystroke does.
    }
    state.counters["late"] = static_cast<double>(late);
    // Of each iteration: the answer computed and set, then the window painted (ms).
    state.counters["answer_ms"] = answer.count() / static_cast<double>(state.iterations());
    state.counters["paint_ms"] = paint.count() / static_cast<double>(state.iterations());
    state.SetLabel(std::string(setting.start) + "/" + setting.target + "/" + setting.limit
        + (*setting.cap != '\0' ? std::string(" cap ") + setting.cap : std::string(" no cap")));
}

BENCHMARK(BM_SettingChanged)->DenseRange(0, std::size(Settings) - 1)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    // The window remembers its settings: a folder of this run's own keeps the user's.
    QTemporaryDir settings;
    QSettings::setDefaultFormat(QSettings::IniFormat);
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, settings.path());
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" KOLVARIN_OFFSCREEN_CONFIG);
    }
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
