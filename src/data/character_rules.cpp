/*
 * Classifies all 256 byte values once, so that a reader needs one table lookup per character for
 * its rule, its stored symbol and its upper-case form.
 */
#include "data/character_rules.hpp"

namespace velmo {

namespace {
SequenceCharTable Build() {
  SequenceCharTable t{};
  for (int b = 0; b < 256; ++b) {
    const char c = static_cast<char>(b);
    // Folding by range leaves bytes above 127 unchanged whatever the sign of char. Byte 117, "u",
    // becomes "U" here and so gets the rule Store with the symbol T; stored stays 0 for bytes of
    // any other rule.
    const char up = (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
    t.upper[static_cast<std::size_t>(b)] = up;
    CharRule r = CharRule::Invalid;
    char stored = 0;
    switch (up) {
      case 'A': case 'C': case 'G': case 'T': case '-': r = CharRule::Store; stored = up; break;
      case 'U': r = CharRule::Store; stored = 'T'; break;
      case 'N': case '?': r = CharRule::Store; stored = '?'; break;
      case '.': r = CharRule::Match; break;
      case ' ': case '\t': r = CharRule::Skip; break;
      case '*': r = CharRule::Star; break;
      default: break;
    }
    t.rule[static_cast<std::size_t>(b)] = r;
    t.stored[static_cast<std::size_t>(b)] = stored;
  }
  return t;
}
}  // namespace

const SequenceCharTable& SequenceChars() {
  static const SequenceCharTable table = Build();
  return table;
}

}  // namespace velmo
