#include "platform/text_file.hpp"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <random>

#include "platform/error.hpp"

namespace velmo {

std::string_view LineEndingText(LineEnding e) {
  switch (e) {
    case LineEnding::Cr: return "\r";
    case LineEnding::Lf: return "\n";
    case LineEnding::CrLf: break;
  }
  return "\r\n";
}

int OpenErrorNumber(int err) {
  switch (err) {
    case ENOENT: return kErrFileNotFound;
    case EACCES:
    case EPERM:
    case EROFS: return kErrPermissionDenied;
    case ENAMETOOLONG:
    case EINVAL: return kErrBadFileName;
    default: return kErrPathAccess;
  }
}

namespace {

// The first CR in [p, stop), or with `lf_ends` the first CR or LF; stop when there is none. With
// `lf_ends` the search looks for `usual` (the byte that ended the previous line) first, then for
// the other break byte only before it, both with memchr, a block at a time so that a file whose
// breaks change kind never searches far past the break it finds.
const char* FindLineBreak(const char* p, const char* stop, bool lf_ends, char usual) {
  if (!lf_ends) {
    const void* hit = std::memchr(p, '\r', static_cast<std::size_t>(stop - p));
    return hit ? static_cast<const char*>(hit) : stop;
  }
  constexpr std::ptrdiff_t kBlock = 4096;
  const char other = usual == '\r' ? '\n' : '\r';
  while (p != stop) {
    const char* end = stop - p > kBlock ? p + kBlock : stop;
    const void* first = std::memchr(p, usual, static_cast<std::size_t>(end - p));
    const char* limit = first ? static_cast<const char*>(first) : end;
    if (const void* before = std::memchr(p, other, static_cast<std::size_t>(limit - p)))
      return static_cast<const char*>(before);
    if (first) return limit;
    p = end;
  }
  return stop;
}

}  // namespace

TextReader::~TextReader() { Close(); }

void TextReader::Open(const std::string& path) {
  Close();
  std::error_code ec;
  if (std::filesystem::is_directory(path, ec)) RaiseError(kErrPathAccess);
  file_ = std::fopen(path.c_str(), "rb");
  if (!file_) RaiseError(OpenErrorNumber(errno));
  std::fseek(file_, 0, SEEK_END);
  length_ = std::ftell(file_);
  std::fseek(file_, 0, SEEK_SET);
  if (length_ < 0) {
    Close();
    RaiseError(kErrPathAccess);
  }
  consumed_ = 0;
  breaks_ = LineBreaks::CrOrCrLf;
  usual_break_ = '\r';
  constexpr std::size_t kBuffer = 1 << 16;
  buffer_.resize(kBuffer);
  pos_ = end_ = 0;
}

void TextReader::Close() noexcept {
  if (file_) std::fclose(file_);
  file_ = nullptr;
  pos_ = end_ = 0;
}

// Refills the buffer; false at the end of the file (or when the file cannot be read further).
bool TextReader::Fill() {
  if (!file_ || consumed_ >= length_) return false;
  pos_ = 0;
  end_ = std::fread(buffer_.data(), 1, buffer_.size(), file_);
  if (end_ == 0) length_ = consumed_;  // the file ended early (shrunk or unreadable): stop here
  return end_ > 0;
}

int TextReader::Get() {
  if (pos_ == end_ && !Fill()) return EOF;
  ++consumed_;
  return static_cast<unsigned char>(buffer_[pos_++]);
}

int TextReader::Peek() {
  if (pos_ == end_ && !Fill()) return EOF;
  return static_cast<unsigned char>(buffer_[pos_]);
}

bool TextReader::Eof() { return !file_ || consumed_ >= length_; }

void TextReader::SkipAfterBreak() {
  for (int c = Peek(); c == ' ' || c == '\r' || c == '\n'; c = Peek()) Get();
}

void TextReader::EndBreak() {
  const int c = Get();
  if (c == '\r' && Peek() == '\n') Get();
  usual_break_ = static_cast<char>(c);
  if (breaks_ == LineBreaks::AnySkipBlanks || (breaks_ == LineBreaks::AnySkipBlanksAfterLf && c == '\n'))
    SkipAfterBreak();
}

bool TextReader::ReadLine(std::string& line) {
  line.clear();
  if (Eof()) return false;
  const bool lf_ends = breaks_ != LineBreaks::CrOrCrLf;
  while (true) {
    if (pos_ == end_ && !Fill()) return true;  // the last line, without a break
    // Take the run of ordinary bytes at once.
    const char* begin = buffer_.data() + pos_;
    const char* stop = buffer_.data() + end_;
    const char* p = FindLineBreak(begin, stop, lf_ends, usual_break_);
    line.append(begin, static_cast<std::size_t>(p - begin));
    const auto taken = static_cast<std::size_t>(p - begin);
    pos_ += taken;
    consumed_ += static_cast<std::int64_t>(taken);
    if (p == stop) continue;
    EndBreak();
    return true;
  }
}

bool TextReader::SkipLine() {
  if (Eof()) return false;
  const bool lf_ends = breaks_ != LineBreaks::CrOrCrLf;
  while (true) {
    if (pos_ == end_ && !Fill()) return true;
    const char* begin = buffer_.data() + pos_;
    const char* stop = buffer_.data() + end_;
    const char* p = FindLineBreak(begin, stop, lf_ends, usual_break_);
    const auto taken = static_cast<std::size_t>(p - begin);
    pos_ += taken;
    consumed_ += static_cast<std::int64_t>(taken);
    if (p == stop) continue;
    EndBreak();
    return true;
  }
}

std::string TextReader::LineInput() {
  std::string line;
  LineInput(line);
  return line;
}

void TextReader::LineInput(std::string& line) {
  if (!ReadLine(line)) RaiseError(62, "Input past end of file");
}

std::string TextReader::ReadBytes(std::size_t n) {
  std::string out;
  out.reserve(std::min<std::size_t>(n, static_cast<std::size_t>(std::max<std::int64_t>(length_ - consumed_, 0))));
  while (out.size() < n) {
    if (pos_ == end_ && !Fill()) break;
    const std::size_t take = std::min(n - out.size(), end_ - pos_);
    out.append(buffer_.data() + pos_, take);
    pos_ += take;
    consumed_ += static_cast<std::int64_t>(take);
  }
  return out;
}

SafeFileWriter::~SafeFileWriter() { Abandon(); }

void SafeFileWriter::Open(const std::string& path) {
  Abandon();
  namespace fs = std::filesystem;
  target_ = path;
  const fs::path p(path);
  if (p.filename().empty()) RaiseError(kErrBadFileName);
  std::random_device rd;
  for (int attempt = 0; attempt < 16 && !file_; ++attempt) {
    temp_ = (p.parent_path() / ("." + p.filename().string() + "." + std::to_string(rd() % 1000000) + ".tmp")).string();
    file_ = std::fopen(temp_.c_str(), "wbx");
    if (!file_ && errno != EEXIST) RaiseError(OpenErrorNumber(errno));
  }
  if (!file_) RaiseError(kErrPathAccess);
  failed_ = false;
  // Writers that put many short lines then cost a system call a megabyte, not one every few
  // kilobytes; long writes go past the buffer as before.
  constexpr std::size_t kBuffer = std::size_t{1} << 20;
  if (!buffer_) buffer_ = std::make_unique_for_overwrite<char[]>(kBuffer);
  (void)std::setvbuf(file_, buffer_.get(), _IOFBF, kBuffer);
}

void SafeFileWriter::Write(std::string_view bytes) {
  if (!file_) RaiseError(kErrBadFileName);
  if (std::fwrite(bytes.data(), 1, bytes.size(), file_) != bytes.size()) failed_ = true;
}

void SafeFileWriter::WriteLine(std::string_view text, LineEnding ending) {
  Write(text);
  Write(LineEndingText(ending));
}

void SafeFileWriter::Commit() {
  if (!file_) RaiseError(kErrBadFileName);
  if (std::fflush(file_) != 0) failed_ = true;
  if (std::fclose(file_) != 0) failed_ = true;
  file_ = nullptr;
  if (!failed_ && std::rename(temp_.c_str(), target_.c_str()) != 0) failed_ = true;
  if (failed_) {
    std::remove(temp_.c_str());
    temp_.clear();
    RaiseError(kErrPathAccess);
  }
  temp_.clear();
}

void SafeFileWriter::Abandon() noexcept {
  if (file_) std::fclose(file_);
  file_ = nullptr;
  if (!temp_.empty()) std::remove(temp_.c_str());
  temp_.clear();
}

AppendFile::~AppendFile() { Close(); }

void AppendFile::Open(const std::string& path, bool truncate) {
  Close();
  file_ = std::fopen(path.c_str(), truncate ? "wb" : "ab");
  if (!file_) RaiseError(OpenErrorNumber(errno));
}

void AppendFile::Write(std::string_view bytes) {
  if (!file_) RaiseError(kErrBadFileName);
  if (std::fwrite(bytes.data(), 1, bytes.size(), file_) != bytes.size() || std::fflush(file_) != 0)
    RaiseError(kErrPathAccess);
}

void AppendFile::WriteLine(std::string_view text, LineEnding ending) {
  Write(text);
  Write(LineEndingText(ending));
}

void AppendFile::Close() noexcept {
  if (file_) std::fclose(file_);
  file_ = nullptr;
}

std::string ReadWholeFile(const std::string& path) {
  TextReader r;
  r.Open(path);
  return r.ReadBytes(static_cast<std::size_t>(r.Lof()));
}

void WriteWholeFile(const std::string& path, std::string_view bytes) {
  SafeFileWriter w;
  w.Open(path);
  w.Write(bytes);
  w.Commit();
}

}  // namespace velmo
