#pragma once
// Alignments for the per-set codon engine: rows opened as the data file with their coding
// positions, the analysed sets extracted and summarised as the analyses do, the file's genetic
// code current; and seeded random alignments with gaps, "?", stop codons, introns and positions
// out of order.
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "data/genetic_code.hpp"
#include "data/analysed_sets.hpp"
#include "data/data_model.hpp"
#include "data/run_state.hpp"
#include "seqsets/seqsets_fixture.hpp"

namespace velmo::test {

// Opens the rows with the positions (0 noncoding, 1 to 3) and the genetic code.
inline void OpenCodingAlignment(const std::vector<std::string>& rows, const std::vector<int>& positions,
                                std::int16_t code = 1) {
  OpenAlignment(rows);
  for (std::size_t i = 0; i < positions.size(); ++i)
    SiteCodonPosition[static_cast<long>(i) + 1] = static_cast<std::int16_t>(positions[i]);
  FileCodingRegionsDefined[FileSlot()] = 1;
  FileGeneticCode[FileSlot()] = code;
  AnalysisNumSites = NumSites;
  SetGeneticCode(code);
  BuildCodonDegeneracyTable();
}

inline std::vector<int> CodingPositions(long sites) {
  std::vector<int> p;
  for (long i = 0; i < sites; ++i) p.push_back(static_cast<int>(i % 3) + 1);
  return p;
}

// Set 1 of the first n1 sequences, set 2 of the others, extracted and summarised.
inline void SplitIntoTwoSets(int n1, int n) {
  std::vector<int> a, b;
  for (int k = 1; k <= n; ++k) (k <= n1 ? a : b).push_back(k);
  AppendSet("one", a);
  AppendSet("two", b);
  SummariseSets12();
}

struct RandomAlignment {
  std::vector<std::string> rows;
  std::vector<int> positions;
};

// n sequences of `codons` codons; each codon draws its few variants from the 64 codons (stops
// included), some codons carry "-" or "?" in one row, some noncoding sites lie inside or between
// codons and some codons repeat a position out of order.
inline RandomAlignment MakeRandomAlignment(std::uint32_t seed, int n, int codons) {
  std::mt19937 gen(seed);
  auto pick = [&](int k) { return static_cast<int>(gen() % static_cast<unsigned>(k)); };
  static const char kBases[] = "TCAG";
  RandomAlignment a;
  a.rows.assign(static_cast<std::size_t>(n), "");
  auto column = [&](int position, const std::vector<char>& chars) {
    a.positions.push_back(position);
    for (int r = 0; r < n; ++r) a.rows[static_cast<std::size_t>(r)] += chars[static_cast<std::size_t>(r)];
  };
  auto noncoding = [&] {
    std::vector<char> c(static_cast<std::size_t>(n));
    const char base = kBases[pick(4)], other = kBases[pick(4)];
    for (auto& ch : c) ch = pick(4) == 0 ? other : base;
    if (pick(8) == 0) c[static_cast<std::size_t>(pick(n))] = pick(2) ? '-' : '?';
    column(0, c);
  };
  for (int k = 0; k < codons; ++k) {
    if (pick(5) == 0) noncoding();
    const int variants = 1 + pick(pick(3) == 0 ? 6 : 3);
    std::vector<std::string> pool;
    for (int v = 0; v < variants; ++v) {
      std::string c;
      if (v > 0 && pick(2) == 0) {
        c = pool[0];
        c[static_cast<std::size_t>(pick(3))] = kBases[pick(4)];
      } else {
        for (int p = 0; p < 3; ++p) c += kBases[pick(4)];
      }
      pool.push_back(c);
    }
    std::vector<std::string> codon(static_cast<std::size_t>(n));
    for (auto& c : codon) c = pool[static_cast<std::size_t>(pick(variants))];
    if (pick(12) == 0) codon[static_cast<std::size_t>(pick(n))][static_cast<std::size_t>(pick(3))] = pick(2) ? '-' : '?';
    for (int p = 0; p < 3; ++p) {
      std::vector<char> c(static_cast<std::size_t>(n));
      for (int r = 0; r < n; ++r) c[static_cast<std::size_t>(r)] = codon[static_cast<std::size_t>(r)][static_cast<std::size_t>(p)];
      column(p + 1, c);
      if (p < 2 && pick(15) == 0) noncoding();
      if (p == 1 && pick(20) == 0) {  // a second position 2 before the position 3
        std::vector<char> extra(static_cast<std::size_t>(n), kBases[pick(4)]);
        column(2, extra);
      }
    }
  }
  return a;
}

}  // namespace velmo::test
