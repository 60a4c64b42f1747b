/*
 * Applies site-range edits to SiteCodonPosition for a dialog that is reached only through two
 * callbacks. Load comes first, since it resets the last coding site and the changed flag. Each Ok
 * then parses the typed range, writes its positions at once and either refills the fields or goes
 * on to Finish, where Cancel also ends. Finish makes the stop-codon offer, closes the window and
 * rebuilds the labels only if something changed. RegionStart, RegionEnd and InputRejected are
 * globals that carry a range and its refusal between these steps.
 */
#include "codon/coding_region_assignment.hpp"

#include <algorithm>
#include <exception>
#include <utility>

#include "codon/codon_state_rebuild.hpp"
#include "data/data_model.hpp"
#include "data/genetic_code.hpp"
#include "data/run_state.hpp"
#include "data/run_support.hpp"
#include "platform/convert.hpp"
#include "platform/host.hpp"
#include "platform/windows.hpp"

namespace velmo {

namespace {

bool IsSite(std::int32_t site) { return site >= 1 && site <= NumSites; }

// Gives a site a position and tells whether that changed it.
bool SetPosition(std::int32_t site, std::int16_t position) {
  std::int16_t& cell = SiteCodonPosition[site];
  // Equal values count as no change, so reassigning a range to what it already holds does not by
  // itself cause a rebuild on closing.
  if (cell == position) return false;
  cell = position;
  return true;
}

}  // namespace

std::string LastSiteToolTip() { return "Last nt. = " + std::to_string(NumSites); }

std::int32_t FindLastCodingSite() {
  for (std::int32_t s = NumSites; s >= 1; --s)
    if (SiteCodonPosition[s] > 0) return s;
  return 0;
}

bool AssignCodingRange(std::int32_t from, std::int32_t to, std::int16_t first_position) {
  bool changed = false;
  std::int16_t position = first_position;
  for (std::int32_t s = from; s <= to; ++s) {
    changed |= SetPosition(s, position);
    // Cycles 1 to 2, 2 to 3 and 3 to 1, so sites 10 to 14 starting at 3 get 3, 1, 2, 3, 1.
    position = static_cast<std::int16_t>(position % 3 + 1);
  }
  return changed;
}

bool AssignNoncodingRange(std::int32_t from, std::int32_t to) {
  bool changed = false;
  // The |= still makes the call once changed is true; a short-circuiting || would leave the sites
  // after the first change unwritten.
  for (std::int32_t s = from; s <= to; ++s) changed |= SetPosition(s, 0);
  return changed;
}

bool OfferStopCodonAsNoncoding(std::int16_t index, std::int32_t last_site) {
  // Set before the checks, so this code stays current even when the function returns false.
  SetGeneticCode(FileGeneticCode[index + 1]);
  if (!IsSite(last_site)) return false;
  // The last complete codon: the one ending at the last site, or the one before the open codon
  // that the last site starts or continues.
  const std::int16_t p = SiteCodonPosition[last_site];
  // With last_site 10, position 3 gives sites 8 to 10, position 2 gives 6 to 8 and position 1
  // gives 7 to 9. The lower bounds on last_site keep first at 1 or above.
  std::int32_t first = 0;
  if (p == 3 && last_site >= 3)
    first = last_site - 2;
  else if (p == 2 && last_site >= 5)
    first = last_site - 4;
  else if (p == 1 && last_site >= 4)
    first = last_site - 3;
  else
    return false;
  for (int k = 0; k < 3; ++k)
    if (SiteCodonPosition[first + k] != k + 1) return false;
  if (NumSequences < 1) return false;
  const char b1 = SequenceMatrix(first, 1), b2 = SequenceMatrix(first + 1, 1), b3 = SequenceMatrix(first + 2, 1);
  for (char b : {b1, b2, b3})
    if (b == '-' || b == '?') return false;
  if (AminoAcidOfCodon[CodonIndexOfBases(b1, b2, b3)] != '*') return false;
  const std::string text = "The last codon (sites: " + std::to_string(first) + ", " + std::to_string(first + 1) + ", " +
                           std::to_string(first + 2) +
                           ") is an stop codon. Stop codons should be assigned as a noncoding positions." + NewLine +
                           NewLine + "Do you want that Velmo assign this stop codon as a noncoding position ?";
  if (MsgBox(text, MsgButtons::YesNo, MsgIcon::Question, "Velmo", 1) != MsgResult::Yes) return false;
  (void)AssignNoncodingRange(first, last_site);
  // The three sites were just seen to hold 1, 2 and 3, so clearing them is a real change and the
  // call's result needs no test.
  return true;
}

CodingRegionSession::CodingRegionSession(std::function<void(const CodingRegionFields&)> show_fields,
                                         std::function<void()> close)
    : show_fields_(std::move(show_fields)), close_(std::move(close)) {}

void CodingRegionSession::Load() {
  InputRejected = 0;
  last_coding_site_ = 0;
  changed_ = 0;
  last_coding_site_ = FindLastCodingSite();
  InitFields(0);
}

void CodingRegionSession::InitFields(std::int16_t next) {
  std::int32_t from = 1;
  std::int32_t to = 0;
  if (next == 0) {
    to = GetSelectedRegionBounds(from);
  } else {
    // After a range ending at 300 of 900 sites the fields offer 301 to 900; after one that reached
    // the last site they start again at 1.
    from = RegionEnd < NumSites ? RegionEnd + 1 : 1;
    to = NumSites;
  }
  AnalysisNumSites = NumSites;
  CodingRegionFields fields;
  fields.from = std::to_string(from);
  fields.to = std::to_string(to);
  if (show_fields_) show_fields_(fields);
}

void CodingRegionSession::ShowRangeError(const CodingRegionFields& typed) {
  MsgBox(" Invalid Selection ", MsgButtons::OK, MsgIcon::Exclamation);
  InputRejected = 1;
  // A reversed range of real sites, such as 9 to 4, keeps its RegionEnd; a blank field or a site
  // outside the alignment clears it.
  if (typed.from.empty() || typed.to.empty() || !IsSite(RegionStart) || !IsSite(RegionEnd)) RegionEnd = 0;
}

void CodingRegionSession::Ok(const CodingRegionFields& typed) {
  try {
    if (typed.from.empty() || typed.to.empty()) ShowRangeError(typed);
    if (InputRejected != 1) {
      // Stored before the range check because ShowRangeError reads both globals.
      RegionStart = CLngWholeText(typed.from);
      RegionEnd = CLngWholeText(typed.to);
      AnalysisCode = 0;
      const auto in_range = [](std::int32_t s) { return s >= 1 && s <= AnalysisNumSites; };
      if (RegionEnd < RegionStart || !in_range(RegionStart) || !in_range(RegionEnd)) {
        ShowRangeError(typed);
      } else if (typed.coding) {
        last_coding_site_ = std::max(last_coding_site_, RegionEnd);
        const std::int16_t p = typed.first_position >= 1 && typed.first_position <= 3 ? typed.first_position : 1;
        if (AssignCodingRange(RegionStart, RegionEnd, p)) changed_ = 1;
      } else {
        if (AssignNoncodingRange(RegionStart, RegionEnd)) changed_ = 1;
        // The cleared range may have held the last coding site, so it is searched for again; a
        // coding range can only raise it.
        if (changed_ == 1) last_coding_site_ = FindLastCodingSite();
      }
    }
    // A refused range leaves the coding flag set too, as every way through OK does.
    FileCodingRegionsDefined[FileSlot()] = 1;
    if (InputRejected == 1) {
      // Without this reset the next OK would skip its range and be refused again.
      InputRejected = 0;
      InitFields(0);
      return;
    }
    // Done before Finish can run, because the stop-codon check and the label builder load their
    // genetic code from this array.
    if (changed_ == 1 && FileGeneticCode[FileSlot()] == 0) FileGeneticCode[FileSlot()] = 1;
    const MsgResult more =
        MsgBox("The assignation has been successful done." + NewLine + NewLine + "Do you want to assign more regions?",
               MsgButtons::YesNo, MsgIcon::Question, "Velmo", 2);
    if (more == MsgResult::Yes)
      InitFields(1);
    else
      Finish(true);
  } catch (const std::exception&) {
    MsgBox(" Error in Codons Module ", MsgButtons::OK, MsgIcon::Exclamation);
  }
}

void CodingRegionSession::Cancel() { Finish(false); }

void CodingRegionSession::Finish(bool ok_variant) {
  // Comes before the changed_ test so that a stop codon cleared here also brings on the rebuild,
  // even after Cancel.
  if (OfferStopCodonAsNoncoding(CurrentFileSlot, last_coding_site_)) changed_ = 1;
  RegionEnd = NumSites;
  RegionStart = 1;
  if (close_) close_();
  windows().BringMainToFront();
  RefreshOpenWindows();
  if (changed_ != 1) return;
  if (ok_variant) FileCodingRegionsDefined[FileSlot()] = 1;
  RebuildCodonLabelsAndClasses();
}

}  // namespace velmo
