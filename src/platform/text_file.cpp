#include "platform/text_file.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <functional>
#include <optional>
#include <random>

#include "platform/error.hpp"
#include "platform/state.hpp"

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
  constexpr std::int64_t kBuffer = 1 << 16;
  size_ = static_cast<std::size_t>(std::clamp<std::int64_t>(length_, 1, kBuffer));
  if (capacity_ < size_) {
    buffer_ = std::make_unique_for_overwrite<char[]>(size_);
    capacity_ = size_;
  }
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
  end_ = std::fread(buffer_.get(), 1, size_, file_);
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
    const char* begin = buffer_.get() + pos_;
    const char* stop = buffer_.get() + end_;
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

void TextReader::LineInput(std::string& line) {
  if (!ReadLine(line)) RaiseError(62, "Input past end of file");
}

std::string TextReader::ReadBytes(std::size_t n) {
  std::string out;
  out.reserve(std::min<std::size_t>(n, static_cast<std::size_t>(std::max<std::int64_t>(length_ - consumed_, 0))));
  while (out.size() < n) {
    if (pos_ == end_ && !Fill()) break;
    const std::size_t take = std::min(n - out.size(), end_ - pos_);
    out.append(buffer_.get() + pos_, take);
    pos_ += take;
    consumed_ += static_cast<std::int64_t>(take);
  }
  return out;
}

