// The exact two-sided binomial test.
#pragma once

#include <cstdint>

namespace sim {

// Probability, for n trials of success probability p, of an outcome no more likely
// than the observed k successes: the sum of P(i) over all i with P(i) <= P(k) (with
// a relative allowance of 1e-7 for rounding). Computed in log space, so n may run to
// many millions. Requires k <= n and 0 <= p <= 1.
double BinomialTwoSidedPValue(std::uint64_t k, std::uint64_t n, double p);

} // namespace sim
