#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <condition_variable>
#include <filesystem>
#include <mutex>
#include <thread>

#include "platform/platform.h"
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

ErrorCode LastError() { return static_cast<ErrorCode>(errno); }

// True when the name, or a symbolic link on the way from it to what it names, lies in /proc.
bool LeadsIntoProc(const std::string& path) {
  namespace fs = std::filesystem;
  std::error_code ec;
  fs::path name = fs::absolute(path, ec);
  if (ec) return false;
  for (int hop = 0; hop < 40; ++hop) {  // the system's own limit on links followed
    const std::string folder = fs::weakly_canonical(name.parent_path(), ec).string();
    if (!ec && (folder == "/proc" || folder.starts_with("/proc/"))) return true;
    if (!fs::is_symlink(name, ec)) return false;
    const fs::path target = fs::read_symlink(name, ec);
    if (ec) return false;
    name = (target.is_absolute() ? target : name.parent_path() / target).lexically_normal();
  }
  return false;
}

// Pieces small enough to stay in the processor's second-level cache while they are scanned:
// 128 KiB measured a few per cent faster than 1 MiB.
constexpr std::size_t kPieceSize = 128 << 10;

// Bytes that begin on a page's boundary (the result's, see ResultText) are written past the
// system's file cache where the file system allows it (O_DIRECT, which fcntl refuses where it
// does not): they are flushed to disk before the run ends anyway and not read back, and here
// copying them into the cache and flushing them from there took longer. Direct writes take
// whole blocks from aligned memory; the part after the last whole block goes through the
// cache.
constexpr std::size_t kDirectBlock = 4096;  // a multiple of every disk's logical block

bool MayWriteDirect(std::string_view bytes) {
  return bytes.size() >= kDirectBlock && reinterpret_cast<std::uintptr_t>(bytes.data()) % kDirectBlock == 0;
}

// Writes the whole blocks of `bytes` from `done` on, advancing `done` as the file's offset
// advances. Stops early, without an error, where a direct write is refused (EINVAL, also
// for a short write that left the next one off a block): the rest then goes through the
// cache.
ErrorCode WriteDirect(int fd, std::string_view bytes, std::size_t& done) {
  const std::size_t whole = bytes.size() / kDirectBlock * kDirectBlock;
  while (done < whole) {
    const ssize_t n = ::write(fd, bytes.data() + done, whole - done);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && errno == EINVAL) return 0;
    if (n <= 0) return n < 0 ? LastError() : ENOSPC;
    done += static_cast<std::size_t>(n);
  }
  return 0;
}

