// The reports of the exact figures: one game's (German text or JSON) and a sweep's
// (text table, JSON or CSV).
#pragma once

#include "base/CsvForm.h"
#include "exact/Exact.h"
#include "exact/Sweep.h"

#include <string>
#include <vector>

namespace sim {

std::string ExactText(const ExactOptions& options, const ExactResult& result);
std::string ExactJson(const ExactOptions& options, const ExactResult& result);

std::string SweepText(const SweepOptions& options, const std::vector<SweepPoint>& points);
std::string SweepJson(const SweepOptions& options, const std::vector<SweepPoint>& points);
// A header and one row per pair, in the table's form.
std::string SweepCsv(const std::vector<SweepPoint>& points, CsvForm form = CsvForm::Plain);

} // namespace sim
