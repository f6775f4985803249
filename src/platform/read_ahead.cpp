#include "platform/read_ahead.h"

#include <condition_variable>
#include <mutex>
#include <string_view>
#include <system_error>
#include <thread>

namespace platform {
namespace {

constexpr std::size_t kPieces = 16;  // the ring's pieces
// The pieces fill whole large pages on their boundary, so that the system backs them with a
// few fresh pages instead of one fault per small page.
constexpr std::size_t kRingSize = kPieces * kPieceSize;

// The ring of pieces and the thread that fills it. The reader takes the pieces in order;
// piece i lives in place i % kPieces until the sink hands it back.
class ReadAhead {
 public:
  ReadAhead(const ReadAt& readAt, char* ring) : readAt_(readAt), ring_(ring) {}
  ReadAhead(const ReadAhead&) = delete;
  ReadAhead& operator=(const ReadAhead&) = delete;
  ~ReadAhead() {
    {
      const std::lock_guard lock(mutex_);
      stopped_ = true;
    }
    freed_.notify_one();
    if (reader_.joinable()) reader_.join();
  }

  /// Starts the reader; throws when no thread can be started, none then running.
  void Start() {
    reader_ = std::thread([this] { Read(); });
  }

  /// Hands each piece to the sink until the file ends or the sink says no more; returns 0 or
  /// the failed read's error code.
  ErrorCode Run(const PieceSink& sink) {
    for (std::size_t i = 0;; ++i) {
      {
        std::unique_lock lock(mutex_);
        sinkWaits_ = true;
        filled_.wait(lock, [&] { return read_ > i || ended_; });
        sinkWaits_ = false;
        if (read_ <= i) return error_;  // the file ended, or a read failed, before this piece
      }
      const std::size_t size = sizes_[i % kPieces];
      if (size == 0 || !sink(std::string_view(Bytes(i), size))) return 0;
      bool wake;
      {
        const std::lock_guard lock(mutex_);
        handedBack_ = i + 1;
        wake = readerWaits_ && read_ < handedBack_ + kPieces / 2;
      }
      if (wake) freed_.notify_one();
    }
  }

 private:
  // The reader: reads the next piece into its place once the sink has handed that place
  // back, until the file's end, a failed read or the stop. When the ring is full it waits
  // until half of it is free: a wake-up for every piece handed back cost the sink a system
  // call each.
  void Read() {
    for (std::size_t i = 0;; ++i) {
      {
        std::unique_lock lock(mutex_);
        if (i >= handedBack_ + kPieces) {
          readerWaits_ = true;
          freed_.wait(lock, [&] { return stopped_ || i < handedBack_ + kPieces / 2; });
          readerWaits_ = false;
        }
        if (stopped_) return;
      }
      ErrorCode error = 0;
      const std::size_t got = readAt_(std::uint64_t{i} * kPieceSize, Bytes(i), kPieceSize, error);
      bool wake;
      bool last;
      {
        const std::lock_guard lock(mutex_);
        last = error != 0 || got < kPieceSize;
        if (error == 0) {
          sizes_[i % kPieces] = got;
          read_ = i + 1;
        }
        error_ = error;
        ended_ = last;
        wake = sinkWaits_;
      }
      if (wake) filled_.notify_one();
      if (last) return;
    }
  }

  char* Bytes(std::size_t i) const { return ring_ + i % kPieces * kPieceSize; }

  const ReadAt& readAt_;
  char* const ring_;                 // kRingSize bytes
  std::size_t sizes_[kPieces] = {};  // each place's bytes, fewer than kPieceSize at the file's end
  std::mutex mutex_;
  std::condition_variable filled_;  // a piece was read, or the reading ended
  std::condition_variable freed_;   // the sink handed pieces back, or the read stops
  std::size_t read_ = 0;            // pieces read
  std::size_t handedBack_ = 0;      // pieces the sink is done with
  ErrorCode error_ = 0;             // the failed read's, which ended the reading
  bool ended_ = false;              // the reader read its last piece
  bool sinkWaits_ = false;
  bool readerWaits_ = false;
  bool stopped_ = false;
  std::thread reader_;  // last: it starts once the rest is made
};

// The pieces read one after another into one buffer on the calling thread.
ErrorCode ReadInTurn(const ReadAt& readAt, const PieceSink& sink, char* buffer) {
  for (std::uint64_t offset = 0;; offset += kPieceSize) {
    ErrorCode error = 0;
    const std::size_t got = readAt(offset, buffer, kPieceSize, error);
    if (error != 0) return error;
    if (got == 0 || !sink(std::string_view(buffer, got)) || got < kPieceSize) return 0;
  }
}

}  // namespace

ErrorCode ReadAheadPieces(const ReadAt& readAt, const PieceSink& sink) {
  const AlignedMemory ring = NewAlignedMemory(kRingSize, kLargePage);
  ReadAhead ahead(readAt, ring.get());
  try {
    ahead.Start();
  } catch (const std::system_error&) {
    return ReadInTurn(readAt, sink, ring.get());
  }
  return ahead.Run(sink);
}

}  // namespace platform
