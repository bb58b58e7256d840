#include "play/Backtest.h"

#include "base/GermanNumbers.h"

#include <array>
#include <charconv>
#include <stdexcept>

namespace sim {

namespace {

// Plays one number; `fileCoup` is its place in the file, for the message when the
// balance could leave the 32-bit range.
TCoupResult PlayNumber(Game& game, const SpinReader& reader, std::int32_t number, std::int64_t fileCoup,
    std::int64_t gameNumber, const CoupObserver& observer)
{
    if (!game.CanPlay()) {
        throw std::runtime_error(reader.Path() + ": bei Coup " + GroupedInteger(fileCoup)
            + " könnte der Saldo den Zahlenbereich verlassen (Saldo " + GroupedInteger(game.State().Balance) + ")");
    }
    const TCoupResult result = game.Play(number);
    if (observer) {
        const TGameState& state = game.State();
        observer(CoupRecord{game.Coups(), number, state.Stake, state.Win, state.Balance, state.BetFlag == 1, game.Bet(),
            result, gameNumber});
    }
    return result;
}

} // namespace

BacktestOutcome PlayFile(Game& game, SpinReader& reader, bool through, const CoupObserver& observer)
{
    BacktestOutcome outcome{StopReason::End, std::nullopt};
    std::int32_t number = 0;
    while (reader.Next(number)) {
        const TCoupResult result = PlayNumber(game, reader, number, game.Coups() + 1, 1, observer);
        if (HasNotice(result) && !outcome.firstNotice) {
            outcome.firstNotice = Notice{NoticeOf(result), game.Coups(), game.State().Balance};
            if (!through) {
                outcome.stop = NoticeOf(result);
                outcome.unplayed = CheckFile(reader);
                break;
            }
        }
    }
    return outcome;
}

void PlayFileRestarting(const GameSettings& settings, SpinReader& reader,
    const std::function<void(const Game&, const PlayedGame&)>& finished, const CoupObserver& observer)
{
    std::int64_t fileCoups = 0;
    std::int64_t gameNumber = 1;
    std::int64_t firstCoup = 1;
    Game game(settings);
    const auto finish = [&](StopReason stop) {
        if (finished) {
            finished(game,
                PlayedGame{firstCoup, game.Coups(), game.BettingCoups(), game.Hits(), game.State().Balance, stop});
        }
    };
    std::int32_t number = 0;
    while (reader.Next(number)) {
        ++fileCoups;
        const TCoupResult result = PlayNumber(game, reader, number, fileCoups, gameNumber, observer);
        if (HasNotice(result)) {
            finish(NoticeOf(result));
            game = Game(settings);
            ++gameNumber;
            firstCoup = fileCoups + 1;
        }
    }
    if (game.Coups() != 0) {
        finish(StopReason::End);
    }
}

std::int64_t CheckFile(SpinReader& reader)
{
    std::int64_t numbers = 0;
    std::int32_t number = 0;
    while (reader.Next(number)) {
        ++numbers;
    }
    return numbers;
}

std::string TraceHeader(bool games, char separator)
{
    std::string header = std::string(games ? "game," : "") + "coup,number,stake,win,balance,bet,target,limit\n";
    for (char& letter : header) {
        letter = letter == ',' ? separator : letter;
    }
    return header;
}

namespace {

void AppendNumber(std::string& out, std::int64_t value)
{
    std::array<char, 24> text{};
    const auto result = std::to_chars(text.data(), text.data() + text.size(), value);
    out.append(text.data(), result.ptr);
}

} // namespace

void AppendTraceRow(std::string& out, const CoupRecord& record, bool games, char separator)
{
    if (games) {
        AppendNumber(out, record.game);
        out.push_back(separator);
    }
    AppendNumber(out, record.coup);
    for (const std::int32_t value : {record.number, record.stake, record.win, record.balance}) {
        out.push_back(separator);
        AppendNumber(out, value);
    }
    out.push_back(separator);
    if (record.betStanding) {
        for (std::size_t i = 0; i < record.bet.size(); ++i) {
            if (i != 0) {
                out.push_back(' ');
            }
            AppendNumber(out, record.bet[i]);
        }
    }
    out.push_back(separator);
    out.push_back(record.result.TargetReached ? '1' : '0');
    out.push_back(separator);
    out += record.result.LossLimitReached ? "1\n" : "0\n";
}

void BalanceTrack::Add(std::int64_t coup, std::int32_t balance)
{
    last_ = {coup, balance};
    if (coup % stride_ != 0) {
        return;
    }
    if (points_.size() >= maxPoints_) {
        stride_ *= 2;
        std::size_t kept = 0;
        for (const auto& point : points_) {
            if (point.first % stride_ == 0) {
                points_[kept++] = point;
            }
        }
        points_.resize(kept);
        if (coup % stride_ != 0) {
            return;
        }
    }
    points_.emplace_back(coup, balance);
}

std::vector<std::pair<std::int64_t, std::int32_t>> BalanceTrack::Points() const
{
    auto points = points_;
    if (last_ && (points.empty() || points.back().first != last_->first)) {
        // The last point takes the place of the newest kept one when the room is full.
        if (points.size() >= maxPoints_) {
            points.pop_back();
        }
        points.push_back(*last_);
    }
    return points;
}

} // namespace sim