namespace {

// The buffer of short writes: small enough that the bytes just put in it are still in the
// processor's cache when the system copies them to the file (a copy from main memory costs
// several times as much).
constexpr std::size_t kWriterBuffer = std::size_t{256} << 10;
// A write at least this long goes to the file at once, after what the buffer holds: through the
// buffer it would only be copied on the way.
constexpr std::size_t kDirectWrite = std::size_t{1} << 16;
// The bytes written between two hints that start their way to the disk: each hint is a request to
// the device, so a writer of many medium writes hints once for several of them.
constexpr std::int64_t kSyncHintBytes = std::int64_t{8} << 20;

std::optional<SafeFileWriter::Road> g_forced_road;
const StateReset reset_forced_road([] { g_forced_road.reset(); });
std::function<void()> g_write_probe;
const StateReset reset_write_probe([] { g_write_probe = nullptr; });
// Cleared once an unnamed file could not be linked to its name in this process (a /proc without
// the links and no capability for AT_EMPTY_PATH): later writers take named files from the start.
bool g_unnamed_links_work = true;

std::string FolderOfTarget(const std::string& target) {
  const std::filesystem::path p(target);
  return p.has_parent_path() ? p.parent_path().string() : std::string(".");
}

bool WriteAll(int fd, const char* p, std::size_t n) noexcept {
  while (n > 0) {
    const ssize_t written = ::write(fd, p, n);
    if (written < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    p += written;
    n -= static_cast<std::size_t>(written);
  }
  return true;
}

// A hidden name beside the target: `.NAME.PID-NNNNNN.tmp`, with the number of the process that
// writes it, so that a later write can tell a temporary file left by a killed process from one
// still being written. Earlier versions wrote `.NAME.NNNNNN.tmp`, without the process.
std::string HiddenName(const std::string& target, std::random_device& rd) {
  const std::filesystem::path p(target);
  return (p.parent_path() / ('.' + p.filename().string() + "." + std::to_string(::getpid()) + "-" +
                             std::to_string(rd() % 1000000) + ".tmp"))
      .string();
}

bool AllDigits(std::string_view s) {
  return !s.empty() && std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// What the rest of a hidden name after ".NAME." says of the temporary file it names: not one of
// ours; one of an earlier version (no process); or one of process `pid`.
struct HiddenRest {
  bool ours = false;
  std::optional<pid_t> pid;
};
HiddenRest ReadHiddenRest(std::string_view rest) {
  constexpr std::string_view kTail = ".tmp";
  if (rest.size() <= kTail.size() || rest.substr(rest.size() - kTail.size()) != kTail) return {};
  rest.remove_suffix(kTail.size());
  const std::size_t dash = rest.find('-');
  if (dash == std::string_view::npos) return {AllDigits(rest) && rest.size() <= 6, std::nullopt};
  const std::string_view pid = rest.substr(0, dash), number = rest.substr(dash + 1);
  if (!AllDigits(pid) || pid.size() > 9 || !AllDigits(number) || number.size() > 6) return {};
  return {true, static_cast<pid_t>(std::stol(std::string(pid)))};
}

// A process of that number runs on this machine (one that may not be signalled runs too).
bool ProcessRuns(pid_t pid) noexcept { return pid > 0 && (::kill(pid, 0) == 0 || errno == EPERM); }

constexpr auto kStaleAge = std::chrono::hours(24);

void RemoveStaleTemporariesOf(const std::string& target) {
  namespace fs = std::filesystem;
  std::error_code ec;
  const fs::path p(target);
  const std::string prefix = '.' + p.filename().string() + ".";
  const fs::path folder = p.has_parent_path() ? p.parent_path() : fs::path(".");
  fs::directory_iterator it(folder, ec);
  if (ec) return;
  const auto now = fs::file_time_type::clock::now();
  for (const fs::directory_iterator end; it != end; it.increment(ec)) {
    if (ec) return;
    const std::string name = it->path().filename().string();
    if (name.size() <= prefix.size() || name.compare(0, prefix.size(), prefix) != 0) continue;
    const HiddenRest rest = ReadHiddenRest(std::string_view(name).substr(prefix.size()));
    // A file of a process that still runs is kept whatever its age: the process may write it yet.
    if (!rest.ours || (rest.pid && ProcessRuns(*rest.pid))) continue;
    std::error_code e;
    if (it->symlink_status(e).type() != fs::file_type::regular || e) continue;
    const auto written = fs::last_write_time(it->path(), e);
    if (e || now - written < kStaleAge) continue;
    fs::remove(it->path(), e);
  }
}

}  // namespace

void RemoveStaleTemporaries(const std::string& target) noexcept {
  try {
    RemoveStaleTemporariesOf(target);
  } catch (...) {
    // Clearing up is a courtesy: a write that succeeded does not fail for it.
  }
}

namespace {

// Creates a new file under a hidden name beside the target and returns its descriptor, or -1
// with errno set; `name` is its path.
int CreateNamedTemporary(const std::string& target, std::string& name) {
  std::random_device rd;
  for (int attempt = 0; attempt < 16; ++attempt) {
    name = HiddenName(target, rd);
    const int fd = ::open(name.c_str(), O_CREAT | O_EXCL | O_RDWR | O_CLOEXEC, 0666);
    if (fd >= 0) return fd;
    if (errno != EEXIST) break;
  }
  name.clear();
  return -1;
}

// Gives the unnamed file open as `fd` the path `name`: through its /proc link, else by
// AT_EMPTY_PATH (which needs a capability). False with errno set when neither can (EEXIST: the
// name is taken).
bool LinkUnnamed(int fd, const std::string& name) noexcept {
  char proc[40];
  std::snprintf(proc, sizeof proc, "/proc/self/fd/%d", fd);
  if (::linkat(AT_FDCWD, proc, AT_FDCWD, name.c_str(), AT_SYMLINK_FOLLOW) == 0) return true;
  if (errno == EEXIST) return false;
  return ::linkat(fd, "", AT_FDCWD, name.c_str(), AT_EMPTY_PATH) == 0;
}

// Copies the whole of `from` into `to` through `buffer`.
bool CopyFile(int from, int to, char* buffer, std::size_t size) noexcept {
  for (off_t at = 0;;) {
    const ssize_t got = ::pread(from, buffer, size, at);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) return false;
    if (got == 0) return true;
    if (!WriteAll(to, buffer, static_cast<std::size_t>(got))) return false;
    at += got;
  }
}

// Makes a rename or link in the folder durable. A file system that cannot sync a folder says so
// once the file itself is already in place: nothing is left to undo, so the answer is not used.
void SyncFolder(const std::string& folder) noexcept {
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  (void)::fsync(fd);
  ::close(fd);
}

}  // namespace

void SafeFileWriter::ForceRoad(std::optional<Road> road) noexcept { g_forced_road = road; }

void SafeFileWriter::SetWriteProbe(std::function<void()> probe) { g_write_probe = std::move(probe); }

SafeFileWriter::~SafeFileWriter() { Abandon(); }

void SafeFileWriter::Open(const std::string& path) {
  Abandon();
  if (std::filesystem::path(path).filename().empty()) RaiseError(kErrBadFileName);
  target_ = path;
  failed_ = false;
  const Road road = g_forced_road.value_or(g_unnamed_links_work ? Road::Unnamed : Road::Named);
  // A file system without unnamed files refuses them (EOPNOTSUPP; EISDIR on an old kernel): the
  // named file then, which also reports a folder that cannot be written.
  if (road == Road::Unnamed) fd_ = ::open(FolderOfTarget(path).c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0666);
  if (fd_ < 0) fd_ = CreateNamedTemporary(path, temp_);
  if (fd_ < 0) RaiseError(errno == EEXIST ? kErrPathAccess : OpenErrorNumber(errno));
  // Writers that put many short lines then cost a system call a quarter of a megabyte.
  if (!buffer_) buffer_ = std::make_unique_for_overwrite<char[]>(kWriterBuffer);
  buffered_ = 0;
  written_ = 0;
  hinted_ = 0;
}

// The bytes written start their way to the disk every few megabytes (without waiting for it), so
// that the sync at Commit finds little left to write.
void SafeFileWriter::Put(const char* p, std::size_t n) {
  if (failed_) return;
  if (!WriteAll(fd_, p, n)) {
    failed_ = true;
    return;
  }
  written_ += static_cast<off_t>(n);
  if (written_ - hinted_ >= kSyncHintBytes) {
    (void)::sync_file_range(fd_, hinted_, static_cast<off_t>(written_ - hinted_), SYNC_FILE_RANGE_WRITE);  // a hint: Commit syncs
    hinted_ = written_;
  }
}

void SafeFileWriter::FlushBuffer() {
  if (buffered_ > 0) Put(buffer_.get(), buffered_);
  buffered_ = 0;
}

void SafeFileWriter::Write(std::string_view bytes) {
  if (fd_ < 0) RaiseError(kErrBadFileName);
  if (failed_ || bytes.empty()) return;
  if (bytes.size() >= kDirectWrite) {
    FlushBuffer();
    Put(bytes.data(), bytes.size());
  } else {
    if (bytes.size() > kWriterBuffer - buffered_) FlushBuffer();
    std::memcpy(buffer_.get() + buffered_, bytes.data(), bytes.size());
    buffered_ += bytes.size();
  }
  if (g_write_probe) {
    FlushBuffer();
    g_write_probe();
  }
}

void SafeFileWriter::WriteLine(std::string_view text, LineEnding ending) {
  Write(text);
  Write(LineEndingText(ending));
}

// An unnamed file takes the target's name at once when the target does not exist; over an
// existing target it is linked to a hidden name and renamed over it (rename replaces, a link does
// not). Where it cannot be linked at all its bytes are copied into a named file.
void SafeFileWriter::PutInPlace() {
  if (temp_.empty()) {
    if (LinkUnnamed(fd_, target_)) return;
    bool linkable = errno == EEXIST;
    std::random_device rd;
    for (int attempt = 0; attempt < 16 && linkable && temp_.empty(); ++attempt) {
      const std::string name = HiddenName(target_, rd);
      if (LinkUnnamed(fd_, name)) temp_ = name;
      else linkable = errno == EEXIST;
    }
    if (temp_.empty()) {
      if (!linkable) g_unnamed_links_work = false;
      const int named = CreateNamedTemporary(target_, temp_);
      if (named < 0 || !CopyFile(fd_, named, buffer_.get(), kWriterBuffer) || ::fsync(named) != 0) failed_ = true;
      if (named >= 0) {
        ::close(fd_);
        fd_ = named;
      }
      if (failed_) return;
    }
  }
  if (std::rename(temp_.c_str(), target_.c_str()) != 0) failed_ = true;
}

void SafeFileWriter::Commit() {
  if (fd_ < 0) RaiseError(kErrBadFileName);
  FlushBuffer();
  if (!failed_ && ::fsync(fd_) != 0) failed_ = true;
  if (!failed_) PutInPlace();
  ::close(fd_);  // the bytes are synced: what close might still report is already known
  fd_ = -1;
  if (failed_) {
    if (!temp_.empty()) ::unlink(temp_.c_str());
    temp_.clear();
    RaiseError(kErrPathAccess);
  }
  temp_.clear();
  SyncFolder(FolderOfTarget(target_));
  RemoveStaleTemporaries(target_);
}

void SafeFileWriter::Abandon() noexcept {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
  buffered_ = 0;
  if (!temp_.empty()) ::unlink(temp_.c_str());
  temp_.clear();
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
