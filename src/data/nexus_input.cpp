#include "data/nexus_input.hpp"

#include <cerrno>
#include <filesystem>

#include "platform/error.hpp"

namespace velmo {

NexusInput::~NexusInput() { Close(); }

void NexusInput::Open(const std::string& path) {
  Close();
  std::error_code ec;
  if (std::filesystem::is_directory(path, ec)) RaiseError(kErrPathAccess);
  file_ = std::fopen(path.c_str(), "rb");
  if (!file_) RaiseError(errno == ENOENT ? kErrFileNotFound : kErrPathAccess);
  std::fseek(file_, 0, SEEK_END);
  length_ = std::ftell(file_);
  std::fseek(file_, 0, SEEK_SET);
  buffer_.resize(1 << 16);
  pos_ = end_ = 0;
  mode_ = 0;
}

void NexusInput::Close() noexcept {
  if (file_) std::fclose(file_);
  file_ = nullptr;
  pos_ = end_ = 0;
}

bool NexusInput::Fill() {
  if (!file_) return false;
  end_ = std::fread(buffer_.data(), 1, buffer_.size(), file_);
  pos_ = 0;
  if (end_ == 0 && std::ferror(file_)) RaiseError(kErrPathAccess);
  return end_ > 0;
}

int NexusInput::Peek() {
  if (pos_ >= end_ && !Fill()) return EOF;
  return static_cast<unsigned char>(buffer_[pos_]);
}

int NexusInput::Get() {
  const int c = Peek();
  if (c != EOF) ++pos_;
  return c;
}

bool NexusInput::AtEnd() { return Peek() == EOF; }

bool NexusInput::ReadLine(std::string& line) {
  line.clear();
  if (AtEnd()) return false;
  while (true) {
    if (pos_ >= end_ && !Fill()) break;
    // Copy the run of ordinary bytes at once.
    std::size_t i = pos_;
    while (i < end_ && buffer_[i] != '\r' && buffer_[i] != '\n' && buffer_[i] != '\0') ++i;
    line.append(buffer_.data() + pos_, i - pos_);
    pos_ = i;
    if (pos_ >= end_) continue;
    const char c = buffer_[pos_];
    if (c == '\0') RaiseError(kErrNexusNulByte, "NUL byte in a NEXUS file");
    if (c == '\n') {
      if (mode_ == 0) mode_ = 2;
      if (mode_ == 1) {  // a line feed alone stays in the line
        line.push_back('\n');
        ++pos_;
        continue;
      }
      ++pos_;
    } else {  // CR
      if (mode_ == 0) mode_ = 1;
      ++pos_;
      if (Peek() == '\n') Get();
    }
    if (mode_ == 2) {
      for (int p = Peek(); p == ' ' || p == '\r' || p == '\n'; p = Peek()) Get();
    }
    return true;
  }
  return true;
}

std::string NexusInput::LineInput() {
  std::string line;
  if (!ReadLine(line)) RaiseError(62, "Input past end of file");
  return line;
}

}  // namespace velmo
