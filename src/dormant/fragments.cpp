/*
 * Finds the longest runs of consecutive segregating sites over which set 1 shows no more than a
 * target number of haplotypes, and reports them as text. ReportContiguousSegregatingFragments
 * builds a matrix of nucleotide codes for the region's flagged sites, and the search slides a
 * stretch over it with StretchCounter. Fragments are pairs of one-based indices into the flagged
 * sites; they become alignment positions only when the text is written.
 */
#include "dormant/fragments.hpp"

#include <algorithm>
#include <cstring>
#include <exception>
#include <string>

#include "data/nucleotide_code.hpp"
#include "data/analysed_sets.hpp"
#include "data/data_model.hpp"
#include "data/run_state.hpp"
#include "platform/convert.hpp"
#include "platform/host.hpp"
#include "platform/format.hpp"
#include "platform/strings.hpp"
#include "shell/output_header.hpp"
#include "shell/result_output.hpp"
#include "stats/region_scans.hpp"

namespace velmo {

namespace {

// Keys of the rows over the current stretch: polynomial hashes modulo the prime 2^61 - 1, so that
// a site joins at the right and leaves at the left in one multiplication each. Equal keys are
// confirmed by comparing the rows, so the count is exact.
constexpr std::uint64_t kPrime = (std::uint64_t{1} << 61) - 1;
constexpr std::uint64_t kBase = 1000003;

// Since 2^61 leaves remainder 1, the bits above the lowest 61 can simply be added to them. With
// both arguments below kPrime the sum stays under 2 * kPrime, so one subtraction is enough.
std::uint64_t MulMod(std::uint64_t a, std::uint64_t b) {
  const unsigned __int128 p = static_cast<unsigned __int128>(a) * b;
  std::uint64_t r = static_cast<std::uint64_t>(p & kPrime) + static_cast<std::uint64_t>(p >> 61);
  if (r >= kPrime) r -= kPrime;
  return r;
}
std::uint64_t AddMod(std::uint64_t a, std::uint64_t b) {
  const std::uint64_t r = a + b;
  return r >= kPrime ? r - kPrime : r;
}
// Adds kPrime before subtracting, so the unsigned difference cannot wrap: 3 - 5 becomes kPrime -
// 2.
std::uint64_t SubMod(std::uint64_t a, std::uint64_t b) { return a >= b ? a - b : a + kPrime - b; }

// Keeps one key per sequence for the current stretch. The caller tracks the bounds and must pass
// those that match the keys. The site matrix is held by reference and has to outlive the counter.
class StretchCounter {
 public:
  explicit StretchCounter(const FlaggedSites& sites)
      : sites_(sites), m_(static_cast<std::size_t>(sites.Count())), keys_(static_cast<std::size_t>(sites.n), 0),
        trial_(keys_.size()), order_(keys_.size()), powers_(m_ + 1, 1) {
    // powers_[i] is kBase to the power i, the weight of a site with i sites after it in the
    // stretch.
    for (std::size_t i = 1; i <= m_; ++i) powers_[i] = MulMod(powers_[i - 1], kBase);
  }
  // The number of haplotypes of first..last + 1 when flagged site last + 1 joins the stretch
  // first..last (last may be first - 1: an empty stretch); the keys are kept aside for Take.
  std::int32_t CountWithNext(std::int32_t first, std::int32_t last) {
    // Shifts the old key by one place and adds the new code plus 1, so that code 0 still
    // contributes: codes 2 then 0 give 3 * kBase + 1.
    for (std::size_t q = 0; q < keys_.size(); ++q)
      trial_[q] = AddMod(MulMod(keys_[q], kBase), Code(q, last + 1) + 1u);
    return Distinct(trial_, first, last + 1);
  }
  // Valid only straight after CountWithNext for the same stretch. The swap copies nothing, and the
  // old keys left in trial_ are overwritten by the next count.
  void Take() { keys_.swap(trial_); }
  // Flagged site `first` leaves the stretch first..last.
  void Drop(std::int32_t first, std::int32_t last) {
    // The stretch must hold at least one site, as last - first is an index. In a stretch of three
    // sites the first weighs kBase^2, and taking that term away leaves the key of the other two.
    const std::uint64_t lead = powers_[static_cast<std::size_t>(last - first)];
    for (std::size_t q = 0; q < keys_.size(); ++q) keys_[q] = SubMod(keys_[q], MulMod(Code(q, first) + 1u, lead));
  }

