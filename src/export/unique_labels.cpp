#include "export/unique_labels.hpp"

#include <cctype>
#include <array>
#include <string_view>
#include <unordered_map>

namespace velmo {
namespace {

std::string Quoted(const std::string& text) {
  std::string q = "'";
  for (char c : text) {
    q.push_back(c);
    if (c == '\'') q.push_back(c);
  }
  return q + "'";
}

// The text that identifies a label of the form.
std::string Content(const std::string& label, LabelForm form) {
  return form == LabelForm::Nexus ? UnquotedNexusLabel(label) : label;
}

std::size_t Limit(LabelForm form) {
  switch (form) {
    case LabelForm::Phylip: return 10;
    case LabelForm::Nexus: return 18;
    case LabelForm::Plain: break;
  }
  return std::string::npos;
}

}  // namespace

std::string UnquotedNexusLabel(const std::string& label) {
  if (label.size() < 2 || label.front() != '\'' || label.back() != '\'') return label;
  std::string out;
  for (std::size_t i = 1; i + 1 < label.size(); ++i) {
    out.push_back(label[i]);
    if (label[i] == '\'' && i + 2 < label.size() && label[i + 1] == '\'') ++i;
  }
  return out;
}

void MakeLabelsUnique(std::vector<std::string>& labels, LabelForm form) {
  // The case-folding of every byte, taken once from the character rules in force.
  std::array<char, 256> fold{};
  for (int c = 0; c < 256; ++c) fold[static_cast<std::size_t>(c)] = static_cast<char>(std::tolower(c));
  const auto folded = [&fold](std::string_view s) {
    std::string f(s.size(), '\0');
    for (std::size_t i = 0; i < s.size(); ++i) f[i] = fold[static_cast<unsigned char>(s[i])];
    return f;
  };
  // Every label of the file (so that a new label never takes one that stands later), each with
  // whether a label of that content has already been written.
  std::unordered_map<std::string, bool> taken;
  taken.reserve(labels.size() * 2);
  for (const std::string& l : labels) taken.emplace(folded(Content(l, form)), false);
  const std::size_t limit = Limit(form);
  for (std::string& label : labels) {
    const std::string content = Content(label, form);
    bool& written = taken.find(folded(content))->second;
    if (!written) {
      written = true;
      continue;
    }
    for (long n = 2;; ++n) {
      const std::string suffix = "_" + std::to_string(n);
      std::string candidate = content;
      if (limit != std::string::npos && candidate.size() + suffix.size() > limit)
        candidate.resize(limit > suffix.size() ? limit - suffix.size() : 0);
      candidate += suffix;
      if (!taken.emplace(folded(candidate), true).second) continue;
      label = form == LabelForm::Nexus ? Quoted(candidate) : candidate;
      break;
    }
  }
}

}  // namespace velmo
