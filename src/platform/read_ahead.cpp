#include "platform/read_ahead.h"

#include <algorithm>
#include <condition_variable>
#include <limits>
#include <mutex>
#include <string_view>
#include <system_error>
#include <thread>
#include <vector>

namespace platform {
namespace {

// The ring of pieces and the threads that fill it.
class ReadAhead {
 public:
  ReadAhead(const ReadAt& readAt, const PieceWork& work)
      : readAt_(readAt), work_(work), ring_(NewAlignedMemory(kRingSize, kLargePage)) {
    const unsigned processors = std::max(std::thread::hardware_concurrency(), 2u);
    mostReaders_ = std::min(processors - 1, kMostWorkingReaders);
    readers_.reserve(mostReaders_);
    StartReaders(std::min(processors - 1, kReaders));
    if (readers_.empty()) readers_.emplace_back([this] { Read(); });  // throws when no thread starts
  }
  ReadAhead(const ReadAhead&) = delete;
  ReadAhead& operator=(const ReadAhead&) = delete;
  ~ReadAhead() {
    {
      const std::lock_guard lock(mutex_);
      stopped_ = true;
    }
    for (Piece& piece : pieces_) piece.freed.notify_all();
    for (std::thread& reader : readers_) reader.join();
  }

  /// Hands each piece to the sink until the file ends or the sink says no more; returns 0 or
  /// the failed read's error code.
  ErrorCode Run(const PieceSink& sink) {
    for (std::size_t i = 0;; ++i) {
      Piece& piece = pieces_[i % kPiecesAhead];
      std::size_t size;
      ErrorCode error;
      bool worked;
      {
        std::unique_lock lock(mutex_);
        sinkWaits_ = true;
        filled_.wait(lock, [&] { return piece.index == i; });
        sinkWaits_ = false;
        size = piece.size;
        error = piece.error;
        worked = worked_;
      }
      if (error != 0) return error;
      if (worked && readers_.size() < mostReaders_) StartReaders(mostReaders_);
      const bool more = size != 0 && sink(std::string_view(Bytes(i), size));
      if (!more || size < kPieceSize) return 0;
      // A reader waiting for a place waits until half of the ring is free (see Read): the one
      // whose piece fits now is woken.
      Piece* wanted = &pieces_[(i + kPiecesAhead / 2) % kPiecesAhead];
      {
        const std::lock_guard lock(mutex_);
        piece.index = kNone;
        ++handedBack_;
        if (wanted->waiting == 0) wanted = nullptr;
      }
      if (wanted) wanted->freed.notify_all();
    }
  }

 private:
  static constexpr std::size_t kLargePage = 2u << 20;
  // The pieces fill whole large pages on their boundary, so that the system backs them with
  // a few fresh pages: pieces zero-filled page by page took 128 fresh pages for 512 KiB,
  // about 1.5 ms here before the first read.
  static constexpr std::size_t kRingSize = kPiecesAhead * kPieceSize;
  // Two readers beside the calling thread, and six once the work does something: measured
  // here on 8 processors, more readers slowed a read with no work (the legacy shape's 1M
  // lines: 30.9 ms with two, 33.4 with four and 35.2 with six), and work on the pieces wants
  // them (today's shape: 109 ms with two, 66 with four and 60 with six).
  static constexpr unsigned kReaders = 2;
  static constexpr unsigned kMostWorkingReaders = 6;
  static constexpr std::size_t kNone = std::numeric_limits<std::size_t>::max();
  struct Piece {
    std::size_t index = kNone;  // the piece the place holds, read and worked on; kNone: none
    std::size_t size = 0;       // its bytes, fewer than kPieceSize at the file's end
    ErrorCode error = 0;        // else its read failed
    unsigned waiting = 0;       // readers waiting on `freed` for half of the ring
    std::condition_variable freed;
  };

  // A reader: takes the next piece, waits for its place in the ring to be handed back, reads
  // the piece whole and does its work, until the file's end, a failed read or the stop. When
  // the ring is full it waits until half of it is free, on its piece's place: a wake-up for
  // every piece handed back cost the sink a system call each (1.6-2 ms on a 55 MB registry
  // here).
  void Read() {
    for (;;) {
      std::size_t i;
      {
        std::unique_lock lock(mutex_);
        if (stopped_ || next_ >= end_) return;
        i = next_++;
        Piece& piece = pieces_[i % kPiecesAhead];
        if (i >= handedBack_ + kPiecesAhead) {
          ++piece.waiting;
          piece.freed.wait(lock, [&] { return stopped_ || i < handedBack_ + kPiecesAhead / 2; });
          --piece.waiting;
        }
        if (stopped_) return;
      }
      ErrorCode error = 0;
      const std::size_t got = readAt_(std::uint64_t{i} * kPieceSize, Bytes(i), kPieceSize, error);
      const bool worked = error == 0 && got != 0 && work_ && work_(i, std::string_view(Bytes(i), got));
      bool wanted;  // the sink waits for a piece
      {
        const std::lock_guard lock(mutex_);
        worked_ = worked_ || worked;
        Piece& piece = pieces_[i % kPiecesAhead];
        piece.size = got;
        piece.error = error;
        piece.index = i;
        if (error != 0 || got < kPieceSize) end_ = std::min(end_, i + 1);
        wanted = sinkWaits_;
      }
      if (wanted) filled_.notify_one();
    }
  }

  // Starts readers up to `count` in all; as many as start, when not all do.
  void StartReaders(unsigned count) {
    try {
      while (readers_.size() < count) readers_.emplace_back([this] { Read(); });
    } catch (const std::system_error&) {
      mostReaders_ = static_cast<unsigned>(readers_.size());
    }
  }

  // The bytes of the ith piece.
  char* Bytes(std::size_t i) const { return ring_.get() + i % kPiecesAhead * kPieceSize; }

  const ReadAt& readAt_;
  const PieceWork& work_;
  const AlignedMemory ring_;
  Piece pieces_[kPiecesAhead];
  std::mutex mutex_;
  std::condition_variable filled_;  // a piece was read and worked on
  std::size_t next_ = 0;            // the next piece a reader takes
  std::size_t end_ = kNone;         // pieces past this one are not read: the file ended, or a read failed
  std::size_t handedBack_ = 0;      // pieces the sink is done with
  bool sinkWaits_ = false;
  bool worked_ = false;  // the work did something with a piece
  unsigned mostReaders_ = 0;
  bool stopped_ = false;
  std::vector<std::thread> readers_;  // last: they start once the rest is made
};

}  // namespace

ErrorCode ReadAheadPieces(const ReadAt& readAt, const PieceSink& sink, const PieceWork& work) {
  ReadAhead ahead(readAt, work);
  return ahead.Run(sink);
}

}  // namespace platform
