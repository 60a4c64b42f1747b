#pragma once
// What the coding-region dialog does, apart from its window: it marks site ranges of the open
// alignment as protein coding (with the codon position of the range's first site) or as
// noncoding in SiteCodonPosition, one range per OK, offers to make a stop codon that ends the
// coding region noncoding, and when it closes with something changed rebuilds the codon labels
// and classes. Positions take effect at once; Cancel never undoes a range OK assigned.
#include <cstdint>
#include <functional>
#include <string>

namespace velmo {

// The dialog's fields.
struct CodingRegionFields {
  std::string from;                    // first site of the range
  std::string to;                      // last site
  bool coding = true;                  // the coding button (else the noncoding one)
  std::int16_t first_position = 1;     // the position button 1, 2 or 3 (0: none selected)
  bool operator==(const CodingRegionFields&) const = default;
};

// The tool tip of the "to" field: "Last nt. = " and the number of sites.
[[nodiscard]] std::string LastSiteToolTip();

// The highest site 1 to NumSites with a codon position above 0, or 0.
[[nodiscard]] std::int32_t FindLastCodingSite();

// Assigns sites from..to (within 1 to NumSites) the positions first_position, then the next ones
// cycling 1, 2, 3; returns whether any site's position changed.
bool AssignCodingRange(std::int32_t from, std::int32_t to, std::int16_t first_position);
// Makes sites from..to noncoding; returns whether any site's position changed.
bool AssignNoncodingRange(std::int32_t from, std::int32_t to);

// The final stop-codon check: under the genetic code of file slot index + 1, when the last complete
// codon before or at last_site (found from the position of last_site) carries positions 1, 2, 3 and
// reads as a stop codon in the first sequence (no gap or missing data), asks whether to make it
// noncoding; Yes makes its three sites and the sites after it up to last_site noncoding. Returns
// true when it changed them.
bool OfferStopCodonAsNoncoding(std::int16_t index, std::int32_t last_site);

// One showing of the dialog. `show_fields` refills the fields; `close` unloads the dialog.
class CodingRegionSession {
 public:
  CodingRegionSession(std::function<void(const CodingRegionFields&)> show_fields, std::function<void()> close);

  // Loading: clears InputRejected, finds the last coding site and fills the fields with the
  // selected region.
  void Load();
  // OK with the fields as typed. A refused range shows " Invalid Selection " and refills the
  // fields; an accepted one asks whether to assign more regions (Yes refills the fields for the
  // next range, No finishes). Any run-time error shows " Error in Codons Module "; the dialog stays
  // open and the ranges assigned so far stay.
  void Ok(const CodingRegionFields& typed);
  // Cancel (also Esc and the window's close): finishes without the OK variant.
  void Cancel();

  [[nodiscard]] std::int32_t LastCodingSite() const { return last_coding_site_; }
  [[nodiscard]] bool Changed() const { return changed_ != 0; }

 private:
  // The fields for a first range (next = 0: the selected region) or for the range after the one
  // just assigned; also sets AnalysisNumSites.
  void InitFields(std::int16_t next);
  void ShowRangeError(const CodingRegionFields& typed);
  void Finish(bool ok_variant);

  std::function<void(const CodingRegionFields&)> show_fields_;
  std::function<void()> close_;
  std::int32_t last_coding_site_ = 0;
  std::int16_t changed_ = 0;
};

}  // namespace velmo
