#include "platform/text_file.hpp"

#include <cerrno>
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

namespace {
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
  consumed_ = 0;
}

void TextReader::Close() noexcept {
  if (file_) std::fclose(file_);
  file_ = nullptr;
}

int TextReader::Get() {
  const int c = std::getc(file_);
  if (c != EOF) ++consumed_;
  return c;
}

int TextReader::Peek() {
  const int c = std::getc(file_);
  if (c != EOF) std::ungetc(c, file_);
  return c;
}

bool TextReader::Eof() { return !file_ || consumed_ >= length_; }

bool TextReader::ReadLine(std::string& line) {
  line.clear();
  if (Eof()) return false;
  while (true) {
    const int c = Get();
    if (c == EOF) break;
    if (c == '\r') {
      if (Peek() == '\n') Get();
      break;
    }
    line.push_back(static_cast<char>(c));
  }
  return true;
}

bool TextReader::SkipLine() {
  if (Eof()) return false;
  while (true) {
    const int c = Get();
    if (c == EOF) break;
    if (c == '\r') {
      if (Peek() == '\n') Get();
      break;
    }
  }
  return true;
}

std::string TextReader::LineInput() {
  std::string line;
  if (!ReadLine(line)) RaiseError(62, "Input past end of file");
  return line;
}

std::string TextReader::ReadBytes(std::size_t n) {
  std::string out(n, '\0');
  const std::size_t got = file_ ? std::fread(out.data(), 1, n, file_) : 0;
  out.resize(got);
  consumed_ += static_cast<std::int64_t>(got);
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
