#include "exact/ExactBets.h"

#include "exact/ExactChain.h"
#include "exact/ExactLimits.h"
#include "exact/ExactPhases.h"

#include <algorithm>
#include <array>

namespace sim {

namespace {

constexpr std::int64_t Stake = chain::Stake;
constexpr std::int64_t Win = chain::Win;
// A hit with the next stake moves the balance by +29, a miss by -7: the two differ
// by 36, so after b betting coups every game's balance lies in one class modulo 36.
constexpr std::int64_t Spacing = (Win - Stake) - (-Stake);

// Betting coups walked between two reports to the meter.
constexpr std::size_t BetsPerReport = 1024;

std::int64_t FloorDiv(std::int64_t a, std::int64_t b)
{
    return a >= 0 ? a / b : -((-a + b - 1) / b);
}

std::int64_t CeilDiv(std::int64_t a, std::int64_t b)
{
    return -FloorDiv(-a, b);
}

} // namespace

double BettingStepWork(std::int64_t width)
{
    const std::int64_t occupied = width / Spacing + 1; // balances of one class in the band
    return 8 * static_cast<double>(occupied);
}

std::vector<double> BettingCoupsUncapped(std::int64_t width, std::int64_t startOffset, double tolerance,
    std::size_t maxSteps, double& undecided, WorkMeter* meter, std::vector<double>* balances)
{
    std::vector<double> out;
    if (balances != nullptr) {
        balances->assign(static_cast<std::size_t>(width + Stake + Win), 0.0);
    }
    if (startOffset < Stake) {
        out.push_back(1.0);
        if (balances != nullptr) {
            (*balances)[static_cast<std::size_t>(startOffset)] = 1; // the first stake, offset - 7
        }
        return out;
    }
    const chain::BetChain bet = chain::BetChain::Of(PlayerWheel);
    const auto n = static_cast<std::size_t>(width);
    const auto spacing = static_cast<std::size_t>(Spacing);
    const auto stake = static_cast<std::size_t>(Stake);
    const auto win = static_cast<std::size_t>(Win);
    std::vector<double> m(n, 0.0);
    std::vector<double> next(n, 0.0);
    std::size_t first = static_cast<std::size_t>(startOffset - Stake);
    m[first] = 1;
    first %= spacing;
    static_assert(Spacing > Stake, "at most one occupied balance lies below the stake");
    out.push_back(0.0);
    double left = 1;
    while (left >= tolerance) {
        if (out.size() > maxSteps) {
            RefuseTime(false);
        }
        if (meter != nullptr && out.size() % BetsPerReport == 0) {
            meter->Add(static_cast<double>(BetsPerReport) * BettingStepWork(width));
        }
        // Only the occupied balances: one in 36, all in one class, so that each
        // balance of the next class gathers from two of them and none is cleared.
        // The sums are those of a pass over the whole band in ascending order.
        if (first >= n) {
            break; // no balance of the class lies in the band: nothing is left
        }
        double ended = 0;
        const std::size_t top = first + spacing * ((n - 1 - first) / spacing); // its hit ends the game
        auto endMiss = [&](std::size_t x) {
            ended += bet.miss * m[x];
            if (balances != nullptr) {
                (*balances)[x] += bet.miss * m[x];
            }
        };
        if (first < stake && first != top) {
            endMiss(first);
        }
        ended += bet.hit * m[top];
        if (balances != nullptr) {
            (*balances)[top + win + stake] += bet.hit * m[top];
        }
        if (first < stake && first == top) {
            endMiss(first);
        }
        const std::size_t nextFirst = (first + spacing - stake) % spacing;
        const double hit = bet.hit;
        const double miss = bet.miss;
        const double* from = m.data();
        double* to = next.data();
        for (std::size_t y = nextFirst; y < n; y += spacing) {
            double v = 0;
            if (y + stake < n) {
                if (y >= win - stake) {
                    v = hit * from[y + stake - win];
                }
                v += miss * from[y + stake];
            }
            to[y] = v;
        }
        std::swap(m, next);
        first = (first + spacing - stake) % spacing;
        out.push_back(ended);
        // Four partial sums: one running sum would wait on every addition.
        std::array<double, 4> parts{};
        std::size_t x = first;
        for (; x + 3 * spacing < n; x += 4 * spacing) {
            parts[0] += m[x];
            parts[1] += m[x + spacing];
            parts[2] += m[x + 2 * spacing];
            parts[3] += m[x + 3 * spacing];
        }
        for (; x < n; x += spacing) {
            parts[0] += m[x];
        }
        left = (parts[0] + parts[1]) + (parts[2] + parts[3]);
    }
    undecided = std::max(undecided, left);
    return out;
}

namespace {

// One hit count's row of the bet chain: the mass after b betting coups that came
// by a miss and by a hit, for the betting coups b whose balance lies in the band.
struct Row {
    std::int64_t first = 0; // b of the first entry
    std::vector<double> miss;
    std::vector<double> hit;

