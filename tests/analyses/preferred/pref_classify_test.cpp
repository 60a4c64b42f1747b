// The codon rules of the preferred/unpreferred analysis: preference classes, change classes, and
// the polarisation of one codon by one outgroup.
#include "analyses/preferred/pref_classify.hpp"

#include "analyses/preferred/pref_fixture.hpp"

namespace velmo {
namespace {

using test::PrefTest;

// Tests the codon rules from the simplest to the most complete: first on bare preference states,
// then on codons looked up in the current tables, and last on whole codons of a loaded sample with
// an outgroup. The last group goes through the shared PrefCodons state, which each case clears and
// sizes before the call and inspects afterwards. Load must come before the classification, since
// it supplies the sequences, site classes and codon positions.
struct StatesCase {
  std::int16_t ancestral, derived;
  bool same_amino_acid;
  std::int16_t change;
};

TEST(PrefChangeClass, ByTheStatesOfBothCodons) {
  // The rows also fix which rule wins. Different amino acids come first, so 3 to 1 is
  // nonsynonymous despite the stop state; then a stop, so 1 to 3 is a stop and not unknown; then
  // the unknown state 1. Of the rest, 0 is unpreferred and 2, 4, 5 and 6 count as preferred.
  const StatesCase cases[] = {
      {4, 0, true, kPrefPrefToUnpref},  {0, 0, true, kPrefUnprefToUnpref}, {4, 6, true, kPrefPrefToPref},
      {5, 4, true, kPrefPrefToPref},    {6, 5, true, kPrefPrefToPref},     {0, 4, true, kPrefUnprefToPref},
      {2, 0, true, kPrefPrefToUnpref},  {0, 2, true, kPrefUnprefToPref},   {1, 0, true, kPrefUnknown},
      {4, 1, true, kPrefUnknown},       {1, 3, true, kPrefStop},           {3, 3, true, kPrefStop},
      {3, 0, true, kPrefStop},          {4, 0, false, kPrefNonsynonymous}, {3, 1, false, kPrefNonsynonymous},
  };
  // The letters matter only by being equal or different; L and F stand for any two amino acids.
  for (const StatesCase& c : cases)
    EXPECT_EQ(ChangeClassOfStates(c.ancestral, c.derived, 'L', c.same_amino_acid ? 'L' : 'F'), c.change)
        << c.ancestral << " -> " << c.derived << (c.same_amino_acid ? "" : " (other amino acid)");
}

TEST(PrefPreferenceClass, ByState) {
  // Indexed by state: the three preferred states 4 to 6 fall together in class 1, while states 0
  // to 3 give 0, 4, 2 and 3.
  const std::int16_t expected[] = {0, 4, 2, 3, 1, 1, 1};
  for (std::int16_t state = 0; state <= 6; ++state) EXPECT_EQ(PreferenceClassOfState(state), expected[state]) << state;
}

TEST_F(PrefTest, CodonChangesUnderTheCurrentTable) {
  char a = 0, d = 0;
  // The two characters are outputs that receive the amino acids of the ancestral and derived
  // codon.
  EXPECT_EQ(ClassifySynonymousChange({'C', 'T', 'G'}, {'C', 'T', 'A'}, a, d), kPrefPrefToUnpref);
  EXPECT_EQ(a, 'L');
  EXPECT_EQ(d, 'L');
  EXPECT_EQ(ClassifySynonymousChange({'T', 'A', 'A'}, {'T', 'A', 'G'}, a, d), kPrefStop);  // stop to stop
  EXPECT_EQ(d, '*');
  EXPECT_EQ(ClassifySynonymousChange({'A', 'A', 'A'}, {'G', 'A', 'A'}, a, d), kPrefNonsynonymous);
  EXPECT_EQ(a, 'K');
  EXPECT_EQ(d, 'E');
  EXPECT_EQ(CodonPreferenceClass({'A', 'T', 'G'}), 2);
  // The fixture loads GTA with state 1, the unknown one, which gives class 4.
  EXPECT_EQ(CodonPreferenceClass({'G', 'T', 'A'}), 4);
}

struct OneOutgroupCase {
  const char* what;
  std::vector<std::string> sample;
  std::string outgroup;
  // Expected: gap, mismatch, analysed; the change class and k of the row (when analysed).
  int gap, mismatch, analysed;
  std::int16_t change;
  // Number of sequences with the derived codon; it is both the numerator of the frequency and the
  // index into the count table.
  int carriers;
  const char* ancestral;
};

// A codon ends in exactly one of three ways: outgroup gap, outgroup mismatch or analysed. Only the
// last adds a change row.
TEST_F(PrefTest, OneOutgroupPolarisesTheChangeAtItsSite) {
  // In the mismatch case the outgroup has C where the sample has G and A, so neither can be called
  // ancestral. In the swapped case the first 3 sequences have CTA and the last 7 CTG; the
  // outgroup's CTG makes CTA derived, with 3 carriers.
  const OneOutgroupCase cases[] = {
      {"outgroup ?", Sample(10, "CTG", 3, "CTA"), "CT?", 1, 0, 0, 0, 0, ""},
      {"outgroup gap", Sample(10, "CTG", 3, "CTA"), "CT-", 1, 0, 0, 0, 0, ""},
      {"outgroup third base", Sample(10, "CTG", 3, "CTA"), "CTC", 0, 1, 0, 0, 0, ""},
      {"3 of 10 derived", Sample(10, "CTG", 3, "CTA"), "CTG", 0, 0, 1, kPrefPrefToUnpref, 3, "CTG"},
      // Sequence 1 carries the derived base: the codons swap.
      {"sequence 1 derived", Sample(10, "CTA", 7, "CTG"), "CTG", 0, 0, 1, kPrefPrefToUnpref, 3, "CTG"},
      // The outgroup is read at the changed site only.
      {"other sites ignored", Sample(10, "GCA", 1, "GCC"), "TTA", 0, 0, 1, kPrefUnprefToPref, 1, "GCA"},
  };
  for (const OneOutgroupCase& c : cases) {
    Load(c.sample, c.outgroup, "", "123");
    // Counts and rows accumulate in this global, so without the reset each case would see those of
    // the earlier ones.
    PrefCodons = {};
    // The tables need their size before the call; with 10 sequences, a polymorphic change has 1 to
    // 9 carriers, which fit in indexes 0 to 9.
    PrefCodons.coding.PrefDerivedCountTable[0].assign(10, 0);
    PrefCodons.coding.PrefDerivedCountTable[1].assign(10, 0);
    ClassifyPolymorphicCodonOneOutgroup(2, {0, 1, 2, 3});
    const PrefCodingState& st = PrefCodons.coding;
    EXPECT_EQ(st.PrefOutgroupGapCodonCount, c.gap) << c.what;
    EXPECT_EQ(st.PrefOutgroupMismatchCodonCount, c.mismatch) << c.what;
    EXPECT_EQ(st.PrefAnalysedCodonCount, c.analysed) << c.what;
    // Also guards the access to the first row below.
    ASSERT_EQ(PrefCodons.change_rows.size(), static_cast<std::size_t>(c.analysed)) << c.what;
    if (c.analysed == 0) {
      // A rejected codon is still recorded, with all three of its sites, in the list for its
      // reason.
      EXPECT_EQ(c.gap == 1 ? st.PrefOutgroupGapCodonSites : st.PrefOutgroupMismatchCodonSites,
                (std::vector<std::int32_t>{1, 2, 3}))
          << c.what;
      continue;
    }
    const PrefChangeRow& row = PrefCodons.change_rows[0];
    EXPECT_EQ(row.change_class, c.change) << c.what;
    EXPECT_EQ(std::string(row.ancestral.begin(), row.ancestral.end()), c.ancestral) << c.what;
    EXPECT_FLOAT_EQ(row.frequency, static_cast<float>(c.carriers) / 10) << c.what;
    // Row 0 of the table counts preferred to unpreferred changes, row 1 the opposite direction.
    const int table_row = c.change == kPrefPrefToUnpref ? 0 : 1;
    EXPECT_EQ(st.PrefDerivedCountTable[static_cast<std::size_t>(table_row)][static_cast<std::size_t>(c.carriers)], 1)
        << c.what;
  }
}

TEST_F(PrefTest, StopCodonsSetTheFlagWhereverTheyAreMet) {
  struct Case {
    std::vector<std::string> sample;
    std::string outgroup;
    std::int16_t m;
  };
  // The third case shows that the stop flag does not depend on the codon being analysed. The last
  // member is 3 where no site of the codon varies and 2 where one does.
  const Case cases[] = {
      {Sample(4, "TGA", 0, ""), "TGA", 3},   // a monomorphic stop codon
      {Sample(4, "TAA", 1, "TAG"), "TAA", 2},  // stop to stop
      {Sample(4, "TAC", 1, "TAA"), "TA?", 2},  // a stop variant whose outgroup is missing
  };
  for (const Case& c : cases) {
    Load(c.sample, c.outgroup, "", "123");
    PrefCodons = {};
    // Sized to the four sequences of these samples, since the reset above leaves the tables
    // without entries.
    for (auto& r : PrefCodons.coding.PrefDerivedCountTable) r.assign(4, 0);
    ClassifyPolymorphicCodonOneOutgroup(c.m, {0, 1, 2, 3});
    EXPECT_EQ(StopCodonFound(1), 1) << c.sample[0];
  }
}

}  // namespace
}  // namespace velmo
