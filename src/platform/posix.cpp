#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <filesystem>

#include "platform/direct_write.h"
#include "platform/platform.h"
#include "platform/posix_error.h"
#include "platform/read_ahead.h"
#include "platform/replacement_name.h"

namespace platform {
namespace {

// Closes a file descriptor when it goes out of scope.
class Fd {
 public:
  explicit Fd(int fd) : fd_(fd) {}
  Fd(const Fd&) = delete;
  Fd& operator=(const Fd&) = delete;
  ~Fd() {
    if (fd_ >= 0) ::close(fd_);
  }
  int get() const { return fd_; }
  /// Closes now and reports whether the close succeeded.
  bool Close() {
    const int fd = fd_;
    fd_ = -1;
    return ::close(fd) == 0;
  }

 private:
  int fd_;
};

// True when the name, or a symbolic link on the way from it to what it names, lies in /proc.
// `link` tells whether the name itself is a symbolic link, as its lstat found.
bool LeadsIntoProc(const std::string& path, bool link) {
  namespace fs = std::filesystem;
  std::error_code ec;
  fs::path name = fs::absolute(path, ec);
  if (ec) return false;
  for (int hop = 0; hop < 40; ++hop) {  // the system's own limit on links followed
    const std::string folder = fs::weakly_canonical(name.parent_path(), ec).string();
    if (!ec && (folder == "/proc" || folder.starts_with("/proc/"))) return true;
    if (!link) return false;
    const fs::path target = fs::read_symlink(name, ec);
    if (ec) return false;
    name = (target.is_absolute() ? target : name.parent_path() / target).lexically_normal();
    link = fs::is_symlink(name, ec);
  }
  return false;
}

// What a stat tells of a file; whether its name is special is FactsOf's to tell.
FileFacts FactsOfStat(const struct stat& st) {
  const bool regular = S_ISREG(st.st_mode);
  return {S_ISDIR(st.st_mode) ? PathKind::Folder : PathKind::File,
          regular ? static_cast<std::uint64_t>(st.st_size) : std::uint64_t{0},
          FileId{static_cast<std::uint64_t>(st.st_dev), static_cast<std::uint64_t>(st.st_ino)}};
}

// The new file that takes another's place once it is written in full: made beside it, so
// that rename can put it there in one step. It is created exclusively (O_EXCL fails on any
// name that exists, a symbolic link too), so it is never opened through a link planted at
// its name. Its name is removed when it goes out of scope without having taken the place.
class ReplacementFile {
 public:
  explicit ReplacementFile(const std::string& path) : fd_(Create(path)) {}
  ReplacementFile(const ReplacementFile&) = delete;
  ReplacementFile& operator=(const ReplacementFile&) = delete;
  ~ReplacementFile() {
    if (owned_) ::unlink(name_.c_str());
  }

  /// -1 when the file could not be created; error() then says why.
  int fd() const { return fd_.get(); }
  ErrorCode error() const { return error_; }

  /// Closes the file; false, errno set, when the close failed.
  bool Close() { return fd_.Close(); }

  /// Puts the closed file in the place of `path`; false, errno set, when it cannot be.
  bool Replace(const std::string& path) {
    if (::rename(name_.c_str(), path.c_str()) != 0) return false;
    owned_ = false;
    return true;
  }