    [[nodiscard]] std::int64_t Last() const { return first + static_cast<std::int64_t>(miss.size()) - 1; }
    [[nodiscard]] double At(std::int64_t b) const
    {
        if (b < first || b > Last()) {
            return 0;
        }
        const auto i = static_cast<std::size_t>(b - first);
        return miss[i] + hit[i];
    }
};

// The betting coups b of row h whose balance s - 7 - 7b + 36h lies in the band
// [0, width - 1], with b >= h and b <= cap; empty when first > last.
std::pair<std::int64_t, std::int64_t> RowRange(std::int64_t width, std::int64_t s, std::int64_t cap, std::int64_t h)
{
    const std::int64_t top = s - Stake + Spacing * h; // 7b <= top
    return {std::max(h, CeilDiv(top - (width - 1), Stake)), std::min(cap, FloorDiv(top, Stake))};
}

} // namespace

namespace {

// Operations per coup of a row's time (the phase walk and the ends added over
// it), and per betting coup of a row; in the walk's operations (about 0.5 ns each).
constexpr double TimeWorkPerCoup = 27;
constexpr double CellWork = 10;

// Betting coups in one row at most: a row spans the band in steps of 7, and the cap.
double RowCells(std::int64_t width, double cap)
{
    return std::min(static_cast<double>(width) / Stake + 2, cap + 1);
}

} // namespace

double CappedByBetsWork(std::int64_t width, std::int64_t startOffset, std::int32_t maxCoups)
{
    // Rows of hit counts until one starts beyond what the cap leaves (b >= h, and
    // at least 7 + h coups without a bet), each a phase walk of up to cap coups,
    // its ends added over as many coups and its row of the band.
    const double cap = static_cast<double>(std::max(maxCoups, 0));
    const double byLevels = (Stake * cap + static_cast<double>(width - startOffset) + Spacing) / Spacing + 1;
    const double rows = std::max(1.0, std::min(cap / 2 + 1, byLevels));
    return rows * (cap * TimeWorkPerCoup + CellWork * RowCells(width, cap));
}

double CappedByBetsBytes(std::int64_t width, std::int32_t maxCoups)
{
    const double cap = static_cast<double>(std::max(maxCoups, 0)) + 1;
    const double w = static_cast<double>(width);
    return sizeof(double) * (6 * cap + w + static_cast<double>(Stake + Win) + 4 * RowCells(width, cap - 1));
}

namespace {

std::vector<double> Cumulative(const std::vector<double>& pmf)
{
    std::vector<double> cdf(pmf.size());
    double sum = 0;
    for (std::size_t m = 0; m < pmf.size(); ++m) {
        sum += pmf[m];
        cdf[m] = sum;
    }
    return cdf;
}

} // namespace

CappedFigures CappedByBets(std::int64_t width, std::int64_t startOffset, std::int32_t maxCoups, WorkMeter* meter)
{
    const std::int64_t n = width;
    const std::int64_t s = startOffset;
    const std::int64_t cap = maxCoups;
    const chain::BetChain bet = chain::BetChain::Of(PlayerWheel);
    const PhaseChain phases(PlayerWheel);
    CappedFigures f;
    f.coups.assign(static_cast<std::size_t>(cap) + 1, 0.0);
    f.bettingCoups.assign(static_cast<std::size_t>(cap) + 1, 0.0);
    f.balances.assign(static_cast<std::size_t>(n + Stake + Win), 0.0);
    double capped = 0;
    auto balance
        = [&f](std::int64_t offset) -> double& { return f.balances[static_cast<std::size_t>(offset + Stake)]; };
    // Alive after the cap's last coup with b betting coups, on offset y.
    auto addCapped = [&](std::int64_t b, std::int64_t y, double amount) {
        balance(y) += amount;
        f.bettingCoups[static_cast<std::size_t>(b)] += amount;
        capped += amount;
    };
    // Ended at its b-th betting coup after the phases of pmf (coup b + N_h), if by the cap.
    auto addEnd = [&](StopReason reason, std::int64_t b, std::int64_t y, double amount, const std::vector<double>& pmf,
                      const std::vector<double>& cdf, std::size_t firstTime) {
        const auto left = static_cast<std::size_t>(cap - b);
        const double within = amount * cdf[left];
        f.stopped[static_cast<std::size_t>(reason)] += within;
        f.bettingCoups[static_cast<std::size_t>(b)] += within;
        balance(y) += within;
        double* to = f.coups.data() + b;
        for (std::size_t m = firstTime; m <= left; ++m) {
            to[m] += amount * pmf[m];
        }
    };

    std::vector<double> pmf = phases.First(static_cast<std::size_t>(cap)); // N_0
    std::vector<double> cdf = Cumulative(pmf);
    std::vector<double> prevCdf;
    if (s - Stake < 0) {
        // The first stake ends the game.
        addEnd(StopReason::Limit, 0, s - Stake, 1.0, pmf, cdf, 0);
        addCapped(0, s, 1 - cdf.back());
    } else {
        Row prev;
        for (std::int64_t h = 0;; ++h) {
            const auto [first, last] = RowRange(n, s, cap, h);
            // N_{h-1} >= 6 + h: beyond, no coup of the row comes before the cap.
            if (h > 0 && (first > last || h + 6 > cap - first)) {
                break;
            }
            const auto times = static_cast<std::size_t>(cap - first);
            if (h > 0) {
                std::vector<double> next;
                phases.Next(pmf, next, times);
                prevCdf = std::move(cdf);
                pmf = std::move(next);
                cdf = Cumulative(pmf);
            }
            const auto firstTime = static_cast<std::size_t>(std::min<std::int64_t>(h + 7, cap));
            Row row;
            row.first = first;
            row.miss.assign(static_cast<std::size_t>(last - first + 1), 0.0);
            row.hit.assign(row.miss.size(), 0.0);
            for (std::int64_t b = first; b <= last; ++b) {
                const auto i = static_cast<std::size_t>(b - first);
                const std::int64_t y = s - Stake - Stake * b + Spacing * h;
                const auto left = static_cast<std::size_t>(cap - b);
                // The start's first bet counts as a bet after a hit, with nothing before it.
                const bool start = h == 0 && b == 0;
                const double hitIn = start ? 1.0 : (h > 0 && y + Stake < n ? bet.hit * prev.At(b - 1) : 0.0);
                const double missIn = b > first ? bet.miss * (row.miss[i - 1] + row.hit[i - 1]) : 0.0;
                row.miss[i] = missIn;
                row.hit[i] = hitIn;
                const double alive = missIn + hitIn;
                // At the cap: the b-th betting coup was its last coup, or the bet after a
                // hit was placed then (on y); or the phase after a hit still runs (y + 7).
                addCapped(b, y, alive * pmf[left]);
                if (hitIn != 0) {
                    addCapped(b, y + Stake, hitIn * ((start ? 1.0 : prevCdf[left]) - cdf[left]));
                }
                // What ends at the next betting coup.
                if (b < cap && alive != 0) {
                    if (y - Stake < 0) {
                        addEnd(StopReason::Limit, b + 1, y - Stake, bet.miss * alive, pmf, cdf, firstTime);
                    }
                    if (y + Win >= n) {
                        addEnd(StopReason::Target, b + 1, y + Win, bet.hit * alive, pmf, cdf, firstTime);
                    }
                }
            }
            if (meter != nullptr) {
                meter->Add(
                    static_cast<double>(times) * TimeWorkPerCoup + CellWork * static_cast<double>(row.miss.size()));
            }
            prev = std::move(row);
        }
    }
    f.stopped[static_cast<std::size_t>(StopReason::Cap)] = capped;
    f.coups.back() += capped;
    while (f.bettingCoups.size() > 1 && f.bettingCoups.back() == 0) {
        f.bettingCoups.pop_back();
    }
    return f;
}

} // namespace sim
