#pragma once
// The rules of the generators' options dialog that do not depend on its controls.
#include <cstdint>
#include <functional>
#include <string>

namespace velmo {

// The caption for the generator code: "Remove Positions. Options" (26), "Filtered Positions Data
// File. Options" (1026), "Polymorphic Sites File. Options" (21), else the analysis title + ". Options".
[[nodiscard]] std::string GeneratorOptionsCaption(std::int16_t code);
// 10000 + the code modulo 1000: the two filter commands share their topic.
[[nodiscard]] int GeneratorHelpContext(std::int16_t code);
// "Genetic Code: " + the display name of the open file's genetic code (code 0 reads code 1's).
[[nodiscard]] std::string GeneticCodeLabelText();
// Whether the substitution classes other than all can be chosen: coding regions defined.
[[nodiscard]] bool SubstitutionClassesOffered();

// What the dialog held at OK for the generators of codes 21, 22, 25, 27 and 30.
struct GeneratorDialogChoice {
  std::string FromSite;
  std::string ToSite;
  std::int16_t DataSet = 0;   // list index of "Data Set:"
  std::int16_t OptionA = 0;   // code 21: gap option 1 excluded, 2 if polymorphic, 3 included; code 30: 1 to 3
  std::int16_t OptionB = 0;   // code 21: substitution class 0 to 3; code 30: invariable sites 1 removed, 2 included
  std::int16_t FileKind = 0;  // code 30: 1 NEXUS, 2 Roehl
};
// The OK road of codes 21, 22, 25, 27 and 30: the shared checks, the status text, busy, the
// options stored, the dialog unloaded through `unload`, the generator run (DialogArgument back to
// 0 after code 30). False when a refusal keeps the dialog open; true once the generator has run.
bool GeneratorFileOpt(std::int16_t code, const GeneratorDialogChoice& choice, const std::function<void()>& unload);

}  // namespace velmo
