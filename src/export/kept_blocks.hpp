#pragma once
// The NEXUS blocks kept from the file read, written back: a foreign block whole, the head of a
// SETS block, the comments of a TAXA block, and the head of the DATA or CHARACTERS block with its
// FORMAT command (and the NTAX of a DATA block) brought up to date while every other character
// stays as read. Kept text joins its lines with the byte 0; every line break of it, a CR or LF
// left inside a line included, is written as the file's line end.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace velmo {

class SafeFileWriter;

// pos is just after an opening "["; returns the position just after the matching "]" (nested
// comments counted), or one past the end of text when the comment is not closed.
[[nodiscard]] std::size_t SkipNexusComment(std::string_view text, std::size_t pos);

// Writes the kept text with every line break (byte 0, CR LF, CR, LF) as lineEnd, and a line end;
// an empty text gives an empty line.
void CopyNexusCommandText(SafeFileWriter& file, std::string_view text, std::string_view lineEnd);
// The top-level bracketed comments of text, one a line; one empty line when there is none.
void CopyBracketComments(SafeFileWriter& file, std::string_view text, std::string_view lineEnd);
// Kept block k of the slot, then an empty line.
void CopyNexusBlock(SafeFileWriter& file, std::int16_t slot, long k, std::string_view lineEnd);
// Kept block k (a SETS head), without the empty line.
void CopyNexusSetsBlockHead(SafeFileWriter& file, std::int16_t slot, long k, std::string_view lineEnd);

// The name of a kept block in upper case when its text opens with "BEGIN", blanks or tabs, a
// name, blanks or tabs and ";" (any case); "" otherwise.
[[nodiscard]] std::string KeptBlockName(std::string_view text);

// The FORMAT command `command` (without its ";") with token key (upper case) set to value, or
// removed when value is none. Keys are whole words found outside comments, in any case; blanks,
// tabs, line breaks and comments may stand around "=". Not found: key=value and a blank are
// appended ("INTERLEAVE " for INTERLEAVE). INTERLEAVE with none loses the keyword, its value when
// it has one, and one blank after it; with a value, an "=NO" becomes "=YES". MATCHCHAR with none
// loses the blank before it, the keyword, its "=" and its symbol. Any other key gets value in
// place of its old value.
[[nodiscard]] std::string SetNexusFormatToken(std::string command, std::string_view key,
                                              std::optional<std::string_view> value);

// The kept DATA or CHARACTERS head of the slot as it is written: FORMAT set from the slot's
// settings (DATATYPE, MISSING, GAP, MATCHCHAR, INTERLEAVE), an NTAX of its DIMENSIONS set to the
// number of included sequences; joined by byte 0 as kept.
[[nodiscard]] std::string RewrittenNexusDataHead(std::int16_t slot, bool interleaved);
// Writes that head with the file's line ends.
void RewriteNexusFormatCommand(SafeFileWriter& file, std::int16_t slot, bool interleaved, std::string_view lineEnd);

}  // namespace velmo
