/*
 * Decides whether a typed name may be given to a new table and filters the keys of the name box.
 * AcceptNewTableName runs the check, then either shows the refusal text or passes the name to the
 * caller's store function. The key filter works on single keys, so the check tests every character
 * again.
 */
#include "codonpref/table_names.hpp"

#include <string_view>

#include "platform/host.hpp"
#include "platform/keys.hpp"
#include "platform/strings.hpp"

namespace velmo {

namespace {

// Taken by the program, compared in lower case.
constexpr std::string_view kUsedNames[] = {
    "unknown",          "drosophila_melanogaster", "drosophila_pseudoobscura", "drosophila_simulans",
    "arabidopsis_thaliana", "caenorhabditis_elegans", "saccharomyces_cerevisiae", "escherichia_coli",
    "bacillus_subtilis",    "none"};

// NEXUS words and the keywords of the CODONUSAGE grammar that a name could spell.
constexpr std::string_view kReservedWords[] = {
    "charset",       "standard",      "vector", "stateset",   "changeset",   "taxset",          "treeset",
    "charpartition", "tokens",        "taxpartition", "treepartition", "begin", "end",
    "codonusage",    "geneticcode",   "prefunprefcodons"};

bool IsNameCharacter(unsigned char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}

}  // namespace

// The order decides which message appears: "None" is AlreadyUsed, while "Begin" and "9abc" are
// Invalid. Names and words are compared in lower case, so a different case does not get past
// either list; an empty name is Invalid.
TableNameCheck CheckNewTableName(const std::string& name) {
  const std::string lower = LCase(name);
  for (std::string_view used : kUsedNames)
    if (lower == used) return TableNameCheck::AlreadyUsed;
  if (lower.empty() || lower[0] < 'a' || lower[0] > 'z') return TableNameCheck::Invalid;
  for (std::string_view word : kReservedWords)
    if (lower == word) return TableNameCheck::Invalid;
  for (char c : name)
    if (!IsNameCharacter(static_cast<unsigned char>(c))) return TableNameCheck::Invalid;
  return TableNameCheck::Accepted;
}

std::string TableNameRefusalText(TableNameCheck check) {
  switch (check) {
    case TableNameCheck::AlreadyUsed:
      return "Invalid Name! This name is already used by Velmo. Please enter another name";
    case TableNameCheck::Invalid: return "Invalid Name, please enter another name";
    case TableNameCheck::Accepted: break;
  }
  return {};
}

bool AcceptNewTableName(const std::string& text, const std::function<void(const std::string&)>& store) {
  const TableNameCheck check = CheckNewTableName(text);
  if (check != TableNameCheck::Accepted) {
    MsgBox(TableNameRefusalText(check), MsgButtons::OK, MsgIcon::Exclamation, kTableNameTitle);
    return false;
  }
  store(text);
  return true;
}

int FilterTableNameKey(int key) {
  if (key == kKeyBackspace) return key;
  if (key == ' ') return '_';
  // The range from 'A' to 'z' below also spans codes 91 to 96. These two tests drop the
  // punctuation there and leave 95, the underscore.
  if (key >= 91 && key <= 94) return 0;
  if (key == 96) return 0;
  if ((key >= 'A' && key <= 'z') || (key >= '0' && key <= '9')) return key;
  return 0;
}

}  // namespace velmo
