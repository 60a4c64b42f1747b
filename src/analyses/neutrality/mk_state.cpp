/*
 * Defines the per-site code arrays and counters that a McDonald and Kreitman count works on, with
 * the steps that size, zero and release them. Sizing leaves the counters alone and zeroing the
 * counters leaves the arrays alone, so a fresh count needs both calls.
 */
#include "analyses/neutrality/mk_state.hpp"

#include "data/data_model.hpp"
#include "data/run_state.hpp"
#include "platform/state.hpp"

namespace velmo {

Array1<std::int16_t> PolymorphicChangeCodeSet1;
Array1<std::int16_t> PolymorphicChangeCodeSet2;
Array1<std::int16_t> FixedChangeCode;
Array1<std::int16_t> PooledChangeCodes;
Array1<CodonText> CodonVariantList;
Array1<CodonText> CodonVariantListSet2;
std::int16_t MkGeneticCode = 0;
std::string MkTableText;
std::int16_t MkPathNoteSummary = 0;
std::int32_t MkPolymorphicSynonymous = 0;
std::int32_t MkPolymorphicNonsynonymous = 0;
std::int32_t MkFixedSynonymous = 0;
std::int32_t MkFixedNonsynonymous = 0;
std::int32_t MkNoncodingChangesSet1 = 0;
std::int32_t MkNoncodingChangesSet2 = 0;
std::int32_t MkNoncodingPolymorphic = 0;
std::int32_t MkNoncodingFixed = 0;
std::int32_t MkNoncodingSegregatingSites[2] = {0, 0};
std::int32_t MkNoncodingSegregatingSitesEither = 0;

namespace {

// Goes further than ClearPolymorphismTableArrays: the codon lists, genetic code, table text and
// path note are reset too. The counters go through the shared routine, which also zeroes
// CodonsClassified.
const StateReset reset_mk_state([] {
  PolymorphicChangeCodeSet1.Erase();
  PolymorphicChangeCodeSet2.Erase();
  FixedChangeCode.Erase();
  PooledChangeCodes.Erase();
  CodonVariantList.Erase();
  CodonVariantListSet2.Erase();
  MkGeneticCode = 0;
  MkTableText.clear();
  MkPathNoteSummary = 0;
  ResetMcDonaldKreitmanCounters();
});

}  // namespace

MkCountingMode MkCountingModeFor(std::int16_t option) {
  MkCountingMode mode;
  // The two flags are independent: 1411 sets noncoding alone, 1422 transversions_only alone, 1412
  // both and 1421 neither.
  mode.transversions_only = option == 1412 || option == 1422;
  mode.noncoding = option == 1411 || option == 1412;
  return mode;
}

void SizeMcDonaldKreitmanArrays() {
  // A negative site count is taken as 0, so the arrays still get a valid bound and keep element 0.
  const long n = AnalysisNumSites < 0 ? 0 : AnalysisNumSites;
  PolymorphicChangeCodeSet1.ReDim(n);
  PolymorphicChangeCodeSet2.ReDim(n);
  FixedChangeCode.ReDim(n);
  PooledChangeCodes.ReDim(n);
  StopCodonFound.ReDim(2);
}

void ResetMcDonaldKreitmanCounters() {
  MkPolymorphicSynonymous = MkPolymorphicNonsynonymous = 0;
  MkFixedSynonymous = MkFixedNonsynonymous = 0;
  MkNoncodingChangesSet1 = MkNoncodingChangesSet2 = 0;
  MkNoncodingPolymorphic = MkNoncodingFixed = 0;
  MkNoncodingSegregatingSites[0] = MkNoncodingSegregatingSites[1] = 0;
  MkNoncodingSegregatingSitesEither = 0;
  CodonsClassified = 0;
}

void ClearPolymorphismTableArrays() {
  PolymorphicChangeCodeSet1.ReDim(0);
  PolymorphicChangeCodeSet2.ReDim(0);
  FixedChangeCode.ReDim(0);
  PooledChangeCodes.ReDim(0);
}

}  // namespace velmo
