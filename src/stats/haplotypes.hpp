#pragma once
// Haplotypes of the analysed set 1 over a region: the sequences are grouped by identity at the
// region's sites whose class is neither 0 (invariable) nor 5 (a gap or missing data in some
// sequence of the set); groups are listed in the order of their first sequences.
#include <cstdint>
#include <functional>
#include <vector>

namespace velmo {

// Haplotype diversity Hd = (1 - sum p^2) n / (n - 1) of the Set1SequenceCount sequences, with its
// sampling variance in `variance` and the number of haplotypes in `h`. The progress gauge rises
// to 100 as the grouping goes. On an error (n below 2 among them) it shows "Error computing the
// Haplotype Diversity", sets AnalysisFailed and returns 0; h is then already set and the variance
// untouched.
[[nodiscard]] double ComputeHaplotypeDiversity(std::int32_t first, std::int32_t last, std::int16_t& h,
                                               double& variance);

// The group sizes in the order of their first sequences. `progress`, when given, is called with
// i = 1 .. n - 1 (not necessarily every i, always ending with n - 1) as the work advances.
// Raises error 9 when the region or the rows lie outside the set's arrays.
[[nodiscard]] std::vector<std::int32_t> GroupSet1Haplotypes(std::int32_t first, std::int32_t last,
                                                            const std::function<void(long)>& progress = {});

// The same grouping at the given sites of set 1 only (an increasing list; every listed site is
// compared, whatever its class), for statistics over a set of sites that is not one stretch.
// Raises error 9 when a site or the rows lie outside the set's arrays.
[[nodiscard]] std::vector<std::int32_t> GroupSet1HaplotypesAtSites(const std::vector<std::int32_t>& sites);

// Hd = (1 - sum p^2) n / (n - 1) of groups of the given sizes among n sequences, with Nei's
// sampling variance in `variance` (worked out first) and the number of groups in `h` (set before
// anything can fail). Raises the runtime's errors (division by zero for n below 2).
[[nodiscard]] double HaplotypeDiversityOfGroups(const std::vector<std::int32_t>& sizes, std::int32_t n,
                                                std::int16_t& h, double& variance);

// Which sites of the region the grouping compares, by their class in set 1 (the generators' gap
// option): 1 classes 1 to 4, 2 every class but 0 (gaps and missing data compared as characters),
// 3 class 5 only; any other value compares no site. "-" and "?" are ordinary characters there.
[[nodiscard]] bool IsHaplotypeComparedSite(std::int16_t siteClass, std::int16_t gapOption) noexcept;
// The groups as member lists: element k (from 0) holds the rows of group k + 1 in ascending order,
// the groups in the order of their first rows, over the sites IsHaplotypeComparedSite keeps.
// `progress` as for GroupSet1Haplotypes. Raises error 9 as it does.
[[nodiscard]] std::vector<std::vector<std::int32_t>> GroupSet1HaplotypeMembers(
    std::int32_t first, std::int32_t last, std::int16_t gapOption, const std::function<void(long)>& progress = {});

}  // namespace velmo
