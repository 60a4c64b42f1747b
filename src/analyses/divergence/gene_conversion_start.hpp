#pragma once
// Gene conversion between two populations (analysis code 1006): the start that the two-set options
// dialog calls and the dialog's run procedure for the code. The computation, the report and the
// grids are those of analyses/ld/gene_conversion.hpp.
namespace velmo {

// The whole analysis: the two sets, the refusal of samples too small for the method, the site
// classes, the tracts, Psi, the report, then the window profile (AnalysisSubMode 1) or the grid
// of the sites with information.
void StartGeneConversionAnalysis();
// The run procedure of code 1006 (registered with the dialog's table).
void GeneConversionNewOpt();

}  // namespace velmo
