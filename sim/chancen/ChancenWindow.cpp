/*
 * Reads four settings from text fields and shows exact figures, charts, a map, a sample game and a
 * recorded file for them. An edit runs Recompute, which cancels the exact, duration and map tasks,
 * raises generation_ and starts a new exact computation; its delivery, ShowAnswer, stores shown_
 * and result_ and starts the follow-up work from them. The work lambdas run on other threads and
 * use only captured values, while the deliveries they return run on the window's thread, so
 * widgets and members are changed there without locks. Deliveries of the exact, duration and map
 * tasks compare their captured generation with generation_ and do nothing once an edit has come
 * between. The file task has no such check and is replaced by cancelling it. ticker_ polls
 * progress and stops itself.
 */
#include "ChancenWindow.h"

#include "ChartView.h"
#include "Charts.h"
#include "MapView.h"
#include "PictureFile.h"
#include "SampleGame.h"
#include "SvgCharts.h"
#include "base/GermanNumbers.h"
#include "exact/Sweep.h"
#include "report/ExactReport.h"
#include "report/ReportLines.h"

#include <QCloseEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSettings>
#include <QShortcut>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <limits>
#include <new>
#include <thread>
#include <utility>

namespace chancen {

namespace {

// A label that carries a fixed accessible name gives assistive technology that name
// alone: its text goes into the description as well, so that the value can be read.
void ShowText(QLabel* label, const QString& text)
{
    label->setText(text);
    label->setAccessibleDescription(text);
}

// An answer inside the interactive range is waited for this long, one frame, before
// the window shows that it is being computed.
constexpr std::chrono::milliseconds FrameBudget(16);
// How long the frame waits for the distribution of coups after the other figures.
constexpr std::chrono::milliseconds DurationWait(2);
// The figures that need the distribution of coups: median, 90 % and 99 % of the games.
constexpr std::array<std::size_t, 3> DurationFigures{4, 5, 6};
// Largest target, limit (as magnitudes) and cap for which Recompute holds the window for one
// frame; beyond them it shows the progress bar at once.
constexpr std::int32_t InteractiveLevel = 1000;
constexpr std::int32_t InteractiveCap = 1000;
// The map has this many targets and limits, the current ones in the middle.
constexpr std::int64_t MapHalf = 10;
// Progress is polled by the window at this interval, not pushed by the working threads, which only
// write atomics.
constexpr int TickMilliseconds = 100;

// The & in label marks the keyboard mnemonic, so name repeats the words without it for assistive
// technology. The key and the fallback belong to QSettings: the fallback is used when nothing is
// stored under the key.
struct FieldInfo {
    const char* label;
    const char* name;
    const char* object;
    const char* fallback;
    const char* key;
};
// The order is relied on elsewhere: Recompute passes the texts by index and uses a problem's
// setting as an index, ChooseFromMap writes to 1 and 2, and BuildFields treats 3 as the cap.
constexpr std::array<FieldInfo, 4> Fields{{
    {"&Anfangssaldo", "Anfangssaldo", "startField", "100", "start"},
    {"&Gewinnvorgabe", "Gewinnvorgabe", "targetField", "50", "target"},
    {"&Maximaler Verlust", "Maximaler Verlust", "limitField", "50", "limit"},
    {"&Höchstens", "Höchstens Coups", "capField", "", "maxCoups"},
}};

// The caption is what the panel shows; the name is what assistive technology announces for the
// value beside it.
struct FigureInfo {
    const char* caption;
    const char* name;
};
// Same order as the values array in ShowAnswer. DurationFigures also points into this table (4, 5
// and 6), so moving a row means changing all three places.
constexpr std::array<FigureInfo, 10> Figures{{
    {"Chance auf das Gewinnziel", "Chance Gewinnziel"},
    {"Chance auf die Verlustgrenze", "Chance Verlustgrenze"},
    {"Chance auf die Coup-Grenze", "Chance Coup-Grenze"},
    {"Coups je Spiel im Mittel", "Mittlere Coups"},
    {"Coups je Spiel im Median", "Median Coups"},
    {"90 % der Spiele enden bis Coup", "Ende bis Coup 90 %"},
    {"99 % der Spiele enden bis Coup", "Ende bis Coup 99 %"},
    {"Endsaldo im Mittel (Stücke)", "Mittlerer Endsaldo"},
    {"Ergebnis je Spiel im Mittel (Stücke)", "Mittleres Ergebnis je Spiel"},
    {"Ergebnis je Setzcoup, −7/37 (Stücke)", "Ergebnis je Setzcoup"},
}};

QString FromUtf8(const std::string& text)
{
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

QString Grouped(std::int64_t value)
{
    return FromUtf8(sim::GroupedInteger(value));
}

// 1, 2, 5, 10, 20, 50 ...: the largest at most `wanted`.
std::int32_t RoundStep(std::int64_t wanted)
{
    // Starting at 1 means a wanted step of 0 still gives 1, so GridAround never divides by zero.
    std::int64_t step = 1;
    // Goes up through the decades and keeps the last product that fits. For 37 it takes 1, 2, 5,
    // 10 and 20, rejects 50 and returns 20. The last decade is 100000000, so the largest step is
    // 500000000, which still fits the 32-bit result.
    for (std::int64_t decade = 1; decade <= wanted && decade <= 100000000; decade *= 10) {
        for (const std::int64_t factor : {1, 2, 5}) {
            if (decade * factor <= wanted) {
                step = decade * factor;
            }
        }
    }
    return static_cast<std::int32_t>(step);
}

// A tenth of the magnitude, rounded down to a round step: 50 gives 5, 137 gives 13 and so 10, and
// anything below 20 gives 1. The value is widened first because the magnitude of the smallest
// 32-bit number does not fit 32 bits.
std::int32_t MapStep(std::int32_t value)
{
    return RoundStep(std::abs(std::int64_t{value}) / MapHalf);
}

// 2 * MapHalf + 1 levels around `value` in steps of MapStep, positive where `value` is.
sim::GridRange GridAround(std::int32_t value)
{
    const std::int64_t step = MapStep(value);
    // A positive value keeps its whole grid at 1 or above; zero and negative values may go down to
    // the end of the 32-bit range.
    const std::int64_t lowest = value >= 1 ? 1 : std::numeric_limits<std::int32_t>::min();
    // Levels that do not fit below are added above. A value of 50 has step 5 and room for 49 / 5 =
    // 9 levels below, so 11 go above and the grid runs from 5 to 105 in 21 levels. A value of 5
    // has step 1, 4 below and 16 above: 1 to 21. The room up to the largest 32-bit number limits
    // the upper side, which keeps the casts in range.
    const std::int64_t below = std::min(MapHalf, (value - lowest) / step);
    const std::int64_t above
        = std::min(2 * MapHalf - below, (std::int64_t{std::numeric_limits<std::int32_t>::max()} - value) / step);
    return {static_cast<std::int32_t>(value - below * step), static_cast<std::int32_t>(value + above * step),
        static_cast<std::int32_t>(step)};
}

QString ReasonOf(const std::exception& error)
{
    return FromUtf8(error.what());
}

QString StopText(const SampleGame& sample, bool capped)
{
    switch (sample.stop) {
    case sim::StopReason::Target:
        return QStringLiteral("Gewinnziel nach %1 Coups erreicht").arg(Grouped(sample.coups));
    case sim::StopReason::Limit:
        return QStringLiteral("Verlustgrenze nach %1 Coups erreicht").arg(Grouped(sample.coups));
    // Both reasons share the text after the switch, where the wording depends on whether the
    // settings had a cap and not on which of the two was reported.
    case sim::StopReason::Cap:
    case sim::StopReason::End:
        break;
    }
    return capped ? QStringLiteral("Coup-Grenze nach %1 Coups erreicht").arg(Grouped(sample.coups))
                  : QStringLiteral("nach %1 Coups noch ohne Mitteilung angehalten").arg(Grouped(sample.coups));
}

} // namespace

// Decides only whether Recompute waits, not whether a setting is allowed. A missing cap passes:
// target and limit of 1000 without a cap are interactive, while 50 and 50 with a cap of 1001 are
// not. The starting balance plays no part.
bool Interactive(const sim::ExactOptions& options)
{
    return std::abs(std::int64_t{options.game.target}) <= InteractiveLevel
        && std::abs(std::int64_t{options.game.limit}) <= InteractiveLevel
        && (!options.maxCoups || *options.maxCoups <= InteractiveCap);
}

ChancenWindow::ChancenWindow(QWidget* parent)
    : QMainWindow(parent)
{
    setWindowTitle(QStringLiteral("Kolvarin Chancen"));
    auto* central = new QWidget(this);
    auto* columns = new QHBoxLayout(central);

    auto* panel = new QWidget(central);
    BuildFields(panel);
    columns->addWidget(panel, 0);
    columns->addWidget(BuildPages(), 1);
    setCentralWidget(central);

    // Created before the first Recompute, which may start it.
    ticker_ = new QTimer(this);
    ticker_->setInterval(TickMilliseconds);
    connect(ticker_, &QTimer::timeout, this, [this] { Tick(); });

    // The stored texts go in before textChanged is connected; otherwise the fields would start a
    // computation one by one, on settings only partly restored. The single Recompute at the end
    // covers all four, and needs the pages built above because it writes to the map.
    RestoreSettings();
    for (QLineEdit* field : fields_) {
        connect(field, &QLineEdit::textChanged, this, [this] { Recompute(); });
    }
    Recompute();
}

// Cancels whatever is still held so that the threads can wind down at the same time, before
// background_ is destroyed and waits for them.
ChancenWindow::~ChancenWindow()
{
    for (const auto& task : {exactTask_, durationTask_, mapTask_, fileTask_}) {
        if (task) {
            task->Cancel();
        }
    }
}

void ChancenWindow::BuildFields(QWidget* panel)
{
    auto* layout = new QVBoxLayout(panel);
    layout->setContentsMargins(0, 0, 0, 0);

    auto* settings = new QGroupBox(QStringLiteral("Einstellung"), panel);
    auto* grid = new QGridLayout(settings);
    for (std::size_t i = 0; i < Fields.size(); ++i) {
        const FieldInfo& info = Fields[i];
        auto* label = new QLabel(QString::fromUtf8(info.label), settings);
        auto* field = new QLineEdit(settings);
        field->setObjectName(QString::fromUtf8(info.object));
        field->setAccessibleName(QString::fromUtf8(info.name));
        // The buddy is what makes the label's mnemonic move the focus into the field.
        label->setBuddy(field);
        auto* error = new QLabel(settings);
        error->setAccessibleName(QString::fromUtf8(info.name) + QStringLiteral(" Fehler"));
        error->setWordWrap(true);
        error->hide();
        // A setting takes two grid rows, the field in the even one and its error below: field 2 is
        // in row 4, its error in row 5. Recompute fills and shows the error labels.
        const int row = static_cast<int>(2 * i);
        grid->addWidget(label, row, 0);
        grid->addWidget(field, row, 1);
        // Only the cap may be left empty, so the placeholder says what empty means.
        if (i == 3) {
            field->setPlaceholderText(QStringLiteral("leer: ohne Grenze"));
            grid->addWidget(new QLabel(QStringLiteral("Coups"), settings), row, 2);
        }
        grid->addWidget(error, row + 1, 1, 1, 2);
        fields_[i] = field;
        errors_[i] = error;
    }
    grid->setColumnStretch(1, 1);
    layout->addWidget(settings);

    auto* answer = new QGroupBox(QStringLiteral("Exakte Antwort"), panel);
    auto* figures = new QGridLayout(answer);
    for (std::size_t i = 0; i < Figures.size(); ++i) {
        auto* caption = new QLabel(QString::fromUtf8(Figures[i].caption), answer);
        auto* value = new QLabel(answer);
        value->setAccessibleName(QString::fromUtf8(Figures[i].name));
        value->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        value->setTextInteractionFlags(Qt::TextSelectableByMouse);
        caption->setBuddy(value);
        figures->addWidget(caption, static_cast<int>(i), 0);
        figures->addWidget(value, static_cast<int>(i), 1);
        figures_[i] = value;
    }
    figures->setColumnStretch(0, 1);
    layout->addWidget(answer);

    status_ = new QLabel(panel);
    status_->setAccessibleName(QStringLiteral("Status"));
    status_->setWordWrap(true);
    layout->addWidget(status_);
    progress_ = new QProgressBar(panel);
    progress_->setAccessibleName(QStringLiteral("Fortschritt der Rechnung"));
    // The bar counts thousandths; Tick divides the task's millionths by 1000 to match.
    progress_->setRange(0, 1000);
    progress_->setTextVisible(false);
    progress_->hide();
    layout->addWidget(progress_);
    layout->addStretch(1);

    // Beside what the rule costs: where help is.
    auto* help = new QLabel(QStringLiteral("Glücksspiel kann süchtig machen. Kostenlose Beratung: "
                                           "0800 137 27 00, check-dein-spiel.de"),
        panel);
    help->setAccessibleName(QStringLiteral("Hinweis"));
    help->setWordWrap(true);
    help->setTextInteractionFlags(Qt::TextSelectableByMouse);
    layout->addWidget(help);
    // As wide as the widest figures need, measured with such figures in place (the
    // labels are still empty here), and a little room beside them.
    for (QLabel* figure : figures_) {
        figure->setText(QStringLiteral("-2.147.483.648,00"));
    }
    panel->setMaximumWidth(panel->sizeHint().width() + 60);
    for (QLabel* figure : figures_) {
        figure->clear();
    }
}

// The tabs must be added in the order of the views array in SavePictureTo, which finds the picture
// to save by the index of the current tab.
QWidget* ChancenWindow::BuildPages()
{
    auto* side = new QWidget(this);
    auto* layout = new QVBoxLayout(side);
    layout->setContentsMargins(0, 0, 0, 0);
    pages_ = new QTabWidget(side);
    pages_->setAccessibleName(QStringLiteral("Bilder"));

    balances_ = new ChartView(QStringLiteral("Bild der Endsalden"), pages_);
    pages_->addTab(balances_, QStringLiteral("&Endsalden"));

    map_ = new MapView(pages_);
    map_->OnChoice([this](std::int32_t target, std::int32_t limit) { ChooseFromMap(target, limit); });
    map_->SetMessage(QStringLiteral("Die Karte wird berechnet …"));
    pages_->addTab(map_, QStringLiteral("&Karte"));

    survival_ = new ChartView(QStringLiteral("Bild der Spieldauer"), pages_);
    pages_->addTab(survival_, QStringLiteral("&Dauer"));

    auto* samplePage = new QWidget(pages_);
    auto* sampleLayout = new QVBoxLayout(samplePage);
    sampleCaption_ = new QLabel(samplePage);
    sampleCaption_->setAccessibleName(QStringLiteral("Beispielspiel Text"));
    sampleCaption_->setWordWrap(true);
    sample_ = new ChartView(QStringLiteral("Bild des Beispielspiels"), samplePage);
    auto* another = new QPushButton(QStringLiteral("&Neues Beispiel"), samplePage);
    connect(another, &QPushButton::clicked, this, [this] {
        // The seed doubles as the game's number in the title. ShowAnswer draws with the seed as it
        // stands, so after a change of settings the same number is played again under the new
        // ones.
        ++sampleSeed_;
        ShowSample();
    });
    auto* sampleButtons = new QHBoxLayout;
    sampleButtons->addWidget(sampleCaption_, 1);
    sampleButtons->addWidget(another, 0, Qt::AlignTop);
    sampleLayout->addLayout(sampleButtons);
    sampleLayout->addWidget(sample_, 1);
    pages_->addTab(samplePage, QStringLiteral("Beisp&ielspiel"));

    auto* filePage = new QWidget(pages_);
    auto* fileLayout = new QVBoxLayout(filePage);
    auto* fileButtons = new QHBoxLayout;
    auto* open = new QPushButton(QStringLiteral("Permanenz ö&ffnen…"), filePage);
    connect(open, &QPushButton::clicked, this, [this] {
        const QString path = QFileDialog::getOpenFileName(this, QStringLiteral("Permanenz öffnen"),
            spinFile_.isEmpty() ? QString() : QFileInfo(spinFile_).absolutePath(),
            QStringLiteral("Permanenzen (*.txt *.csv);;Alle Dateien (*)"));
        if (!path.isEmpty()) {
            OpenSpinFile(path);
        }
    });
    // The shortcut belongs to the window and so works on the other tabs too. It clicks the button,
    // so that both ways run the same code; the save shortcut below does likewise.
    auto* openShortcut = new QShortcut(QKeySequence::Open, this);
    connect(openShortcut, &QShortcut::activated, open, &QPushButton::click);
    fileProgress_ = new QProgressBar(filePage);
    fileProgress_->setAccessibleName(QStringLiteral("Fortschritt beim Lesen"));
    fileProgress_->setRange(0, 1000);
    fileProgress_->hide();
    cancelFile_ = new QPushButton(QStringLiteral("Abbre&chen"), filePage);
    cancelFile_->hide();
    connect(cancelFile_, &QPushButton::clicked, this, [this] {
        // A cancelled task delivers nothing, so the bar, the button and the text have to be put
        // right here. spinFile_ is set only when a reading succeeds and therefore still names the
        // file whose games are on display.
        if (fileTask_) {
            fileTask_->Cancel();
            fileTask_.reset();
        }
        fileProgress_->hide();
        cancelFile_->hide();
        ShowText(recordedSummary_,
            QStringLiteral("Lesen abgebrochen.")
                + (spinFile_.isEmpty() ? QString() : QStringLiteral(" Gezeigt wird weiter „%1“.").arg(spinFile_)));
    });
    fileButtons->addWidget(open);
    fileButtons->addWidget(fileProgress_, 1);
    fileButtons->addWidget(cancelFile_);
    fileButtons->addStretch(0);
    recordedSummary_ = new QLabel(
        QStringLiteral("Eine Permanenz ist eine Datei mit gefallenen Zahlen (0 bis 36). Sie wird Spiel für Spiel "
                       "gespielt: nach jeder Mitteilung beginnt ein neues Spiel mit dem Anfangssaldo, ohne "
                       "Coup-Grenze."),
        filePage);
    recordedSummary_->setAccessibleName(QStringLiteral("Permanenz Ergebnis"));
    recordedSummary_->setWordWrap(true);
    recordedSummary_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    recorded_ = new ChartView(QStringLiteral("Bild der Permanenz"), filePage);
    recorded_->SetMessage(QStringLiteral("Noch keine Permanenz geöffnet."));
    fileLayout->addLayout(fileButtons);
    fileLayout->addWidget(recordedSummary_);
    fileLayout->addWidget(recorded_, 1);
    pages_->addTab(filePage, QStringLiteral("Permanen&z"));
    layout->addWidget(pages_, 1);

    auto* bottom = new QHBoxLayout;
    auto* message = new QLabel(side);
    message->setAccessibleName(QStringLiteral("Meldung"));
    message->setWordWrap(true);
    // SavePictureTo looks the label up by this name, since no member points to it.
    message->setObjectName(QStringLiteral("message"));
    auto* save = new QPushButton(QStringLiteral("&Bild speichern…"), side);
    connect(save, &QPushButton::clicked, this, [this] {
        // SVG is offered only when the chart library reports that it can write it.
        const QString filter = simcli::SvgCharts() ? QStringLiteral("PNG-Bild (*.png);;SVG-Bild (*.svg)")
                                                   : QStringLiteral("PNG-Bild (*.png)");
        QString path = QFileDialog::getSaveFileName(
            this, QStringLiteral("Bild speichern"), QStringLiteral("kolvarin-chancen.png"), filter);
        if (path.isEmpty()) {
            return;
        }
        // A name typed without an ending becomes a PNG: "bild" turns into "bild.png", while
        // "bild.svg" stays as it is.
        if (QFileInfo(path).suffix().isEmpty()) {
            path += QStringLiteral(".png");
        }
        SavePictureTo(path);
    });
    auto* saveShortcut = new QShortcut(QKeySequence::Save, this);
    connect(saveShortcut, &QShortcut::activated, save, &QPushButton::click);
    bottom->addWidget(message, 1);
    bottom->addWidget(save);
    layout->addLayout(bottom);
    return side;
}

void ChancenWindow::RestoreSettings()
{
    // Built without arguments, QSettings finds its store through the application's organization
    // and application names, which must be set before the window is created. StoreSettings depends
    // on the same names.
    const QSettings settings;
    for (std::size_t i = 0; i < Fields.size(); ++i) {
        fields_[i]->setText(
            settings.value(QString::fromUtf8(Fields[i].key), QString::fromUtf8(Fields[i].fallback)).toString());
    }
    // With nothing stored the byte array is empty, restoreGeometry returns false and the window
    // gets its default size.
    if (!restoreGeometry(settings.value(QStringLiteral("geometry")).toByteArray())) {
        resize(1180, 720);
    }
}

// Keeps the texts as typed, valid or not; an invalid one comes back at the next start and is
// checked again by the constructor's Recompute.
void ChancenWindow::StoreSettings() const
{
    QSettings settings;
    for (std::size_t i = 0; i < Fields.size(); ++i) {
        settings.setValue(QString::fromUtf8(Fields[i].key), fields_[i]->text());
    }
    settings.setValue(QStringLiteral("geometry"), saveGeometry());
}

void ChancenWindow::closeEvent(QCloseEvent* event)
{
    StoreSettings();
    QMainWindow::closeEvent(event);
}

// Checks the texts, drops the work for the earlier settings and starts the new computation. The
// figures on display stay until an answer replaces them, greyed out when it does not come within
// the frame.
void ChancenWindow::Recompute()
{
    const SettingTexts texts{fields_[0]->text().toStdString(), fields_[1]->text().toStdString(),
        fields_[2]->text().toStdString(), fields_[3]->text().toStdString()};
    const CheckedSettings checked = CheckSettings(texts);
    // Clears all errors first, so that a field corrected by this edit loses its message even if
    // another field is still wrong.
    for (std::size_t i = 0; i < fields_.size(); ++i) {
        ShowText(errors_[i], QString());
        errors_[i]->hide();
        fields_[i]->setAccessibleDescription(QString());
    }
    // The problem's setting is the index of the field. Should a field have several problems, the
    // last one in the list is what stays visible.
    for (const SettingProblem& problem : checked.problems) {
        const auto index = static_cast<std::size_t>(problem.setting);
        const QString reason = FromUtf8(problem.reason);
        ShowText(errors_[index], QStringLiteral("⚠ ") + reason);
        errors_[index]->show();
        fields_[index]->setAccessibleDescription(reason);
    }

    // Raised for invalid input too, so that no answer to the earlier text can appear under the new
    // one. Cancelling stops the work early; the number catches deliveries whose captured settings
    // are out of date.
    ++generation_;
    // fileTask_ is left alone: reading a file does not depend on the generation, and PlaySpinFile
    // cancels it when another reading begins.
    for (auto* task : {&exactTask_, &durationTask_, &mapTask_}) {
        if (*task) {
            (*task)->Cancel();
            task->reset();
        }
    }
    // shown_ and result_ keep the last valid answer, so the sample page and an opened file go on
    // using it while the figures are greyed.
    if (!checked.options) {
        progress_->hide();
        MarkStale(
            QStringLiteral("nicht aktuell: eine Eingabe ist ungültig; gezeigt wird die letzte gültige Einstellung"));
        return;
    }
    sim::ExactOptions options = *checked.options;
    // The window shows no figure of betting coups, whose distribution under a cap costs most.
    options.bettingCoupsWithCap = false;
    map_->SetCurrent(
        options.game.target, options.game.limit, MapStep(options.game.target), MapStep(options.game.limit));
    // Without a cap the distribution of coups (median, 90 % and 99 % of the games, the
    // survival line) needs a walk over every coup, which for targets and limits in the
    // hundreds takes longer than a frame: every other figure comes first, from the chain
    // of betting coups alone, and those follow.
    const bool durationLater = !options.maxCoups;
    // With a cap, first equals options and one run brings everything. Without one, the walk over
    // the coups is switched off here, and ShowAnswer starts a second run with it switched on.
    sim::ExactOptions first = options;
    first.coupsWithoutCap = !durationLater;
    const auto started = std::chrono::steady_clock::now();
    exactTask_ = StartExact(first, durationLater);
    // Await runs the delivery itself when the result is in time. ShowAnswer or ShowRefusal has
    // then already been called, and durationTask_ is already set if a second run was needed. For
    // settings that are not interactive the condition stops before any waiting.
    if (Interactive(options) && Background::Await(exactTask_, FrameBudget)) {
        // A duration that comes as quickly as the rest is shown in the same frame; one
        // that takes longer is not waited for, the frame is the rest's.
        if (durationTask_ && std::chrono::steady_clock::now() - started < DurationWait) {
            Background::Await(durationTask_, DurationWait);
        }
        return;
    }
    // From here the answer arrives later through the event loop; ShowAnswer or ShowRefusal then
    // hides the bar.
    MarkStale(QStringLiteral("nicht aktuell: wird berechnet …"));
    progress_->setValue(0);
    progress_->show();
    ticker_->start();
}

// Options and generation are copied now, on the window's thread, because the fields may change
// while the work runs. The work itself leaves the window alone and returns a closure for one of
// three outcomes: an answer, a refused setting or too little memory.
std::shared_ptr<Task> ChancenWindow::StartExact(const sim::ExactOptions& options, bool durationLater)
{
    const std::uint64_t generation = generation_;
    return background_.Start([this, options, generation, durationLater](Task& task) -> Delivery {
        try {
            // Held by a shared pointer to const: the delivery, result_ and the chart closures use
            // the same result without copying it.
            auto result = std::make_shared<const sim::ExactResult>(sim::ComputeExact(options, &task.Meter()));
            return [this, options, generation, result, durationLater] {
                if (generation == generation_) {
                    ShowAnswer(options, result, durationLater);
                }
            };
        } catch (const sim::ExactError& error) {
            // The text is copied because the exception is gone by the time the delivery runs.
            const QString reason = ReasonOf(error);
            return [this, generation, reason] {
                if (generation == generation_) {
                    ShowRefusal(reason);
                }
            };
        } catch (const std::bad_alloc&) {
            return [this, generation] {
                if (generation == generation_) {
                    ShowRefusal(QStringLiteral("zu wenig Speicher für diese Einstellung"));
                }
            };
        }
    });
}

// Disables the figures without clearing them, so the last valid values can still be read.
// ShowAnswer and ShowDuration enable them again.
void ChancenWindow::MarkStale(const QString& reason)
{
    for (QLabel* figure : figures_) {
        figure->setEnabled(false);
    }
    ShowText(status_, reason);
}

// Runs on the window's thread for the current generation only. Stores the answer, fills the
// figures, then starts what builds on it: the duration run if it is still to come, the sample, the
// map and the replay of an opened file.
void ChancenWindow::ShowAnswer(
    const sim::ExactOptions& options, const std::shared_ptr<const sim::ExactResult>& result, bool durationLater)
{
    exactTask_.reset();
    progress_->hide();
    // Must be worked out before shown_ is overwritten. The cap is left out of the comparison
    // because recorded games are played without one: a new cap alone does not replay the file. The
    // first answer counts as a change.
    const bool gameChanged = !shown_ || shown_->game.start != options.game.start
        || shown_->game.target != options.game.target || shown_->game.limit != options.game.limit;
    shown_ = options;
    result_ = result;
    const sim::ExactFigureTexts texts = sim::ExactFigures(options, *result);
    // In the order of Figures. Without a cap its chance is replaced by words.
    const std::array<std::string, 10> values{texts.targetChance, texts.limitChance,
        options.maxCoups ? texts.capChance : std::string("ohne Coup-Grenze"), texts.meanCoups, texts.medianCoups,
        texts.end90, texts.end99, texts.meanFinalBalance, texts.meanResult, texts.resultPerBettingCoup};
    for (std::size_t i = 0; i < figures_.size(); ++i) {
        ShowText(figures_[i], FromUtf8(values[i]));
        figures_[i]->setEnabled(true);
    }
    ShowText(status_,
        QStringLiteral("Exakt für Anfangssaldo %1, Gewinnvorgabe %2, maximalen Verlust %3, %4.")
            .arg(Grouped(options.game.start), Grouped(options.game.target), Grouped(options.game.limit),
                options.maxCoups ? QStringLiteral("höchstens %1 Coups").arg(Grouped(*options.maxCoups))
                                 : QStringLiteral("ohne Coup-Grenze")));
    // The closure is kept for later painting, so it holds its own copy of the options and a share
    // of the result instead of referring to members that the next answer replaces.
    balances_->SetPicture([options, result](QPainter& painter, const QRectF& bounds) {
        simcli::PaintExactBalances(painter, bounds, options, *result);
    });
    // The loop above has already filled and enabled these three figures from a result without the
    // distribution; they are overwritten and greyed until ShowDuration brings the real ones.
    if (durationLater) {
        for (const std::size_t i : DurationFigures) {
            ShowText(figures_[i], QStringLiteral("wird berechnet …"));
            figures_[i]->setEnabled(false);
        }
        survival_->SetMessage(QStringLiteral("Die Dauer der Spiele wird berechnet …"));
        sim::ExactOptions full = options;
        // The second run repeats the whole computation with the distribution included, so its
        // result can take the place of the first one.
        full.coupsWithoutCap = true;
        const std::uint64_t generation = generation_;
        durationTask_ = background_.Start([this, full, generation](Task& task) -> Delivery {
            try {
                auto whole = std::make_shared<const sim::ExactResult>(sim::ComputeExact(full, &task.Meter()));
                return [this, generation, whole] {
                    if (generation == generation_) {
                        ShowDuration(whole);
                    }
                };
            } catch (const sim::ExactError& error) {
                const QString reason = ReasonOf(error);
                return [this, generation, reason] {
                    if (generation == generation_) {
                        durationTask_.reset();
                        // Only the three duration figures and the survival chart give way to the
                        // failure; the rest of the answer stays valid.
                        for (const std::size_t i : DurationFigures) {
                            ShowText(figures_[i], QStringLiteral("–"));
                        }
                        survival_->SetMessage(
                            QStringLiteral("Die Dauer der Spiele lässt sich nicht berechnen: ") + reason);
                    }
                };
            }
        });
        // Needed even when the answer came within the frame and Recompute returned early: Tick
        // writes the progress into the median's label.
        ticker_->start();
    } else {
        ShowDuration(result);
    }
    // Reads shown_ and result_, so it has to come after both are stored.
    ShowSample();
    StartMap(options);
    if (!spinFile_.isEmpty() && gameChanged) {
        PlaySpinFile(spinFile_, options.game, false);
    }
}

// Called directly when the first result already holds the distribution, otherwise as the delivery
// of the second run. shown_ must be set and belong to this result; ShowAnswer stores it first, and
// the generation check rules out a later setting.
void ChancenWindow::ShowDuration(const std::shared_ptr<const sim::ExactResult>& result)
{
    durationTask_.reset();
    result_ = result;
    const sim::ExactFigureTexts texts = sim::ExactFigures(*shown_, *result);
    const std::array<const std::string*, DurationFigures.size()> values{&texts.medianCoups, &texts.end90, &texts.end99};
    for (std::size_t j = 0; j < DurationFigures.size(); ++j) {
        ShowText(figures_[DurationFigures[j]], FromUtf8(*values[j]));
        figures_[DurationFigures[j]]->setEnabled(true);
    }
    survival_->SetPicture(
        [result](QPainter& painter, const QRectF& bounds) { simcli::PaintSurvival(painter, bounds, *result); });
}

// Leaves shown_ and result_ untouched: the greyed figures still belong to the last setting that
// was answered.
void ChancenWindow::ShowRefusal(const QString& reason)
{
    exactTask_.reset();
    progress_->hide();
    MarkStale(QStringLiteral("nicht aktuell: ") + reason);
}

// Computes the chances for a grid of targets and limits around the current pair, normally 21 by 21
// = 441 points, with the start and the cap unchanged. It runs after the answer, so the figures
// never wait for it.
void ChancenWindow::StartMap(const sim::ExactOptions& options)
{
    sim::SweepOptions sweep;
    sweep.start = options.game.start;
    sweep.maxCoups = options.maxCoups;
    sweep.targets = GridAround(options.game.target);
    sweep.limits = GridAround(options.game.limit);
    const std::uint64_t generation = generation_;
    const std::int32_t target = options.game.target;
    const std::int32_t limit = options.game.limit;
    mapTask_ = background_.Start([this, sweep, generation, target, limit](Task& task) -> Delivery {
        // Declared outside the try so that both kinds of failure end in the one delivery at the
        // bottom.
        QString reason;
        try {
            // hardware_concurrency may return 0 when the number is unknown; at least one thread is
            // asked for.
            const unsigned threads = std::max(1U, std::thread::hardware_concurrency());
            sim::CheckSweep(sweep, threads);
            // Not const, unlike the other shared results: the delivery moves the points into the
            // map. The shared pointer keeps the closure cheap to copy, as std::function requires
            // its target to be copyable.
            auto points = std::make_shared<std::vector<sim::SweepPoint>>(sim::Sweep(sweep, threads, &task.Meter()));
            return [this, sweep, generation, target, limit, points] {
                if (generation == generation_) {
                    mapTask_.reset();
                    map_->SetMap(sweep, std::move(*points), target, limit);
                }
            };
        } catch (const sim::ExactError& error) {
            reason = ReasonOf(error);
        } catch (const std::bad_alloc&) {
            reason = QStringLiteral("zu wenig Speicher");
        }
        return [this, generation, reason] {
            if (generation == generation_) {
                mapTask_.reset();
                map_->SetMessage(
                    QStringLiteral("Die Karte um diese Einstellung lässt sich nicht berechnen: ") + reason);
            }
        };
    });
}

// Plays one game from the current seed under the settings of the last answer, not the texts in the
// fields, so the line and the quoted chance belong together. Before the first answer there is
// nothing to draw.
void ChancenWindow::ShowSample()
{
    if (!shown_ || !result_) {
        return;
    }
    const sim::ExactOptions options = *shown_;
    auto sample = std::make_shared<const SampleGame>(PlaySampleGame(options, sampleSeed_));
    const QString title = QStringLiteral("Ein Beispielspiel (Nr. %1): Saldo über die Coups").arg(sampleSeed_);
    sample_->SetPicture([options, sample, title](QPainter& painter, const QRectF& bounds) {
        simcli::PaintBalanceLines(painter, bounds, title, options.game, {sample->line});
    });
    ShowText(sampleCaption_,
        QStringLiteral("Ein Spiel von vielen, auf zufälligen Zahlen gespielt: %1, Endsaldo %2. Exakt erreichen %3 "
                       "aller Spiele das Gewinnziel.")
            .arg(StopText(*sample, options.maxCoups.has_value()), Grouped(sample->finalBalance),
                FromUtf8(sim::ExactFigures(options, *result_).targetChance)));
}

// Before any answer exists the file is played with default settings.
void ChancenWindow::OpenSpinFile(const QString& path)
{
    const sim::GameSettings game = shown_ ? shown_->game : sim::GameSettings{};
    PlaySpinFile(path, game, true);
}

// Reads and plays the file on a thread of its own, replacing a reading still under way. With
// opening set the user has just chosen the file; otherwise the file already shown is played again
// for changed settings, and only the wording of a failure differs.
void ChancenWindow::PlaySpinFile(const QString& path, const sim::GameSettings& game, bool opening)
{
    if (fileTask_) {
        fileTask_->Cancel();
    }
    struct Progress {
        std::atomic<std::uint64_t> read{0};
        std::atomic<std::uint64_t> size{0};
    };
    auto progress = std::make_shared<Progress>();
    // Both pointers share ownership of the whole Progress while pointing at one member each. The
    // counters therefore live as long as either the work or the window still holds them.
    fileBytes_ = std::shared_ptr<std::atomic<std::uint64_t>>(progress, &progress->read);
    fileSizeShared_ = std::shared_ptr<std::atomic<std::uint64_t>>(progress, &progress->size);
    const std::string file = path.toStdString();
    fileTask_ = background_.Start([this, file, path, game, opening, progress](Task& task) -> Delivery {
        QString reason;
        try {
            std::uint64_t size = 0;
            std::optional<RecordedGames> recorded
                = PlayRecorded(file, game, &progress->read, &size, [&task, &progress, &size] {
                      progress->size.store(size);
                      return task.Cancelled();
                  });
            // Without games there is nothing to show, so the delivery is empty.
            if (!recorded) {
                return {};
            }
            std::optional<double> chance;
            try {
                sim::ExactOptions exact;
                exact.game = game;
                chance = sim::ComputeExact(exact, &task.Meter()).stopped[sim::IndexOf(sim::StopReason::Target)];
            } catch (const std::exception&) {
                // Without the exact chance the games are shown without the comparison.
            }
            auto shared = std::make_shared<const RecordedGames>(std::move(*recorded));
            // spinFile_ changes only here, after success; a failed or cancelled opening leaves the
            // earlier file in place for messages and replays.
            return [this, shared, chance, path] {
                fileTask_.reset();
                spinFile_ = path;
                ShowRecorded(*shared, chance);
            };
        } catch (const std::bad_alloc&) {
            reason = QStringLiteral("zu wenig Speicher");
        } catch (const std::exception& error) {
            reason = ReasonOf(error);
        }
        return [this, reason, opening] {
            fileTask_.reset();
            fileProgress_->hide();
            cancelFile_->hide();
            ShowText(recordedSummary_,
                (opening ? QStringLiteral("Keine Permanenz geladen: ")
                         : QStringLiteral("Die Permanenz lässt sich nicht mehr lesen: "))
                    + reason
                    + (spinFile_.isEmpty() || !opening ? QString()
                                                       : QStringLiteral(" Gezeigt wird weiter „%1“.").arg(spinFile_)));
        };
    });
    // The delivery needs the window's thread, which is busy here, so it cannot hide these widgets
    // before they are shown, however quickly the work ends.
    fileProgress_->setValue(0);
    fileProgress_->show();
    cancelFile_->show();
    ticker_->start();
}

void ChancenWindow::ShowRecorded(const RecordedGames& recorded, const std::optional<double>& chance)
{
    fileProgress_->hide();
    cancelFile_->hide();
    const sim::RestartComparison& comparison = recorded.comparison;
    const auto& stopped = comparison.Stopped();
    // Adds up the games over all stop reasons; the text gives this total beside the number of
    // finished games.
    std::uint64_t games = 0;
    for (const std::uint64_t count : stopped) {
        games += count;
    }
    const QString name = QFileInfo(QString::fromStdString(recorded.file)).fileName();
    QString text = QStringLiteral("„%1“: %2 Coups, %3 Spiele, davon %4 beendet (ohne Coup-Grenze gespielt).")
                       .arg(name, Grouped(recorded.coups), Grouped(static_cast<std::int64_t>(games)),
                           Grouped(static_cast<std::int64_t>(comparison.Finished())));
    // The sentence grows as far as the data allow: the share reached, then the exact chance if it
    // could be computed, then the p-value if the comparison yields one. Without a share the whole
    // sentence is left out.
    if (const auto share = comparison.TargetShare()) {
        text += QStringLiteral(" Gewinnziel erreicht: %1 von %2 = %3")
                    .arg(Grouped(static_cast<std::int64_t>(comparison.Targets())),
                        Grouped(static_cast<std::int64_t>(comparison.Finished())), FromUtf8(sim::Share(*share)));
        if (chance) {
            text += QStringLiteral(", exakt %1").arg(FromUtf8(sim::GermanPercent(*chance, 4)));
            if (const auto p = comparison.PValue(*chance)) {
                text += QStringLiteral("; p-Wert %1 (exakter Binomialtest, zweiseitig)")
                            .arg(FromUtf8(sim::GermanDecimal(*p, 4)));
            }
        }
        text += QStringLiteral(".");
    }
    ShowText(recordedSummary_, text);
    // Copied into shared storage because the chart paints again long after recorded is gone.
    auto lines = std::make_shared<const std::vector<simcli::BalanceLine>>(recorded.lines);
    // Fewer lines than games may have been kept; the title then says so, for example the first 40
    // of 900.
    const QString title = games > lines->size()
        ? QStringLiteral("„%1“: Saldo über die Coups der ersten %2 von %3 Spielen")
              .arg(name, Grouped(static_cast<std::int64_t>(lines->size())), Grouped(static_cast<std::int64_t>(games)))
        : QStringLiteral("„%1“: Saldo über die Coups jedes Spiels").arg(name);
    const sim::GameSettings game = recorded.game;
    recorded_->SetPicture([lines, title, game](QPainter& painter, const QRectF& bounds) {
        simcli::PaintBalanceLines(painter, bounds, title, game, *lines);
    });
}

void ChancenWindow::Tick()
{
    if (exactTask_) {
        // Millionths become thousandths for the bar and whole percent for the text: 437500 gives
        // 437 and then 43 %.
        const auto share = static_cast<int>(exactTask_->Share() / 1000);
        progress_->setValue(share);
        ShowText(status_, QStringLiteral("nicht aktuell: wird berechnet … %1 %").arg(share / 10));
    }
    if (fileTask_ && fileBytes_ && fileSizeShared_) {
        const std::uint64_t size = fileSizeShared_->load();
        // The size stays 0 until the reading has reported it, and the bar waits at 0 instead of
        // dividing by it. Then 3 of 4 million bytes give 750 of 1000.
        fileProgress_->setValue(size == 0 ? 0 : static_cast<int>(1000 * fileBytes_->load() / size));
    }
    // Only once the exact answer is in: before that the label still shows the earlier setting's
    // median, greyed. Millionths divided by 10000 are percent.
    if (durationTask_ && !exactTask_) {
        ShowText(
            figures_[DurationFigures[0]], QStringLiteral("wird berechnet … %1 %").arg(durationTask_->Share() / 10000));
    }
    // The map shows no progress and so does not keep the timer going. Recompute, ShowAnswer and
    // PlaySpinFile start it again when they need it.
    if (!exactTask_ && !durationTask_ && !fileTask_) {
        ticker_->stop();
    }
}

void ChancenWindow::ChooseFromMap(std::int32_t target, std::int32_t limit)
{
    // One change of the settings, not two: the target's alone could be refused.
    for (const auto& [field, value] : {std::pair{fields_[1], target}, std::pair{fields_[2], limit}}) {
        field->blockSignals(true);
        field->setText(QString::number(value));
        field->blockSignals(false);
    }
    // The blocked signals would have triggered this; it is called once by hand instead, with both
    // values in place.
    Recompute();
}

// Unlike Tick, this counts the map too. A task that was cancelled and let go no longer counts,
// even if its thread is still winding down.
bool ChancenWindow::Busy() const
{
    return exactTask_ || durationTask_ || mapTask_ || fileTask_;
}

bool ChancenWindow::SavePictureTo(const QString& path)
{
    auto* message = findChild<QLabel*>(QStringLiteral("message"));
    // In the order of the tabs added in BuildPages; the clamp below also covers the index -1 of a
    // tab widget without a current page.
    const std::array<ChartView*, 5> views{balances_, map_, survival_, sample_, recorded_};
    const int page = pages_->currentIndex();
    ChartView* view = views[static_cast<std::size_t>(std::clamp(page, 0, 4))];
    if (!view->HasPicture()) {
        ShowText(message, QStringLiteral("Bild nicht gespeichert: auf dieser Seite steht noch kein Bild."));
        return false;
    }
    std::vector<std::string> inputs;
    if (!spinFile_.isEmpty()) {
        inputs.push_back(spinFile_.toStdString());
    }
    try {
        // The tab's text serves as the title without its mnemonic mark: "Beisp&ielspiel" becomes
        // "Beispielspiel". A failure arrives as an exception, so the success message is reached
        // only after the call has returned normally.
        SavePicture(view->Picture(), pages_->tabText(page).remove(QLatin1Char('&')), path, inputs);
    } catch (const std::exception& error) {
        ShowText(message, QStringLiteral("Bild nicht gespeichert: ") + ReasonOf(error));
        return false;
    }
    ShowText(message, QStringLiteral("Bild gespeichert: ") + path);
    return true;
}

} // namespace chancen
