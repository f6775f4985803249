#pragma once
// The result file's bytes as they are built, in memory laid out for the system.

#include <cstddef>
#include <string_view>

#include "platform/platform.h"

namespace conversion {

/// A growing text whose memory begins on a page's boundary, and on a large page's once it
/// holds that much: the system can then back it with large pages from its first byte (a
/// fresh page is costly on some machines) and write it to disk straight from it.
class ResultText {
 public:
  ResultText() = default;
  /// The text moves with its memory; the one moved from is left empty.
  ResultText(ResultText&& other) noexcept;
  ResultText& operator=(ResultText&& other) noexcept;

  /// Room for at least `capacity` bytes in all; the text is kept.
  void Reserve(std::size_t capacity);

  /// Room for `more` bytes behind the text, growing it by doubling when it is too small.
  void ReserveMore(std::size_t more);

  /// Appends the bytes, growing the room by doubling when it is full.
  void Append(std::string_view bytes);

  void Clear() { size_ = 0; }
  std::size_t size() const { return size_; }
  std::size_t capacity() const { return capacity_; }
  std::string_view view() const { return {memory_.get(), size_}; }
  operator std::string_view() const { return view(); }

  friend bool operator==(const ResultText& text, std::string_view bytes) { return text.view() == bytes; }

 private:
  platform::AlignedMemory memory_;
  std::size_t size_ = 0;
  std::size_t capacity_ = 0;
};

}  // namespace conversion
