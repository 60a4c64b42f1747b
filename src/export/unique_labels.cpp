#include "export/unique_labels.hpp"

#include <cctype>
#include <unordered_set>

namespace velmo {
namespace {

std::string Folded(std::string s) {
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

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
  // Every label of the file, so that a new label never takes one that stands later.
  std::unordered_set<std::string> taken;
  taken.reserve(labels.size() * 2);
  for (const std::string& l : labels) taken.insert(Folded(Content(l, form)));
  std::unordered_set<std::string> written;
  written.reserve(labels.size() * 2);
  const std::size_t limit = Limit(form);
  for (std::string& label : labels) {
    const std::string content = Content(label, form);
    if (written.insert(Folded(content)).second) continue;
    for (long n = 2;; ++n) {
      const std::string suffix = "_" + std::to_string(n);
      std::string candidate = content;
      if (limit != std::string::npos && candidate.size() + suffix.size() > limit)
        candidate.resize(limit > suffix.size() ? limit - suffix.size() : 0);
      candidate += suffix;
      const std::string key = Folded(candidate);
      if (taken.count(key) != 0) continue;
      taken.insert(key);
      written.insert(key);
      label = form == LabelForm::Nexus ? Quoted(candidate) : candidate;
      break;
    }
  }
}

}  // namespace velmo
