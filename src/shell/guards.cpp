/*
 * Stops a menu command whose data do not suffice, in two ways. The count guards clear
 * InputRejected, test NumSequences and let Refuse show the message and set the flag again, so
 * their caller finds the result there. The definition guards ask through AskYes, run the menu
 * command that makes the definition and then repeat their own test, returning 1 if it still fails.
 */
#include "shell/guards.hpp"

#include "data/codon_preference_tables.hpp"
#include "data/data_model.hpp"
#include "data/run_state.hpp"
#include "data/sequence_sets.hpp"
#include "platform/host.hpp"
#include "platform/strings.hpp"
#include "shell/commands.hpp"

namespace velmo {
namespace {

std::string FileName() { return DataFileShortName; }
// A code outside AnalysisTitles gives an empty title, so the message loses a name instead of the
// lookup leaving the table's range.
std::string Title(int code) { return code >= 0 && code <= AnalysisTitles.Upper() ? AnalysisTitles(code) : ""; }
void Refuse(const std::string& sentence) {
  MsgBox("Input data file: " + FileName() + NewLine + NewLine + sentence, MsgButtons::OK, MsgIcon::Information);
  InputRejected = 1;
}
bool AskYes(const std::string& text) {
  return MsgBox(text, MsgButtons::YesNo, MsgIcon::Question, "Velmo", 1) == MsgResult::Yes;
}
// The upper bound itself serves as the count, so a bound of 2 means two sets; a negative bound is
// raised to 0.
long SetCount() { return SequenceSets.Upper() < 0 ? 0 : SequenceSets.Upper(); }
bool NoTable() {
  // No table at all is treated like one named NONE, and UCase makes the comparison ignore case.
  const std::string name = CurrentCodonPreferenceTable ? UCase(CurrentCodonPreferenceTable->name()) : "NONE";
  return name == "NONE" || name == "UNKNOWN";
}

}  // namespace

void CheckMoreThanOneSequence() {
  // Cleared first, so a refusal left by an earlier command does not count against this one.
  InputRejected = 0;
  if (NumSequences != 1) return;
  std::string sentence;
  if (AnalysisCode == 21)
    sentence = "Only one sequence in the Data File. Can't create a file with the polymorphic sites";
  else if (AnalysisCode == 24)
    sentence = "Only one sequence in the Data File. The DNA polymorphism can not be analysed.";
  else
    sentence = "Only one sequence in the Data File. Can't compute " + Title(AnalysisCode) + ".";
  Refuse(sentence);
}

void CheckAtLeastFourSequences() {
  InputRejected = 0;
  if (NumSequences >= 4) return;
  Refuse("Four or more sequences are needed to compute the " + Title(AnalysisCode) + ".");
}

std::int16_t MensajeNoPobsDefined() {
  const long n = SetCount();
  if (n >= 2) return 0;
  std::string text = n == 0 ? "No Sequence Sets (Populations) defined !" : "Only one Sequence Set (Population) defined !";
  text += NewLine + NewLine;
  if (AnalysisCode == 1014)
    text += "The present analysis requires the definition of 2 Sets of Sequences. Each Set must include information "
            "of each species." +
            NewLine + NewLine + "Do you want to define the Sequences Sets now ?" + NewLine + NewLine + NewLine;
  else
    text += "The present analysis requires, at least, the definition of 2 Sets of Sequences. Do you want to define "
            "them?" +
            NewLine + NewLine + NewLine;
  if (!AskYes(text)) return 1;
  RunCommand("MenuDefinePopulations");
  // The set count is read afresh because n dates from before the command, and the user may have
  // left it without defining enough sets.
  return SetCount() >= 2 ? 0 : 1;
}

std::int16_t MensajeNoPobsDefined2() {
  if (SetCount() >= 1) return 0;
  if (!AskYes("No Sequence Sets (Populations) defined !" + NewLine + NewLine +
              "The present analysis requires, at least, one Set of Sequences." + NewLine +
              "Do you want to define the Sequences Sets now ?" + NewLine + NewLine + NewLine))
    return 1;
  RunCommand("MenuDefinePopulations");
  return SetCount() >= 1 ? 0 : 1;
}

std::int16_t MensajeNoCodingRegionDefined() {
  if (FileCodingRegionsDefined(FileSlot()) >= 1) return 0;
  if (!AskYes("No Protein Coding Region Defined !" + NewLine + NewLine +
              "Do you want to define the Protein Coding Region now ?"))
    return 1;
  RunCommand("MenuAsignarCodones");
  return FileCodingRegionsDefined(FileSlot()) < 1 ? 1 : 0;
}

std::int16_t MensajeNoPrefUnPrefTablaDefined() {
  if (!NoTable()) return 0;
  if (!AskYes("There is no any Preferred/Unpreferred Codons Table assigned!" + NewLine + NewLine +
              "Do you want to assign the table now?"))
    return 1;
  RunCommand("MenuGCPreferentTable");
  return NoTable() ? 1 : 0;
}

}  // namespace velmo
