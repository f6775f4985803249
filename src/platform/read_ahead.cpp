#include "platform/read_ahead.h"

#include <unistd.h>

#include <cerrno>
#include <condition_variable>
#include <mutex>
#include <string_view>
#include <thread>

#include "platform/posix_error.h"

namespace platform {
namespace {

// The ring of pieces and the thread that fills it.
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
}  // namespace

ErrorCode ReadAheadPieces(int fd, const PieceSink& sink) {
  ReadAhead ahead(fd);
  return ahead.Run(sink);
}

}  // namespace platform
