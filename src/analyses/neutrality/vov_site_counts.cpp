// The silent and synonymous modes of the VOV Aveziz table count with the McDonald and Kreitman
// test's codon-by-codon classification (all mutations counted).
#include <memory>

#include "analyses/divergence/vov_aveziz.hpp"
#include "analyses/neutrality/mk_report.hpp"

namespace velmo {

static const SilentSiteCountRegistration register_vov_site_counts(
    [](std::int16_t mode) -> std::unique_ptr<SubstitutionCountSource> {
      return std::make_unique<McDonaldKreitmanSiteCounts>(mode);
    });

}  // namespace velmo
