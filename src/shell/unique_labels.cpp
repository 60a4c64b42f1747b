#include "shell/unique_labels.hpp"

#include <cctype>
#include <charconv>
#include <algorithm>
#include <array>
#include <string_view>
#include <cstdint>
#include <cstring>
#include <utility>
#include <vector>

#include "platform/state.hpp"
#include "platform/strings.hpp"

namespace velmo {
namespace {

// text as a quoted NEXUS label (apostrophes doubled), written over `label`.
void QuoteInto(std::string& label, std::string_view text) {
  label.clear();
  label.reserve(text.size() + 2);
  label.push_back('\'');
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

// What a table of labels holds, kept from one file's labels to the next: a file of many taxa
// needs a few megabytes here, and fresh pages cost far more than the work done in them.
struct FoldedEntry {
  std::uint32_t start, length;  // a file's labels hold far fewer bytes than 2^32
  bool written;
};
// A key's place among the folded keys, and its hash.
struct FoldedKey {
  std::uint32_t start, length;
  std::uint64_t hash;
};
struct KeptTable {
  std::string keys;
  std::vector<FoldedEntry> entries;
  std::vector<std::uint64_t> slots;
  std::vector<std::uint32_t> entry;  // each label's entry
  std::vector<FoldedKey> folded;     // each label's key
  void Release() {
    keys = {};
    entries = {};
    slots = {};
    entry = {};
    folded = {};
  }
};
KeptTable g_table;
const StateReset reset_table([] { g_table.Release(); });

// The folded contents of a file's labels in one buffer, found through an open-addressed table
// whose slots hold each entry's hash beside its number: no allocation per label, and a probe
// reads an entry only when the hashes agree, so that making labels unique costs about as much as
// building them. Its storage is the kept table's.
class FoldedKeys {
 public:
  // Room for `count` entries at most half filling the slots: each label of a file adds one entry
  // at most (its content when first seen, or the new label it takes), so the table never fills.
  FoldedKeys(std::size_t count, std::size_t bytes)
      : keys_(g_table.keys), entries_(g_table.entries), slots_(g_table.slots) {
    for (int c = 0; c < 256; ++c) {
      fold_[static_cast<std::size_t>(c)] = static_cast<char>(std::tolower(c));
      ascii_ = ascii_ && fold_[static_cast<std::size_t>(c)] == static_cast<char>(c >= 'A' && c <= 'Z' ? c + 32 : c);
    }
    std::size_t size = 16;
    while (size < count * 2 + 2) size *= 2;
    slots_.assign(size, kEmpty);
    keys_.clear();
    keys_.reserve(bytes);
    entries_.clear();
    entries_.reserve(count);
  }

  using Folded = FoldedKey;
  // A text's folded form, appended to the keys, and its hash.
  Folded Fold(std::string_view text) {
    const std::size_t start = keys_.size();
    const std::size_t n = text.size();
    keys_.resize(start + n);
    char* to = keys_.data() + start;
    if (!ascii_) {
      for (std::size_t i = 0; i < n; ++i) to[i] = fold_[static_cast<unsigned char>(text[i])];
      return {static_cast<std::uint32_t>(start), static_cast<std::uint32_t>(n), HashOf(std::string_view(to, n))};
    }
    // The character rules fold only A to Z: eight bytes at a time, hashed as they are folded.
    std::uint64_t h = kHashStart ^ n;
    for (std::size_t i = 0; i < n; i += 8) {
      const std::size_t k = std::min<std::size_t>(8, n - i);
      std::uint64_t w = 0;
      std::memcpy(&w, text.data() + i, k);
      w = FoldAsciiWord(w);
      std::memcpy(to + i, &w, k);
      h = HashStep(h, w);
    }
    return {static_cast<std::uint32_t>(start), static_cast<std::uint32_t>(n), HashFinish(h)};
  }
  // Asks for the slot where a probe for hash starts, ahead of placing it.
  void Expect(std::uint64_t hash) const noexcept { __builtin_prefetch(slots_.data() + (hash & (slots_.size() - 1))); }
  // The entry of a folded key, added (with `written`) when absent; second: whether added.
  std::pair<std::size_t, bool> Place(const Folded& f, bool written) {
    const std::string_view key(keys_.data() + f.start, f.length);
    const std::uint64_t tag = static_cast<std::uint64_t>(f.hash >> 32) << 32;
    const std::size_t mask = slots_.size() - 1;
    for (std::size_t at = f.hash & mask;; at = (at + 1) & mask) {
      const std::uint64_t slot = slots_[at];
      if (slot == kEmpty) {
        entries_.push_back({f.start, f.length, written});
        slots_[at] = tag | (entries_.size() - 1);
        return {entries_.size() - 1, true};
      }
      if ((slot & kTagBits) == tag && KeyOf(slot & kIndexBits) == key) return {static_cast<std::size_t>(slot & kIndexBits), false};
    }
  }
  // Fold and Place at once; the key's bytes are dropped again when it was there already.
  std::pair<std::size_t, bool> Insert(std::string_view text, bool written) {
    const Folded f = Fold(text);
    const auto placed = Place(f, written);
    if (!placed.second) keys_.resize(f.start);
    return placed;
  }

  bool& Written(std::size_t entry) { return entries_[entry].written; }

 private:
  // A hash of a key eight bytes a step (labels are short): one multiply and a fold a step, and a
  // final mix so that the high half, kept as the slot's tag, depends on every byte. A last,
  // shorter step reads its bytes as a word with zeros above them.
  static constexpr std::uint64_t kHashStart = 0x243F6A8885A308D3;
  static std::uint64_t HashStep(std::uint64_t h, std::uint64_t w) noexcept {
    h = (h ^ w) * 0x9E3779B97F4A7C15;
    return h ^ (h >> 32);
  }
  static std::uint64_t HashFinish(std::uint64_t h) noexcept {
    h ^= h >> 29;
    h *= 0xBF58476D1CE4E5B9;
    return h ^ (h >> 32);
  }
  static std::uint64_t HashOf(std::string_view key) noexcept {
    std::uint64_t h = kHashStart ^ key.size();
    for (std::size_t i = 0; i < key.size(); i += 8) {
      std::uint64_t w = 0;
      std::memcpy(&w, key.data() + i, std::min<std::size_t>(8, key.size() - i));
      h = HashStep(h, w);
    }
    return HashFinish(h);
  }
  // The bytes A to Z of a word made a to z, every other byte left (bytes from 128 up included).
  static std::uint64_t FoldAsciiWord(std::uint64_t w) noexcept {
    constexpr std::uint64_t kOnes = 0x0101010101010101, kHighs = 0x8080808080808080;
    const std::uint64_t low = w & ~kHighs;                // each byte's lower seven bits
    const std::uint64_t fromA = low + (0x80 - 'A') * kOnes;   // high bit: at least 'A'
    const std::uint64_t pastZ = low + (0x7F - 'Z') * kOnes;   // high bit: above 'Z'
    const std::uint64_t upper = fromA & ~pastZ & ~w & kHighs;
    return w | upper >> 2;
  }

  static constexpr std::uint64_t kEmpty = ~std::uint64_t{0};
  static constexpr std::uint64_t kIndexBits = 0xffffffffu;
  static constexpr std::uint64_t kTagBits = ~kIndexBits;

  std::string_view KeyOf(std::uint64_t e) const { return {keys_.data() + entries_[e].start, entries_[e].length}; }

  std::array<char, 256> fold_{};
  bool ascii_ = true;  // the rules fold A to Z alone
  std::string& keys_;
  std::vector<FoldedEntry>& entries_;
  std::vector<std::uint64_t>& slots_;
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
  std::vector<std::uint32_t>& entry = g_table.entry;
  entry.resize(labels.size());
  std::string scratch, candidate;
  // All the labels folded first, then placed, each probe's slot asked for a few labels ahead: the
  // slots of a large file lie beyond the nearest caches.
  std::vector<FoldedKey>& folded = g_table.folded;
  folded.resize(labels.size());
  for (std::size_t i = 0; i < labels.size(); ++i) folded[i] = taken.Fold(content_of(labels[i], scratch));
  constexpr std::size_t kAhead = 16;
  for (std::size_t i = 0; i < labels.size(); ++i) {
    if (i + kAhead < labels.size()) taken.Expect(folded[i + kAhead].hash);
    entry[i] = static_cast<std::uint32_t>(taken.Place(folded[i], false).first);
  }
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
      candidate.assign(content.substr(0, CutLength(content, keep)));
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
