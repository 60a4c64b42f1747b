/*
 * Rebuilds the codon labels, then the site classes, then the data view, which has to come last to
 * show the new classes. The old status text is read before it is replaced, so both exits can
 * restore it.
 */
#include "codon/codon_state_rebuild.hpp"

#include <string>

#include "codon/codon_labels.hpp"
#include "codon/codon_site_classes.hpp"
#include "data/data_model.hpp"
#include "data/run_support.hpp"
#include "platform/busy_indicator.hpp"
#include "platform/host.hpp"

namespace velmo {

void RebuildCodonLabelsAndClasses() {
  SetBusyIndicator(1);
  const std::string previous = host().StatusText();
  host().SetStatusText(kProcessingInformationStatus);
  try {
    BuildSiteCodonLabels(0);
    RefreshCodonSiteClasses(0);
    ReloadDataViewWindow(CurrentFileSlot);
  } catch (...) {
    SetBusyIndicator(0);
    host().SetStatusText(previous);
    throw;
  }
  SetBusyIndicator(0);
  host().SetStatusText(previous);
}

}  // namespace velmo
