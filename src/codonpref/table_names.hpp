#pragma once
// The rule for the name of a new codon-preference table, typed in the editor's name dialog.
//
// A table name travels in the CODONUSAGE block of NEXUS files as one token of letters, digits
// and "_" that is not a keyword of the block's grammar; the table named "None" stands for "no
// table". So a new name is refused when it is taken by the program (the built-in tables, "UnKnown",
// "None"), when it is a NEXUS word or a keyword of the CODONUSAGE grammar, when it does not begin
// with a letter, and when it holds any character the name box's key filter would not let through
// (pasted text).
#include <functional>
#include <string>

namespace velmo {

enum class TableNameCheck {
  Accepted,
  AlreadyUsed,  // "Invalid Name! This name is already used by Velmo. Please enter another name"
  Invalid,      // "Invalid Name, please enter another name"
};

[[nodiscard]] TableNameCheck CheckNewTableName(const std::string& name);
// The message box text of a refusal (empty for Accepted); the boxes are titled kTableNameTitle.
[[nodiscard]] std::string TableNameRefusalText(TableNameCheck check);
inline constexpr const char* kTableNameTitle = "Pref-UnPref Table";

// The name dialog's OK: a refused name shows its warning box and gives false (the dialog empties
// its box and stays open); an accepted one is handed to `store` and gives true.
bool AcceptNewTableName(const std::string& text, const std::function<void(const std::string&)>& store);

// The name box's key filter: the character code a typed key becomes, 0 when it is dropped. A
// blank becomes "_"; backspace passes; letters, digits and "_" pass; everything else is dropped.
// (Enter is handled by the box as OK before the filter.)
[[nodiscard]] int FilterTableNameKey(int key);

}  // namespace velmo
