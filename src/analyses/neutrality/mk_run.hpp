#pragma once
// The McDonald and Kreitman road of the two-set options dialog (code 1014).

namespace velmo {

// OK of the dialog: the chosen sets and the option from the dialog's record, status and busy, the
// dialog unloaded, the test run and its output published or discarded; AnalysisOptionA ends at 0.
void MK_TestNewOpt();

}  // namespace velmo