 private:
  [[nodiscard]] std::uint64_t Code(std::size_t q, std::int32_t i) const {
    // One row of m_ codes per sequence; q counts from 0 and i from 1.
    return sites_.codes[q * m_ + static_cast<std::size_t>(i - 1)];
  }
  [[nodiscard]] const std::uint8_t* Row(std::size_t q, std::int32_t first) const {
    return &sites_.codes[q * m_ + static_cast<std::size_t>(first - 1)];
  }
  std::int32_t Distinct(const std::vector<std::uint64_t>& keys, std::int32_t first, std::int32_t last) {
    for (std::size_t q = 0; q < order_.size(); ++q) order_[q] = q;
    // Sorting indices puts equal keys side by side while keys_ and trial_ stay in sequence order.
    std::sort(order_.begin(), order_.end(), [&](std::size_t a, std::size_t b) {
      return keys[a] != keys[b] ? keys[a] < keys[b] : a < b;
    });
    const std::size_t length = static_cast<std::size_t>(last - first + 1);
    std::int32_t count = 0;
    for (std::size_t g = 0; g < order_.size();) {
      std::size_t end = g + 1;
      while (end < order_.size() && keys[order_[end]] == keys[order_[g]]) ++end;
      // One haplotype per distinct row of the group (almost always one).
      representatives_.clear();
      // Different rows that happen to share a key each become a representative, so a collision
      // costs time but does not change the count.
      for (std::size_t k = g; k < end; ++k) {
        const std::uint8_t* row = Row(order_[k], first);
        bool seen = false;
        for (const std::uint8_t* rep : representatives_)
          if (std::memcmp(rep, row, length) == 0) {
            seen = true;
            break;
          }
        if (!seen) representatives_.push_back(row);
      }
      count += static_cast<std::int32_t>(representatives_.size());
      g = end;
    }
    return count;
  }

