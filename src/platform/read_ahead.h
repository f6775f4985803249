#pragma once
// Reading a large file ahead on a second thread while the calling thread works on its pieces.

#include <cstddef>
#include <cstdint>

#include "platform/platform.h"

namespace platform {

// Pieces small enough to stay in the processor's second-level cache while they are scanned:
// 128 KiB measured a few per cent faster than 1 MiB.
constexpr std::size_t kPieceSize = 128 << 10;

// Below this size the second thread's start costs about what the overlap gains (1.5 and
// 3.6 MB files came out even): the registries as published (2 to 4 MB) are read on the
// calling thread alone.
constexpr std::uint64_t kReadAheadFrom = std::uint64_t{16} << 20;

/// Reads the open file `fd` from its offset on a second thread into pieces of kPieceSize
/// taken in turn, so that the system's copy of the next pieces overlaps the work on this one
/// (up to a quarter of a conversion of a large registry here). Hands each piece to the sink,
/// in order and on the calling thread, until the file ends or the sink says no more; returns
/// 0 or the failed read's error code.
ErrorCode ReadAheadPieces(int fd, const PieceSink& sink);

}  // namespace platform