 private:
  int Create(const std::string& path) {
    for (int attempt = 0; attempt < 100; ++attempt) {  // a name taken is tried again
      name_ = ReplacementName(path, "/");
      const int fd = ::open(name_.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
      owned_ = fd >= 0;
      if (owned_) return fd;
      error_ = LastError();
      if (errno != EEXIST) break;
    }
    return -1;
  }

  std::string name_;
  ErrorCode error_ = 0;
  bool owned_ = false;  // the name is this file's, to be removed at the end
  Fd fd_;
};

// A rename is on disk once its folder is. A folder that cannot be flushed is let be: the file
// of the name is then the old one or the whole new one after a crash, never a part.
void SyncFolderOf(const std::string& path) {
  const std::size_t slash = path.find_last_of('/');
  const std::string folder = slash == std::string::npos ? "." : path.substr(0, slash + 1);
  const Fd fd(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (fd.get() >= 0) ::fsync(fd.get());
}

// A new name beside `near` for the file `path` (a link at it itself, not followed), made
// exclusively: a link fails on any name that exists. Empty, errno set, where it cannot be made.
std::string LinkBeside(const std::string& path, const std::string& near) {
  for (int attempt = 0; attempt < 100; ++attempt) {  // a name taken is tried again
    std::string name = ReplacementName(near, "/");
    if (::linkat(AT_FDCWD, path.c_str(), AT_FDCWD, name.c_str(), 0) == 0) return name;
    if (errno != EEXIST) break;
  }
  return {};
}

// Keeps the file of `path`, unless there is none or it is a folder, as `backup`: a new link
// to it beside the backup name takes that name in one step, replacing whatever had it (a link
// there, not the file it leads to). A folder, device, FIFO or socket of the backup name stays.
WriteResult KeepAsBackup(const std::string& path, const std::string& backup) {
  struct stat st {};
  if (::lstat(path.c_str(), &st) != 0 || S_ISDIR(st.st_mode)) return {};
  if (::lstat(backup.c_str(), &st) == 0 && !S_ISREG(st.st_mode) && !S_ISLNK(st.st_mode)) {
    return {WriteStatus::BackupNotAFile, 0};
  }
  const std::string link = LinkBeside(path, backup);
  if (link.empty()) return {WriteStatus::BackupFailed, LastError()};
  if (::rename(link.c_str(), backup.c_str()) != 0) {
    const ErrorCode error = LastError();
    ::unlink(link.c_str());
    return {WriteStatus::BackupFailed, error};
  }
  return {.kept = true};
}

class PosixFileSystem final : public FileSystem {
 public:
  PathKind Kind(const std::string& path) override {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) return PathKind::None;
    return S_ISDIR(st.st_mode) ? PathKind::Folder : PathKind::File;
  }

  // The name is asked once by lstat, and once more by stat only where it is a link to follow.
  FileFacts FactsOf(const std::string& path) override {
    struct stat st {};
    const bool named = ::lstat(path.c_str(), &st) == 0;
    const bool link = named && S_ISLNK(st.st_mode);
    const bool proc = LeadsIntoProc(path, link);
    if (!named || (link && ::stat(path.c_str(), &st) != 0)) return {.kind = PathKind::None, .special = proc};
    FileFacts facts = FactsOfStat(st);
    facts.special = proc || (!S_ISREG(st.st_mode) && !S_ISDIR(st.st_mode));
    return facts;
  }

  ErrorCode Delete(const std::string& path) override { return ::unlink(path.c_str()) == 0 ? 0 : LastError(); }

  // POSIX has no share modes: a writer elsewhere cannot be kept out or detected, so the
  // file is simply opened for reading. One buffer is reused for every piece, so reading
  // costs no fresh memory however large the file is.
  using FileSystem::ReadPieces;
  ErrorCode ReadPieces(const std::string& path, const OpenSink& opened, const PieceSink& sink) override {
    Fd fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
    if (fd.get() < 0) return LastError();
    struct stat st {};
    const bool known = ::fstat(fd.get(), &st) == 0;
    const FileFacts facts = known ? FactsOfStat(st) : FileFacts{};
    const bool regular = known && S_ISREG(st.st_mode);
    const std::uint64_t size = facts.size;
    if (opened && !opened(facts)) return 0;
    // A large file is read ahead: the system's copy of the next pieces overlaps the work on
    // this one.
    if (regular && size >= kReadAheadFrom) {
      const int from = fd.get();
      return ReadAheadPieces(
          [from](std::uint64_t offset, char* into, std::size_t want, ErrorCode& error) {
            std::size_t got = 0;
            while (got < want) {
              const ssize_t n = ::pread(from, into + got, want - got, static_cast<off_t>(offset + got));
              if (n < 0 && errno == EINTR) continue;
              if (n < 0) error = LastError();
              if (n <= 0) break;
              got += static_cast<std::size_t>(n);
            }
            return got;
          },
          sink);
    }
    // A file smaller than a piece (the bindings, say) gets a buffer of its size, one byte
    // more to meet its end, as fresh pages are not free.
    const std::size_t bufferSize = regular && size < kPieceSize ? static_cast<std::size_t>(size) + 1 : kPieceSize;
    std::string buffer(bufferSize, '\0');
    for (;;) {
      const ssize_t n = ::read(fd.get(), buffer.data(), buffer.size());
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) return LastError();
      if (n == 0 || !sink(std::string_view(buffer.data(), static_cast<std::size_t>(n)))) return 0;
      if (static_cast<std::size_t>(n) == buffer.size()) buffer.resize(kPieceSize);  // it grew
    }
  }

