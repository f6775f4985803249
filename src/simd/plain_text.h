#pragma once
// Plain text: the bytes the registry is made of, ASCII and the letters А..я in UTF-8 (D0 90..BF,
// D1 80..8F). The rule byte by byte, and for a vector of bytes written once over the vector
// types of vector.h and avx512.h. Internal linkage, as vector.h explains.

namespace simd {
namespace {

/// Plain text byte by byte: a byte is plain behind the one before it when it is ASCII or a
/// lead D0 or D1 behind anything but a lead, or behind a lead its letter's second byte. So a
/// lead with no letter behind it shows at the byte behind it, the line break when it ends a
/// line.
[[gnu::always_inline]] inline bool PlainByte(unsigned char before, unsigned char c) {
  if (before == 0xD0) return c >= 0x90 && c <= 0xBF;
  if (before == 0xD1) return c >= 0x80 && c <= 0x8F;
  return c < 0x80 || c == 0xD0 || c == 0xD1;
}

/// PlainByte for each byte of `v` behind the bytes `before` (v's bytes one position earlier):
/// yes where a byte is not plain.
template <class Bytes>
[[gnu::always_inline]] inline auto NotPlain(Bytes v, Bytes before) {
  const auto lead = (v & Bytes::Splat(0xFE)).Eq(0xD0);
  const auto leadBefore = (before & Bytes::Splat(0xFE)).Eq(0xD0);
  // A letter's second byte less 90, with 40 added behind D1, is 00..3F for D0 90..BF and D1
  // 80..8F alike; a second byte is 80..BF, signed below C0.
  const Bytes offset = v + Bytes::Splat(0x40).Where(before.Eq(0xD1)) - Bytes::Splat(0x90);
  const auto letter = leadBefore & offset.AtMost(0x3F) & v.SignedBelow(0xC0);
  return (v.High().AndNot(lead) | leadBefore).AndNot(letter);
}

}  // namespace
}  // namespace simd
