#pragma once
// Reading a large file ahead on one thread of its own while the calling thread takes its
// pieces: the ring of pieces and its reader, for each system's read at an offset.

#include <cstddef>
#include <cstdint>
#include <functional>

#include "platform/platform.h"

namespace platform {

// Below this size the reader's start costs about what the overlap gains, so a smaller file is
// read on the calling thread alone.
constexpr std::uint64_t kReadAheadFrom = std::uint64_t{16} << 20;

/// Reads `size` bytes of an open file from `offset` into `into`, all of them unless the file
/// ends first: returns the bytes read, or sets `error`. Called on the reader's thread.
using ReadAt = std::function<std::size_t(std::uint64_t offset, char* into, std::size_t size, ErrorCode& error)>;

/// Reads a file from its start through `readAt` into pieces of kPieceSize on a thread of its
/// own, so that the system's copy of the next pieces overlaps the sink's work on this one, and
/// hands each piece to the sink, in order and on the calling thread, until the file ends or
/// the sink says no more; returns 0 or the failed read's error code. Where no thread can be
/// started, the calling thread reads the pieces itself.
ErrorCode ReadAheadPieces(const ReadAt& readAt, const PieceSink& sink);

}  // namespace platform
