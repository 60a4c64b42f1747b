/*
 * Sorts the codons of the preferred/unpreferred analysis into change classes and gathers the
 * results in PrefCodons. Each codon's three sites go to the one-outgroup or the two-outgroup
 * classifier, which infers the ancestral codon from the outgroup bases and hands the ancestral and
 * derived codons to RecordChange. That step looks both up in the current preference table and the
 * genetic code, raises a class count and adds a row for the changes grid. Codons whose direction
 * of change stays unclear are counted and their sites listed instead. The set matrices, the set-1
 * site classes and the preference table must be ready before the first call.
 */
#include "analyses/preferred/pref_classify.hpp"

#include <utility>

#include "data/analysed_sets.hpp"
#include "data/codon_preference_tables.hpp"
#include "data/data_model.hpp"
#include "data/genetic_code.hpp"
#include "platform/convert.hpp"
#include "platform/error.hpp"

namespace velmo {
namespace {

std::int16_t StateOf(const PrefCodon& codon) {
  return CurrentCodonPreferenceTable->prefUnPref(CodonIndexOfBases(codon[0], codon[1], codon[2]));
}

char AminoAcidOf(const PrefCodon& codon) {
  return AminoAcidOfCodon(CodonIndexOfBases(codon[0], codon[1], codon[2]));
}

float FrequencyOf(std::int32_t carriers, std::int32_t n) {
  return CSng(static_cast<double>(carriers) / static_cast<double>(n));
}

// A flag, not a count: further stop codons leave the same 1.
void MarkStop() { StopCodonFound(1) = 1; }

PrefChangeRow CodonRow(const PrefSiteTriple& sites, const PrefCodon& ancestral, const PrefCodon& derived,
                       std::int16_t status, std::int16_t change_class, float frequency) {
  PrefChangeRow row;
  row.sites = {sites[1], sites[2], sites[3]};
  row.ancestral = ancestral;
  row.derived = derived;
  row.status = status;
  row.change_class = change_class;
  row.frequency = frequency;
  return row;
}

// Classifies a change, counts it and adds its row; the P->U and U->P changes are tallied by the
// number of sequences carrying the derived state.
void RecordChange(std::array<std::int32_t, 7>& counts, const PrefSiteTriple& sites, const PrefCodon& from,
                  const PrefCodon& to, std::int16_t status, std::int32_t carriers) {
  PrefCodingState& st = PrefCodons.coding;
  char from_aa = 0, to_aa = 0;
  const std::int16_t change = ClassifySynonymousChange(from, to, from_aa, to_aa);
  ++counts[static_cast<std::size_t>(change)];
  PrefChangeRow row = CodonRow(sites, from, to, status, change, FrequencyOf(carriers, Set1SequenceCount));
  row.ancestral_amino_acid = from_aa;
  row.derived_amino_acid = to_aa;
  AddPrefChangeRow(row);
  // The carrier number is itself the index: a P->U change carried by 3 sequences raises entry 3 of
  // table 0, and a fixed change raises entry n.
  if (change == kPrefPrefToUnpref) ++st.PrefDerivedCountTable[0].at(static_cast<std::size_t>(carriers));
  if (change == kPrefUnprefToPref) ++st.PrefDerivedCountTable[1].at(static_cast<std::size_t>(carriers));
}

}  // namespace

// States 4, 5 and 6 share class 1, and a state outside 0 to 6 raises the subscript error. The
// result indexes PrefMonomorphicClassCounts, so a new class needs room there.
std::int16_t PreferenceClassOfState(std::int16_t state) {
  switch (state) {
    case 0: return 0;
    case 4: case 5: case 6: return 1;
    case 2: return 2;
    case 3: return 3;
    case 1: return 4;
    default: RaiseError(kErrSubscript);
  }
}

std::int16_t CodonPreferenceClass(const PrefCodon& codon) { return PreferenceClassOfState(StateOf(codon)); }

std::int16_t ChangeClassOfStates(std::int16_t sa, std::int16_t sd, char ancestral_amino_acid,
                                 char derived_amino_acid) {
  // Differing amino acids settle the class before the states are read, so a sense codon changing
  // to a stop codon is nonsynonymous.
  if (ancestral_amino_acid != derived_amino_acid) return kPrefNonsynonymous;
  const bool pa = sa != 0, pd = sd != 0;
  std::int16_t change = pa ? (pd ? kPrefPrefToPref : kPrefPrefToUnpref) : (pd ? kPrefUnprefToPref : kPrefUnprefToUnpref);
  // The order matters, as the later test wins: states 1 and 3 together give kPrefStop, not
  // kPrefUnknown.
  if (sa == 1 || sd == 1) change = kPrefUnknown;
  if (sa == 3 || sd == 3) change = kPrefStop;
  return change;
}

std::int16_t ClassifySynonymousChange(const PrefCodon& ancestral, const PrefCodon& derived, char& ancestral_amino_acid,
                                      char& derived_amino_acid) {
  const std::int16_t sa = StateOf(ancestral), sd = StateOf(derived);
  ancestral_amino_acid = AminoAcidOf(ancestral);
  derived_amino_acid = AminoAcidOf(derived);
  return ChangeClassOfStates(sa, sd, ancestral_amino_acid, derived_amino_acid);
}

std::int32_t CountSequencesWithBase(char base, std::int32_t site) {
  const char* cells = std::as_const(Set1Matrix).Site(site);
  std::int32_t count = 0;
  for (std::int32_t i = 1; i <= Set1SequenceCount; ++i) count += cells[i] == base ? 1 : 0;
  return count;
}

// At an invariable site this returns sequence 1's own base, so callers first find the site that
// varies.
char FirstDifferingBase(std::int32_t site) {
  const char* cells = std::as_const(Set1Matrix).Site(site);
  for (std::int32_t i = 2; i <= Set1SequenceCount; ++i)
    if (cells[i] != cells[1]) return cells[i];
  return cells[1];
}

PrefCodon CodonOfSet1(const PrefSiteTriple& sites) {
  const SiteMatrix<char>& m = Set1Matrix;
  return {m(sites[1], 1), m(sites[2], 1), m(sites[3], 1)};
}

bool CodesForStop(const PrefCodon& codon) { return AminoAcidOf(codon) == '*'; }

// Tests the size before storing, so a refused row is not kept. With a capacity of 100 the grid
// takes 98 rows: the 99th would need 98 + 3 = 101.
void AddPrefChangeRow(const PrefChangeRow& row) {
  std::vector<PrefChangeRow>& rows = PrefCodons.change_rows;
  // The header, the data rows and the empty row kept after them.
  if (static_cast<long long>(rows.size()) + 3 > ResultGridRowCapacity) RaiseError(kErrGridRows);
  rows.push_back(row);
}

// Only the outgroup's base at the variable site is read. If the sample has CTG and CTA and the
// outgroup has A there, CTA is ancestral, CTG is derived, and the sequences with G are the
// carriers. The stop check at the end covers both sample codons even when the outgroup settles
// nothing.
void ClassifyPolymorphicCodonOneOutgroup(std::int16_t m, const PrefSiteTriple& sites) {
  PrefCodingState& st = PrefCodons.coding;
  const PrefCodon a = CodonOfSet1(sites);
  if (m == 3) {
    ++st.PrefMonomorphicCodonCount;
    if (CodesForStop(a)) MarkStop();
    return;
  }
  // The search has no upper bound: it ends because m is not 3 here, so one of the three sites has
  // a nonzero class.
  int p = 1;
  while (SiteClassSet1[sites[static_cast<std::size_t>(p)]] == 0) ++p;
  const std::int32_t sp = sites[static_cast<std::size_t>(p)];
  PrefCodon b = a;
  b[static_cast<std::size_t>(p - 1)] = FirstDifferingBase(sp);
  const char o = std::as_const(Set2Matrix)(sp, 1);
  const char base_a = a[static_cast<std::size_t>(p - 1)], base_b = b[static_cast<std::size_t>(p - 1)];
  if (o == '-' || o == '?') {
    ++st.PrefOutgroupGapCodonCount;
    AppendTriple(st.PrefOutgroupGapCodonSites, sites);
  } else if (o != base_a && o != base_b) {
    ++st.PrefOutgroupMismatchCodonCount;
    AppendTriple(st.PrefOutgroupMismatchCodonSites, sites);
  } else {
    ++st.PrefAnalysedCodonCount;
    const bool a_ancestral = o == base_a;
    const PrefCodon& ancestral = a_ancestral ? a : b;
    const PrefCodon& derived = a_ancestral ? b : a;
    const std::int32_t k = CountSequencesWithBase(derived[static_cast<std::size_t>(p - 1)], sp);
    RecordChange(st.PrefChangeClassCounts, sites, ancestral, derived, kPrefPolymorphic, k);
  }
  if (CodesForStop(a) || CodesForStop(b)) MarkStop();
}

// Treats two independent questions: which sample codon is ancestral at the variable position p,
// and whether another position changed on the way from the close outgroup to the sample. One codon
// can therefore give a fixed and a polymorphic row, but an unclear answer to either question keeps
// both out.
void ClassifyCodonTwoOutgroups(std::int16_t m, const PrefSiteTriple& sites) {
  PrefCodingState& st = PrefCodons.coding;
  const SiteMatrix<char>& close = Set2Matrix;
  const SiteMatrix<char>& distant = Set3Matrix;
  const std::int32_t n = Set1SequenceCount;
  const PrefCodon x = CodonOfSet1(sites);
  const PrefCodon close_codon = {close(sites[1], 1), close(sites[2], 1), close(sites[3], 1)};
  PrefCodon node_o = x, derived = x;
  int p = 0;  // the polymorphic position, 0 for an invariable codon
  bool poly_ambiguous = false;
  if (m == 3) {
    if (CodesForStop(x)) MarkStop();
  } else {
    p = 1;
    while (SiteClassSet1[sites[static_cast<std::size_t>(p)]] == 0) ++p;
    const std::int32_t sp = sites[static_cast<std::size_t>(p)];
    const std::size_t at = static_cast<std::size_t>(p - 1);
    const char bx = x[at], by = FirstDifferingBase(sp);
    PrefCodon y = x;
    y[at] = by;
    const char d = distant(sp, 1), c = close_codon[at];
    char o = 0;  // the node-O base, 0 when none
    // The outgroups back opposite sample bases, so o stays 0. Otherwise the distant outgroup
    // decides if it has one of the two bases, and the close one is asked only when it does not.
    if ((d == bx && c == by) || (d == by && c == bx)) {
      ++st.PrefAncestralPolyCodonCount;
      AppendTriple(st.PrefAncestralPolyCodonSites, sites);
    } else if (d == bx || d == by) {
      o = d;
    } else if (c == bx || c == by) {
      o = c;
    } else {
      ++st.PrefAmbiguousPolyCodonCount;
      AppendTriple(st.PrefAmbiguousPolyCodonSites, sites);
    }
    poly_ambiguous = o == 0;
    if (o != 0) {
      node_o = o == bx ? x : y;
      derived = o == bx ? y : x;
    }
    if (CodesForStop(x)) MarkStop();
    if (CodesForStop(y)) MarkStop();
  }

  // Differences from the close outgroup at the other positions.
  int differences = 0, q = 0;
  // Position p is skipped because its variation was handled above. q is meaningful only when
  // exactly one difference is found.
  for (int i = 1; i <= 3; ++i) {
    if (i == p) continue;
    if (x[static_cast<std::size_t>(i - 1)] != close_codon[static_cast<std::size_t>(i - 1)]) {
      ++differences;
      q = i;
    }
  }
  bool fixed = false, fixed_ambiguous = false;
  // With sample CTG and close outgroup CTA, a distant A means the sample's line changed (fixed). A
  // distant G puts the change on the close outgroup's line, so neither flag is set. Another
  // distant character is ambiguous, as are two or more differences.
  if (differences == 1) {
    const std::int32_t sq = sites[static_cast<std::size_t>(q)];
    const char cq = close_codon[static_cast<std::size_t>(q - 1)], dq = distant(sq, 1),
               sq_base = x[static_cast<std::size_t>(q - 1)];
    if (cq == dq)
      fixed = true;
    else if (dq != sq_base)
      fixed_ambiguous = true;
  } else if (differences >= 2) {
    fixed_ambiguous = true;
  }
  if (fixed_ambiguous) {
    ++st.PrefAmbiguousFixedCodonCount;
    AppendTriple(st.PrefAmbiguousFixedCodonSites, sites);
  }

  // A codon unclear on both counts appears in both site lists but is counted once here.
  if (poly_ambiguous || fixed_ambiguous) {
    ++st.PrefAmbiguousCodonCount;
  } else {
    ++st.PrefAnalysedCodonCount;
    if (fixed) {
      // The fixed change runs from node_a, which has the close outgroup's base at q, to node_o.
      // The polymorphic change then starts from node_o, so the two rows follow one another in
      // time. All n sequences carry the fixed change, giving frequency 1.
      PrefCodon node_a = node_o;
      node_a[static_cast<std::size_t>(q - 1)] = close_codon[static_cast<std::size_t>(q - 1)];
      RecordChange(st.PrefFixedChangeClassCounts, sites, node_a, node_o, kPrefFixed, n);
    }
    if (p != 0) {
      const std::int32_t sp = sites[static_cast<std::size_t>(p)];
      const std::int32_t carriers = CountSequencesWithBase(derived[static_cast<std::size_t>(p - 1)], sp);
      RecordChange(st.PrefChangeClassCounts, sites, node_o, derived, kPrefPolymorphic, carriers);
    }
  }
  // A close-outgroup codon equal to sequence 1's was looked at above.
  if (close_codon != x && CodesForStop(close_codon)) MarkStop();
  // An invariable codon that differs only on the close outgroup's line also counts as monomorphic.
  if (m == 3 && !fixed && !fixed_ambiguous) {
    ++st.PrefMonomorphicCodonCount;
    ++st.PrefMonomorphicClassCounts[static_cast<std::size_t>(CodonPreferenceClass(x))];
  }
}

}  // namespace velmo
