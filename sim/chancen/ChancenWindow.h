// The window: the settings, the exact answer as the player types, and the pictures
// (final balances, the map of the chance, how long games last, one sample game and a
// recorded game).
#pragma once

#include "Background.h"
#include "RecordedGames.h"
#include "SettingCheck.h"
#include "exact/Exact.h"

#include <QMainWindow>
#include <QString>

#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <optional>

class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QTabWidget;
class QTimer;

namespace chancen {

class ChartView;
class MapView;

// The settings inside which an answer is expected within one frame: target and limit
// up to 1.000 each, a cap up to 1.000 or none.
bool Interactive(const sim::ExactOptions& options);

class ChancenWindow : public QMainWindow {
public:
    explicit ChancenWindow(QWidget* parent = nullptr);
    ~ChancenWindow() override;
    ChancenWindow(const ChancenWindow&) = delete;
    ChancenWindow& operator=(const ChancenWindow&) = delete;
    ChancenWindow(ChancenWindow&&) = delete;
    ChancenWindow& operator=(ChancenWindow&&) = delete;

    // Reads and plays a spin file off this thread; the outcome shows on its page.
    void OpenSpinFile(const QString& path);
    // Saves the picture on screen; false with the reason in the status line.
    bool SavePictureTo(const QString& path);

    // For the tests: whether a computation or a file is still under way, and the
    // settings of the figures shown.
    [[nodiscard]] bool Busy() const;
    [[nodiscard]] const std::optional<sim::ExactOptions>& Shown() const { return shown_; }
    [[nodiscard]] const QString& SpinFile() const { return spinFile_; }

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void BuildFields(QWidget* panel);
    QWidget* BuildPages();
    void RestoreSettings();
    void StoreSettings() const;

    void Recompute();
    std::shared_ptr<Task> StartExact(const sim::ExactOptions& options, bool durationLater);
    void ShowAnswer(const sim::ExactOptions& options, const std::shared_ptr<const sim::ExactResult>& result,
        bool durationLater);
    void ShowDuration(const std::shared_ptr<const sim::ExactResult>& result);
    void ShowRefusal(const QString& reason);
    void MarkStale(const QString& reason);
    void StartMap(const sim::ExactOptions& options);
    void ShowSample();
    void PlaySpinFile(const QString& path, const sim::GameSettings& game, bool opening);
    void ShowRecorded(const RecordedGames& recorded, const std::optional<double>& chance);
    void Tick();
    void ChooseFromMap(std::int32_t target, std::int32_t limit);

    Background background_{this};
    std::uint64_t generation_ = 0;
    std::shared_ptr<Task> exactTask_;
    std::shared_ptr<Task> durationTask_; // the distribution of coups without a cap
    std::shared_ptr<Task> mapTask_;
    std::shared_ptr<Task> fileTask_;
    std::shared_ptr<std::atomic<std::uint64_t>> fileBytes_;
    std::shared_ptr<std::atomic<std::uint64_t>> fileSizeShared_;

    std::optional<sim::ExactOptions> shown_;
    std::shared_ptr<const sim::ExactResult> result_;
    std::uint64_t sampleSeed_ = 1;
    QString spinFile_;

    std::array<QLineEdit*, 4> fields_{};
    std::array<QLabel*, 4> errors_{};
    std::array<QLabel*, 10> figures_{};
    QLabel* status_ = nullptr;
    QProgressBar* progress_ = nullptr;
    QTabWidget* pages_ = nullptr;
    ChartView* balances_ = nullptr;
    MapView* map_ = nullptr;
    ChartView* survival_ = nullptr;
    ChartView* sample_ = nullptr;
    QLabel* sampleCaption_ = nullptr;
    ChartView* recorded_ = nullptr;
    QLabel* recordedSummary_ = nullptr;
    QProgressBar* fileProgress_ = nullptr;
    QPushButton* cancelFile_ = nullptr;
    QTimer* ticker_ = nullptr;
};

} // namespace chancen