// Writes all of `bytes` at the file's offset; returns 0 or the failed write's error code.
ErrorCode WriteWhole(int fd, std::string_view bytes) {
  std::size_t done = 0;
  const int flags = ::fcntl(fd, F_GETFL);
  if (flags >= 0 && MayWriteDirect(bytes) && ::fcntl(fd, F_SETFL, flags | O_DIRECT) == 0) {
    if (const ErrorCode error = WriteDirect(fd, bytes, done); error != 0) return error;
    // The part after the last whole block, and whatever the disk would not take directly.
    if (::fcntl(fd, F_SETFL, flags) != 0) return LastError();
  }
  while (done < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return n < 0 ? LastError() : ENOSPC;
    done += static_cast<std::size_t>(n);
  }
  return 0;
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

// Reads a file ahead on a second thread into pieces taken in turn, so that the system's
// copy of the next pieces overlaps the work on this one (up to a quarter of a conversion of
// a large registry here). The pieces reach the sink in order, on the calling thread. Below
// kReadAheadFrom the thread's start costs about what the overlap gains (1.5 and 3.6 MB
// files came out even): the registries as published (2 to 4 MB) are read on the calling
// thread alone.
constexpr std::uint64_t kReadAheadFrom = std::uint64_t{16} << 20;

class ReadAhead {
 public:
  explicit ReadAhead(int fd) : fd_(fd), ring_(NewAlignedMemory(kRingSize, kRingSize)), reader_([this] { Read(); }) {}
  ReadAhead(const ReadAhead&) = delete;
  ReadAhead& operator=(const ReadAhead&) = delete;
  ~ReadAhead() {
    {
      const std::lock_guard lock(mutex_);
      stopped_ = true;
    }
    changed_.notify_one();
    reader_.join();
  }

  /// Hands each piece to the sink until the file ends or the sink says no more; returns 0 or
  /// the failed read's error code.
  ErrorCode Run(const PieceSink& sink) {
    for (std::size_t i = 0;; ++i) {
      Piece& piece = pieces_[i % kPieces];
      ssize_t size;
      {
        std::unique_lock lock(mutex_);
        changed_.wait(lock, [&] { return piece.size != kEmpty; });
        size = piece.size;
      }
      if (size == kFailed) return piece.error;
      if (size == 0) return 0;
      const bool more = sink(std::string_view(Bytes(i), static_cast<std::size_t>(size)));
      bool half = false;  // half of the ring is free again, which a reader waiting waits for
      {
        const std::lock_guard lock(mutex_);
        piece.size = kEmpty;
        half = --filled_ == kPieces / 2;
      }
      if (half) changed_.notify_one();
      if (!more) return 0;
    }
  }

 private:
  // The pieces fill one large page (2 MiB) on its boundary, so that the system backs them
  // with a single fresh page: four pieces zero-filled page by page took 128 fresh pages,
  // about 1.5 ms here before the first read. With sixteen of them the reader keeps further
  // ahead: 2-3 ms less than four on a 55 MB registry.
  static constexpr std::size_t kRingSize = 2u << 20;
  static constexpr std::size_t kPieces = kRingSize / kPieceSize;
  static constexpr ssize_t kEmpty = -1;   // waiting for the reader
  static constexpr ssize_t kFailed = -2;  // the read failed with `error`
  struct Piece {
    ssize_t size = kEmpty;  // else the bytes read, 0 at the file's end
    ErrorCode error = 0;
  };

  // The second thread: fills the pieces in turn as the sink frees them, until the file's
  // end, a failed read or the stop. When the ring is full it waits until half of it is free:
  // a wake-up for every piece freed cost both threads a system call and a switch (1.6-2 ms
  // on a 55 MB registry here).
  void Read() {
    for (std::size_t i = 0;; ++i) {
      Piece& piece = pieces_[i % kPieces];
      {
        std::unique_lock lock(mutex_);
        if (piece.size != kEmpty) changed_.wait(lock, [&] { return stopped_ || filled_ <= kPieces / 2; });
        if (stopped_) return;
      }
      ssize_t n;
      do {
        n = ::read(fd_, Bytes(i), kPieceSize);
      } while (n < 0 && errno == EINTR);
      const ErrorCode error = n < 0 ? LastError() : 0;
      {
        const std::lock_guard lock(mutex_);
        piece.error = error;
        piece.size = n < 0 ? kFailed : n;
        ++filled_;
      }
      changed_.notify_one();
      if (n <= 0) return;
    }
  }

  // The bytes of the ith piece taken.
  char* Bytes(std::size_t i) const { return ring_.get() + i % kPieces * kPieceSize; }

  const int fd_;
  const AlignedMemory ring_;
  Piece pieces_[kPieces];
  std::mutex mutex_;
  std::condition_variable changed_;  // a piece was filled, half the ring freed, or the stop came
  std::size_t filled_ = 0;           // pieces filled and not yet handed back
  bool stopped_ = false;
  std::thread reader_;  // last: it starts once the rest is made
};

class PosixFileSystem final : public FileSystem {
 public:
  PathKind Kind(const std::string& path) override {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) return PathKind::None;
    return S_ISDIR(st.st_mode) ? PathKind::Folder : PathKind::File;
  }

  bool IsSpecialFile(const std::string& path) override {
    if (LeadsIntoProc(path)) return true;
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) return false;
    return !S_ISREG(st.st_mode) && !S_ISDIR(st.st_mode);
  }

  std::uint64_t SizeHint(const std::string& path) override {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) ? static_cast<std::uint64_t>(st.st_size) : 0;
  }

  ErrorCode Delete(const std::string& path) override {
    return ::unlink(path.c_str()) == 0 ? 0 : LastError();
  }

  // POSIX has no share modes: a writer elsewhere cannot be kept out or detected, so the
  // file is simply opened for reading. A few buffers are reused for every piece, so reading
  // costs no fresh memory however large the file is.
  ErrorCode ReadPieces(const std::string& path, const PieceSink& sink) override {
    Fd fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
    if (fd.get() < 0) return LastError();
    // A large file is read ahead. A small one (the bindings, say) gets a buffer of its size,
    // one byte more to meet its end, as fresh pages are not free.
    struct stat st {};
    const bool regular = ::fstat(fd.get(), &st) == 0 && S_ISREG(st.st_mode);
    const auto size = regular ? static_cast<std::uint64_t>(st.st_size) : std::uint64_t{0};
    if (regular && size >= kReadAheadFrom) {
      ReadAhead ahead(fd.get());
      return ahead.Run(sink);
    }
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

  WriteResult WriteReplacing(const std::string& path, std::string_view bytes) override {
    // An empty name is no file to make; the system's answer for it, without asking.
    if (path.empty()) return {WriteStatus::CreateFailed, ENOENT};
    ReplacementFile file(path);
    if (file.fd() < 0) return {WriteStatus::CreateFailed, file.error()};
    if (const ErrorCode error = WriteWhole(file.fd(), bytes); error != 0) return {WriteStatus::WriteFailed, error};
    if (::fsync(file.fd()) != 0 || !file.Close()) return {WriteStatus::WriteFailed, LastError()};
    if (!file.Replace(path)) return {WriteStatus::ReplaceFailed, LastError()};
    SyncFolderOf(path);
    return {};
  }

  bool SameFile(const std::string& a, const std::string& b) override {
    if (a.empty() || b.empty()) return false;
    if (FullPath(a) == FullPath(b)) return true;
    struct stat sa {}, sb {};
    return ::stat(a.c_str(), &sa) == 0 && ::stat(b.c_str(), &sb) == 0 && sa.st_dev == sb.st_dev &&
           sa.st_ino == sb.st_ino;
  }

  std::string ErrorText(ErrorCode code) override {
    return TrimErrorText(std::strerror(static_cast<int>(code)));
  }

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

void PreferLargePages(void* data, std::size_t size) {
#ifdef MADV_HUGEPAGE
  const auto page = static_cast<std::uintptr_t>(::sysconf(_SC_PAGESIZE));
  const auto at = reinterpret_cast<std::uintptr_t>(data);
  const std::uintptr_t begin = (at + page - 1) / page * page;
  const std::uintptr_t end = (at + size) / page * page;
  if (end > begin) ::madvise(reinterpret_cast<void*>(begin), end - begin, MADV_HUGEPAGE);
#else
  (void)data, (void)size;
#endif
}

}  // namespace platform
