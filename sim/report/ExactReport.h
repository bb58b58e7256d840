// The reports of the exact figures: one game's (German text or JSON) and a sweep's
// (text table, JSON or CSV).
#pragma once

#include "exact/Exact.h"
#include "exact/Sweep.h"

#include <string>
#include <vector>

namespace sim {

// The figures of one game as the text report writes them, each without its label or
// unit: the window shows the same texts.
struct ExactFigureTexts {
    std::string targetChance; // "49,1234567 %"
    std::string limitChance;
    std::string capChance; // empty without a cap
    std::string meanCoups; // "12,34"
    std::string medianCoups; // "9"
    std::string end90; // the coup by which 90 % of the games have ended
    std::string end99;
    std::string meanBettingCoups;
    std::string medianBettingCoups; // empty when not computed
    std::string meanFinalBalance; // in units
    std::string meanResult; // signed, in units
    std::string resultPerBettingCoup; // signed, in units: -7/37
};
ExactFigureTexts ExactFigures(const ExactOptions& options, const ExactResult& result);

std::string ExactText(const ExactOptions& options, const ExactResult& result);
std::string ExactJson(const ExactOptions& options, const ExactResult& result);

std::string SweepText(const SweepOptions& options, const std::vector<SweepPoint>& points);
std::string SweepJson(const SweepOptions& options, const std::vector<SweepPoint>& points);
// A header and one row per pair, numbers with a decimal point.
std::string SweepCsv(const std::vector<SweepPoint>& points);

} // namespace sim
