/*
 * Keeps a growing text in page-aligned memory: Append asks ReserveMore for room, and Reserve alone
 * allocates, copies the text over and sets the new capacity.
 */
#include "conversion/result/result_text.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "platform/platform.h"

namespace conversion {
namespace {

constexpr std::size_t kPage = 4096;

}  // namespace

ResultText::ResultText(ResultText&& other) noexcept
    : memory_(std::move(other.memory_)),
      size_(std::exchange(other.size_, 0)),
      capacity_(std::exchange(other.capacity_, 0)) {}

// The other's capacity goes to zero with its memory, so its next Append allocates afresh.
ResultText& ResultText::operator=(ResultText&& other) noexcept {
  memory_ = std::move(other.memory_);
  size_ = std::exchange(other.size_, 0);
  capacity_ = std::exchange(other.capacity_, 0);
  return *this;
}

void ResultText::Reserve(std::size_t capacity) {
  if (capacity <= capacity_) return;
  const std::size_t alignment = capacity >= platform::kLargePage ? platform::kLargePage : kPage;
  // Rounds up to whole pages: with 4096-byte pages, 5000 becomes 8192.
  capacity = (capacity + alignment - 1) / alignment * alignment;
  platform::AlignedMemory memory = platform::NewAlignedMemory(capacity, alignment);
  if (size_ > 0) std::memcpy(memory.get(), memory_.get(), size_);
  memory_ = std::move(memory);
  capacity_ = capacity;
}

void ResultText::ReserveMore(std::size_t more) {
  // Written as a subtraction, which cannot wrap because size_ stays within capacity_.
  if (more > capacity_ - size_) Reserve(std::max(size_ + more, 2 * capacity_));
}

// The bytes must lie outside this text, as growing releases the old memory before the copy.
void ResultText::Append(std::string_view bytes) {
  if (bytes.empty()) return;
  ReserveMore(bytes.size());
  std::memcpy(memory_.get() + size_, bytes.data(), bytes.size());
  size_ += bytes.size();
}

}  // namespace conversion
