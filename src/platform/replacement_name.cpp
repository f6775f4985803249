/*
 * Builds a sibling name from the path's text alone, without touching the disk, so a caller that
 * finds the name taken calls again.
 */
#include "platform/replacement_name.h"

#include <algorithm>
#include <random>

namespace platform {

std::string ReplacementName(const std::string& path, std::string_view separators) {
  const std::size_t cut = path.find_last_of(separators);
  // With no separator the whole path is the file part; "a/b.txt" cut at '/' gives 2.
  const std::size_t fileStart = cut == std::string::npos ? 0 : cut + 1;
  std::size_t kept = std::min(path.size() - fileStart, kReplacementNameKept);
  // Never half a character: the bytes that continue one (10xxxxxx) go with it.
  while (kept > 0 && kept < path.size() - fileStart &&
         (static_cast<unsigned char>(path[fileStart + kept]) & 0xC0) == 0x80) {
    // A three-byte character starting at byte 99 takes kept from 100 to 99.
    --kept;
  }
  std::string name = path.substr(0, fileStart) + "." + path.substr(fileStart, kept) + ".";
  static constexpr char kLetters[] = "0123456789abcdefghijklmnopqrstuvwxyz";
  std::random_device random;
  // Both bounds are inclusive: sizeof counts the closing zero, so 37 - 2 = 35 is the index of 'z'.
  std::uniform_int_distribution<std::size_t> letter(0, sizeof kLetters - 2);
  for (int i = 0; i < 6; ++i) name += kLetters[letter(random)];
  return name;
}

}  // namespace platform