  WriteResult WriteReplacing(const std::string& path, std::string_view bytes, const std::string& backup) override {
    // An empty name is no file to make; the system's answer for it, without asking.
    if (path.empty()) return {WriteStatus::CreateFailed, ENOENT};
    ReplacementFile file(path);
    if (file.fd() < 0) return {WriteStatus::CreateFailed, file.error()};
    if (const ErrorCode error = WriteWhole(file.fd(), bytes); error != 0) return {WriteStatus::WriteFailed, error};
    if (::fsync(file.fd()) != 0 || !file.Close()) return {WriteStatus::WriteFailed, LastError()};
    const WriteResult kept = KeepAsBackup(path, backup);
    if (kept.status != WriteStatus::Written) return kept;
    if (!file.Replace(path)) return {WriteStatus::ReplaceFailed, LastError()};
    SyncFolderOf(path);
    return kept;
  }

  // The backup gets a second name first, so that its own name can take the file of `path`
  // while the backup waits to take that file's place.
  WriteResult PutBack(const std::string& path, const std::string& backup) override {
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0 || S_ISDIR(st.st_mode)) {  // nothing to keep; a folder refuses the rename
      if (::rename(backup.c_str(), path.c_str()) != 0) return {WriteStatus::ReplaceFailed, LastError()};
      SyncFolderOf(path);
      return {};
    }
    const std::string aside = LinkBeside(backup, backup);
    if (aside.empty()) return {WriteStatus::BackupFailed, LastError()};
    const WriteResult kept = KeepAsBackup(path, backup);
    if (kept.status != WriteStatus::Written) {
      ::unlink(aside.c_str());
      return kept;
    }
    if (::rename(aside.c_str(), path.c_str()) != 0) {
      const ErrorCode error = LastError();
      ::rename(aside.c_str(), backup.c_str());  // the backup as it was
      return {WriteStatus::ReplaceFailed, error};
    }
    SyncFolderOf(path);
    return kept;
  }

  ErrorCode TryCreateBeside(const std::string& path) override {
    if (path.empty()) return ENOENT;
    const ReplacementFile file(path);  // deleted again as it goes
    return file.fd() < 0 ? file.error() : 0;
  }

  bool SamePath(const std::string& a, const std::string& b) override {
    return !a.empty() && !b.empty() && FullPath(a) == FullPath(b);
  }

  std::string ErrorText(ErrorCode code) override { return TrimErrorText(std::strerror(static_cast<int>(code))); }

  std::string FullPath(const std::string& path) override {
    if (path.empty()) return path;
    std::error_code ec;
    const std::filesystem::path absolute = std::filesystem::absolute(path, ec);
    return ec ? path : absolute.lexically_normal().string();
  }
};

}  // namespace

FileSystem& RealFileSystem() {
  static PosixFileSystem fs;
  return fs;
}

std::string FileNameOf(const std::string& path) { return path.substr(path.find_last_of('/') + 1); }

void PreferLargePages(void* data, std::size_t size) {
#ifdef MADV_HUGEPAGE
  // Only the whole large pages within the memory: less than one cannot be backed by one,
  // and advising it would only cut the mapping it lies in (the heap) into more pieces, each
  // to be walked by later page faults.
  constexpr std::uintptr_t large = kLargePage;
  const auto at = reinterpret_cast<std::uintptr_t>(data);
  const std::uintptr_t begin = (at + large - 1) / large * large;
  const std::uintptr_t end = (at + size) / large * large;
  if (end > begin) ::madvise(reinterpret_cast<void*>(begin), end - begin, MADV_HUGEPAGE);
#else
  (void)data, (void)size;
#endif
}

}  // namespace platform
