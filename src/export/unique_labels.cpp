#include "export/unique_labels.hpp"

#include <cctype>
#include <charconv>
#include <array>
#include <string_view>
#include <cstdint>
#include <functional>
#include <utility>

namespace velmo {
namespace {

// text as a quoted NEXUS label (apostrophes doubled), written over `label`.
void QuoteInto(std::string& label, std::string_view text) {
  label.assign(1, '\'');
  for (const char c : text) {
    label.push_back(c);
    if (c == '\'') label.push_back(c);
  }
  label.push_back('\'');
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

namespace {

// The folded contents of a file's labels in one buffer, found through an open-addressed table
// whose slots hold each entry's hash beside its number: no allocation per label, and a probe
// reads an entry only when the hashes agree, so that making labels unique costs about as much as
// building them.
class FoldedKeys {
 public:
  // Room for `count` entries at most half filling the slots: each label of a file adds one entry
  // at most (its content when first seen, or the new label it takes), so the table never fills.
  FoldedKeys(std::size_t count, std::size_t bytes) {
    for (int c = 0; c < 256; ++c) fold_[static_cast<std::size_t>(c)] = static_cast<char>(std::tolower(c));
    std::size_t size = 16;
    while (size < count * 2 + 2) size *= 2;
    slots_.assign(size, kEmpty);
    keys_.reserve(bytes);
    entries_.reserve(count);
  }

  // The entry of text's folded form, added (with `written`) when absent; second: whether added.
  std::pair<std::size_t, bool> Insert(std::string_view text, bool written) {
    const std::size_t start = keys_.size();
    keys_.resize(start + text.size());
    char* to = keys_.data() + start;
    for (std::size_t i = 0; i < text.size(); ++i) to[i] = fold_[static_cast<unsigned char>(text[i])];
    const std::string_view key(to, text.size());
    const std::size_t hash = std::hash<std::string_view>{}(key);
    const std::uint64_t tag = static_cast<std::uint64_t>(hash >> 32) << 32;
    const std::size_t mask = slots_.size() - 1;
    for (std::size_t at = hash & mask;; at = (at + 1) & mask) {
      const std::uint64_t slot = slots_[at];
      if (slot == kEmpty) {
        entries_.push_back({static_cast<std::uint32_t>(start), static_cast<std::uint32_t>(text.size()), written});
        slots_[at] = tag | (entries_.size() - 1);
        return {entries_.size() - 1, true};
      }
      if ((slot & kTagBits) == tag && KeyOf(slot & kIndexBits) == key) {
        keys_.resize(start);
        return {static_cast<std::size_t>(slot & kIndexBits), false};
      }
    }
  }

  bool& Written(std::size_t entry) { return entries_[entry].written; }

 private:
  struct Entry {
    std::uint32_t start, length;  // a file's labels hold far fewer bytes than 2^32
    bool written;
  };
  static constexpr std::uint64_t kEmpty = ~std::uint64_t{0};
  static constexpr std::uint64_t kIndexBits = 0xffffffffu;
  static constexpr std::uint64_t kTagBits = ~kIndexBits;

  std::string_view KeyOf(std::uint64_t e) const { return {keys_.data() + entries_[e].start, entries_[e].length}; }

  std::array<char, 256> fold_{};
  std::string keys_;
  std::vector<Entry> entries_;
  std::vector<std::uint64_t> slots_;
};

}  // namespace

void MakeLabelsUnique(std::vector<std::string>& labels, LabelForm form) {
  // The text that identifies a label: a quoted NEXUS label unquoted into `scratch`, any other
  // label as it stands.
  const auto content_of = [form](const std::string& label, std::string& scratch) -> std::string_view {
    if (form != LabelForm::Nexus || label.size() < 2 || label.front() != '\'' || label.back() != '\'') return label;
    scratch = UnquotedNexusLabel(label);
    return scratch;
  };
  std::size_t bytes = 0;
  for (const std::string& l : labels) bytes += l.size();
  // Every label of the file (so that a new label never takes one that stands later), each with
  // whether a label of that content has already been written; folded by the character rules in
  // force.
  FoldedKeys taken(labels.size(), bytes + 64);
  std::vector<std::uint32_t> entry(labels.size());
  std::string scratch, candidate;
  for (std::size_t i = 0; i < labels.size(); ++i)
    entry[i] = static_cast<std::uint32_t>(taken.Insert(content_of(labels[i], scratch), false).first);
  const std::size_t limit = Limit(form);
  for (std::size_t i = 0; i < labels.size(); ++i) {
    bool& written = taken.Written(entry[i]);
    if (!written) {
      written = true;
      continue;
    }
    std::string& label = labels[i];
    const std::string_view content = content_of(label, scratch);
    for (long n = 2;; ++n) {
      char suffix[24] = {'_'};
      const std::size_t suffixSize = static_cast<std::size_t>(std::to_chars(suffix + 1, suffix + sizeof suffix, n).ptr - suffix);
      std::size_t keep = content.size();
      if (limit != std::string::npos && keep + suffixSize > limit) keep = limit > suffixSize ? limit - suffixSize : 0;
      candidate.assign(content.substr(0, keep));
      candidate.append(suffix, suffixSize);
      if (!taken.Insert(candidate, true).second) continue;
      if (form == LabelForm::Nexus)
        QuoteInto(label, candidate);
      else
        label = candidate;
      break;
    }
  }
}

}  // namespace velmo
