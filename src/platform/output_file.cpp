/*
 * Keeps a table of files open for output, keyed by small positive numbers, and sends each file's
 * bytes either to a SafeFileWriter or to a stdio stream, as its kind says. A path passes
 * CheckTarget first and enters the table only once its open has succeeded; closing and abandoning
 * take the entry out before they finish the file. A write looks up its number, then passes the
 * test countdown, then reaches the file. The table and the countdown are shared without a lock, so
 * calls must not overlap.
 */
#include "platform/output_file.hpp"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <vector>

#include "platform/error.hpp"
#include "platform/state.hpp"
#include "platform/text_file.hpp"

namespace velmo {
namespace {

// A Replace file uses only the writer, a Stream file only stream and buffer. Destroying the struct
// does not close the stream, so fclose must come first, while the buffer it was given still
// exists.
struct OpenFile {
  OutputFileKind kind;
  std::string path;
  SafeFileWriter replace;
  std::FILE* stream = nullptr;
  std::unique_ptr<char[]> buffer;  // the stream's, left unset: its pages are touched only as it fills
};

std::map<std::int16_t, std::unique_ptr<OpenFile>>& Files() {
  static std::map<std::int16_t, std::unique_ptr<OpenFile>> files;
  return files;
}

long long g_fail_after = -1;

OpenFile& Get(std::int16_t file) {
  auto it = Files().find(file);
  if (it == Files().end()) RaiseError(kErrBadFileName);
  return *it->second;
}

bool SameFile(const std::string& a, const std::string& b) {
  namespace fs = std::filesystem;
  std::error_code ec;
  if (fs::equivalent(a, b, ec) && !ec) return true;
  const fs::path ca = fs::weakly_canonical(a, ec);
  if (ec) return a == b;
  const fs::path cb = fs::weakly_canonical(b, ec);
  if (ec) return a == b;
  return ca == cb;
}

// The checks made before anything is opened.
void CheckTarget(const std::string& path) {
  namespace fs = std::filesystem;
  const fs::path p(path);
  if (path.empty() || p.filename().empty()) RaiseError(kErrBadFileName);
  if (IsPathHeldOpen(path)) RaiseError(kErrFileAlreadyOpen);
  std::error_code ec;
  if (fs::is_directory(p, ec)) RaiseError(kErrPathAccess);
  const fs::path folder = p.has_parent_path() ? p.parent_path() : fs::path(".");
  if (!fs::is_directory(folder, ec)) RaiseError(kErrPathAccess);
  struct stat st {};
  if (::stat(path.c_str(), &st) == 0) {
    // Checked on the mode bits as well, because a privileged user passes access() on any file.
    if ((st.st_mode & 0222) == 0 || ::access(path.c_str(), W_OK) != 0) RaiseError(kErrPermissionDenied);
  }
  if (::access(folder.c_str(), W_OK) != 0) RaiseError(OpenErrorNumber(errno));
}

// Refuses a write whole when it exceeds what is left: with 10 set, 6 bytes leave 4, the next 6
// raise the error, and the count drops to 0 so that later non-empty writes fail as well.
void CountBytes(std::size_t n) {
  if (g_fail_after < 0) return;
  if (static_cast<long long>(n) > g_fail_after) {
    g_fail_after = 0;
    RaiseError(kErrPathAccess);
  }
  g_fail_after -= static_cast<long long>(n);
}

constexpr std::size_t kDirectWriteBytes = std::size_t{1} << 16;

void WriteWhole(int fd, std::string_view bytes) {
  const char* p = bytes.data();
  std::size_t left = bytes.size();
  while (left > 0) {
    // One call may take fewer bytes than asked, so the loop goes on from where it stopped; a
    // signal before any byte was taken just repeats the call.
    const ssize_t written = ::write(fd, p, left);
    if (written < 0) {
      if (errno == EINTR) continue;
      RaiseError(kErrPathAccess);
    }
    p += written;
    left -= static_cast<std::size_t>(written);
  }
}

const StateReset reset_output_files([] {
  AbandonAllOutputFiles();
  g_fail_after = -1;
});

}  // namespace

std::int16_t OpenOutputFile(const std::string& path, OutputFileKind kind) {
  CheckTarget(path);
  // Takes the lowest free number: with 1 and 3 open, the new file gets 2.
  std::int16_t number = 1;
  while (Files().count(number)) ++number;
  auto f = std::make_unique<OpenFile>();
  f->kind = kind;
  f->path = path;
  if (kind == OutputFileKind::Replace) {
    f->replace.Open(path);
  } else {
    f->stream = std::fopen(path.c_str(), "wb");
    if (!f->stream) RaiseError(OpenErrorNumber(errno));
    constexpr std::size_t kStreamBuffer = std::size_t{1} << 20;
    f->buffer.reset(new char[kStreamBuffer]);
    // Must come before the first write, as setvbuf is only valid on a stream not yet used.
    std::setvbuf(f->stream, f->buffer.get(), _IOFBF, kStreamBuffer);
  }
  Files()[number] = std::move(f);
  return number;
}

void PrintToFile(std::int16_t file, std::string_view bytes) {
  OpenFile& f = Get(file);
  CountBytes(bytes.size());
  if (f.kind == OutputFileKind::Replace) {
    f.replace.Write(bytes);
    if (f.replace.Failed()) RaiseError(kErrPathAccess);  // a full disk ends the writer's run at once
  } else if (bytes.size() >= kDirectWriteBytes) {
    // A large block goes to the file at once, after what the stream holds: through the
    // stream's buffer it would only be copied on the way.
    if (std::fflush(f.stream) != 0) RaiseError(kErrPathAccess);
    WriteWhole(::fileno(f.stream), bytes);
  } else if (!bytes.empty() && std::fwrite(bytes.data(), 1, bytes.size(), f.stream) != bytes.size()) {
    RaiseError(kErrPathAccess);
  }
}

void PrintLineToFile(std::int16_t file, std::string_view text) {
  PrintToFile(file, text);
  PrintToFile(file, "\r\n");
}

void FlushOutputFile(std::int16_t file) {
  OpenFile& f = Get(file);
  if (f.kind == OutputFileKind::Stream && std::fflush(f.stream) != 0) RaiseError(kErrPathAccess);
}

void CloseOutputFile(std::int16_t file) {
  auto it = Files().find(file);
  if (it == Files().end()) RaiseError(kErrBadFileName);
  std::unique_ptr<OpenFile> f = std::move(it->second);
  Files().erase(it);
  if (f->kind == OutputFileKind::Replace) {
    f->replace.Commit();
  } else {
    // Both results are gathered before raising, so a failed flush still closes the stream.
    const bool ok = std::fflush(f->stream) == 0;
    const bool closed = std::fclose(f->stream) == 0;
    f->stream = nullptr;
    if (!ok || !closed) RaiseError(kErrPathAccess);
  }
}

void AbandonOutputFile(std::int16_t file) noexcept {
  auto it = Files().find(file);
  if (it == Files().end()) return;
  std::unique_ptr<OpenFile> f = std::move(it->second);
  Files().erase(it);
  if (f->kind == OutputFileKind::Replace) {
    f->replace.Abandon();
  } else if (f->stream) {
    std::fclose(f->stream);
  }
}

bool IsOutputFileOpen(std::int16_t file) noexcept { return Files().count(file) != 0; }

bool IsPathHeldOpen(const std::string& path) {
  for (const auto& [n, f] : Files())
    if (SameFile(f->path, path)) return true;
  return false;
}

std::string OutputFilePath(std::int16_t file) { return Get(file).path; }

void AbandonAllOutputFiles() noexcept {
  // The numbers are copied first, because AbandonOutputFile erases from the map and would
  // invalidate the loop's iterator.
  std::vector<std::int16_t> numbers;
  for (const auto& [n, f] : Files()) numbers.push_back(n);
  for (auto n : numbers) AbandonOutputFile(n);
}

void FailOutputWritesAfter(long long bytes) noexcept { g_fail_after = bytes; }

}  // namespace velmo
