#pragma once
// Reading a large file ahead on other threads while the calling thread works on its pieces:
// the ring of pieces and its threads, for each system's read at an offset.

#include <cstddef>
#include <cstdint>
#include <functional>

#include "platform/platform.h"

namespace platform {

// Pieces small enough to stay in the processor's second-level cache while they are scanned:
// 128 KiB measured a few per cent faster than 1 MiB.
constexpr std::size_t kPieceSize = 128 << 10;

// Below this size the other threads' start costs about what the overlap gains (1.5 and
// 3.6 MB files came out even): the registries as published (2 to 4 MB) are read on the
// calling thread alone.
constexpr std::uint64_t kReadAheadFrom = std::uint64_t{16} << 20;

/// Reads `size` bytes of an open file from `offset` into `into`, on any thread, all of them
/// unless the file ends first: returns the bytes read, or sets `error`.
using ReadAt = std::function<std::size_t(std::uint64_t offset, char* into, std::size_t size, ErrorCode& error)>;

/// Reads a file from its start through `readAt` into pieces of kPieceSize, on threads of its
/// own, each taking the next piece and doing its work there (see PieceWork): the system's
/// copies of the next pieces, and the work on them, overlap the sink's work on this one.
/// Copying alone from the system's cache took 50 ms on one thread and 12-17 ms on four to
/// eight for a 186 MB file here. Hands each piece to the sink, in order and on the calling
/// thread, until the file ends or the sink says no more; returns 0 or the failed read's
/// error code.
ErrorCode ReadAheadPieces(const ReadAt& readAt, const PieceSink& sink, const PieceWork& work);

}  // namespace platform