  const FlaggedSites& sites_;
  std::size_t m_;
  std::vector<std::uint64_t> keys_, trial_;
  std::vector<std::size_t> order_;
  std::vector<std::uint64_t> powers_;
  // Points into sites_.codes; kept as a member so that its storage is reused between groups.
  std::vector<const std::uint8_t*> representatives_;
};

}  // namespace

FlaggedSites BuildSegregatingSiteCodeMatrix() {
  FlaggedSites sites;
  sites.n = Set1SequenceCount;
  for (std::int32_t s = RegionStart; s <= RegionEnd; ++s) {
    const std::int16_t c = SiteClassSet1(s);
    // Sites of other classes are left out, so "contiguous" means neighbours in this list, and a
    // fragment may span unlisted alignment sites.
    if (c == 1 || c == 2) sites.positions.push_back(s);
  }
  const std::size_t m = sites.positions.size();
  // Stored sequence by sequence, so that a stretch of one sequence is a single block of bytes that
  // memcmp can compare.
  sites.codes.assign(m * static_cast<std::size_t>(sites.n), 0);
  for (std::size_t i = 0; i < m; ++i) {
    const char* cells = Set1Matrix.Site(sites.positions[i]);
    for (std::int32_t q = 1; q <= sites.n; ++q)
      sites.codes[static_cast<std::size_t>(q - 1) * m + i] = static_cast<std::uint8_t>(EncodeNucleotide(cells[q]));
  }
  return sites;
}

// Counts directly by comparing rows, without keys. Both bounds are one-based, inclusive and must
// lie within the flagged sites.
std::int32_t CountHaplotypesInSiteWindow(const FlaggedSites& sites, std::int32_t first, std::int32_t last) {
  const std::size_t m = static_cast<std::size_t>(sites.Count());
  const std::size_t length = static_cast<std::size_t>(last - first + 1);
  std::vector<const std::uint8_t*> haplotypes;
  for (std::int32_t q = 0; q < sites.n; ++q) {
    const std::uint8_t* row = &sites.codes[static_cast<std::size_t>(q) * m + static_cast<std::size_t>(first - 1)];
    if (std::none_of(haplotypes.begin(), haplotypes.end(),
                     [&](const std::uint8_t* h) { return std::memcmp(h, row, length) == 0; }))
      haplotypes.push_back(row);
  }
  return static_cast<std::int32_t>(haplotypes.size());
}

FragmentResult FindMaxContiguousSegregatingSites(const FlaggedSites& sites, std::int32_t target) {
  FragmentResult result;
  const std::int32_t m = sites.Count();
  // Every flagged site alone defines two haplotypes: below 2 nothing fits.
  if (target < 2 || m == 0) return result;
  // The end of the longest fragment from a start never moves back as the start advances
  // (dropping a site can only join haplotypes), so start and end walk forward together.
  StretchCounter counter(sites);
  std::int32_t last = 0;  // the stretch is start..last
  for (std::int32_t start = 1; start <= m; ++start) {
    // A count over the target leaves the keys untouched, because only Take adopts the trial.
    // `last` never moves back, so the whole search makes at most 2m counts.
    while (last < m && counter.CountWithNext(start, last) <= target) {
      counter.Take();
      ++last;
    }
    const std::int32_t length = last - start + 1;
    // A longer stretch discards the earlier ones and an equal one is added: 1..4, 2..6 and 3..7
    // leave the last two. Fragments can therefore overlap.
    if (length > result.greatest) {
      result.greatest = length;
      result.fragments.assign(1, {start, last});
    } else if (length == result.greatest) {
      result.fragments.emplace_back(start, last);
    }
    // Comes after the recording, since `start` still belongs to the stretch just measured.
    counter.Drop(start, last);
  }
  return result;
}

void ReportContiguousSegregatingFragments(std::int32_t& target) {
  try {
    const FlaggedSites sites = BuildSegregatingSiteCodeMatrix();
    const FragmentResult found = FindMaxContiguousSegregatingSites(sites, target);
    std::string text = FormatOutputHeader(CountNetSitesAndDiversity(RegionStart, RegionEnd));
    const auto num = [](std::int64_t v) { return CStr(static_cast<long long>(v)); };
    text += NewLine + " Total number of varible sites analyzed: " + num(sites.Count()) + NewLine;
    text += " Sites with alignment gaps or missing data were ignored" + NewLine + NewLine;
    text += " Maximum Number of Contiguous Segregating Sites Defining " + num(target) + " haplotypes" + NewLine;
    text += " Maximum Number of Contiguous Segregating Sites: " + num(found.greatest) + NewLine;
    text += " Number of fragments: " + num(static_cast<std::int64_t>(found.fragments.size())) + NewLine;
    for (std::size_t i = 0; i < found.fragments.size(); ++i) {
      // Turns indices into site numbers: with flagged sites 12, 40 and 95, fragment 2..3 prints
      // from 40 to 95.
      const auto [first, last] = found.fragments[i];
      text += "   Fragment " + num(static_cast<std::int64_t>(i + 1)) + "  From site: " +
              num(sites.positions[static_cast<std::size_t>(first - 1)]) + "  to: " +
              num(sites.positions[static_cast<std::size_t>(last - 1)]) + NewLine;
    }
    // Set in one step when the text is complete, so an exception before this leaves no partial
    // report.
    result_output().SetText(text);
  } catch (const std::exception&) {
    AnalysisFailed = 1;
    MsgBox("Error Searching Haplotypes. MX", MsgButtons::OK, MsgIcon::Exclamation, "Velmo");
  }
}

}  // namespace velmo
