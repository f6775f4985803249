#pragma once
// Plain text: the characters the registry is made of, in UTF-8 ASCII, the letters А..я and Ёё,
// and the quotes « ». The rule byte by byte, and for a vector of bytes written once over the vector
// types of vector.h and avx512.h. Internal linkage, as vector.h explains.

namespace simd {
namespace {

/// Plain text byte by byte: a byte is plain behind the one before it when it is ASCII or a
/// lead (C2, D0, D1) behind anything but a lead, or behind a lead its character's second byte
/// (C2 AB, C2 BB, D0 81, D0 90..BF, D1 80..8F, D1 91). So a lead with no character behind it
/// shows at the byte behind it, the line break when it ends a line.
[[gnu::always_inline]] inline bool PlainByte(unsigned char before, unsigned char c) {
  if (before == 0xC2) return c == 0xAB || c == 0xBB;
  if (before == 0xD0) return c == 0x81 || (c >= 0x90 && c <= 0xBF);
  if (before == 0xD1) return (c >= 0x80 && c <= 0x8F) || c == 0x91;
  return c < 0x80 || c == 0xC2 || c == 0xD0 || c == 0xD1;
}

/// The Windows-1251 byte of a plain character's two bytes.
[[gnu::always_inline]] inline unsigned char PlainCharacter(unsigned char lead, unsigned char second) {
  if (lead == 0xC2) return second;                                                         // « »
  if (second == 0x81 || second == 0x91) return static_cast<unsigned char>(second + 0x27);  // Ё ё
  return static_cast<unsigned char>(second + (lead == 0xD0 ? 0x30 : 0x70));                // А..п, р..я
}

/// What a vector of bytes `v` behind the bytes `before` (v's bytes one position earlier)
/// holds of plain text: the bytes that are not plain (PlainByte), the leads, and per byte
/// what is added to a character's second byte to give its Windows-1251 byte.
template <class Bytes>
struct PlainBytes {
  decltype(Bytes().Eq(0)) notPlain;
  decltype(Bytes().Eq(0)) leads;
  Bytes added;
};

template <class Bytes>
[[gnu::always_inline]] inline PlainBytes<Bytes> LookAtPlain(Bytes v, Bytes before) {
  const auto afterC2 = before.Eq(0xC2);
  const auto afterD0 = before.Eq(0xD0);
  const auto afterD1 = before.Eq(0xD1);
  // А..я: a letter's second byte less 90, with 40 added behind D1, is 00..3F for D0 90..BF and
  // D1 80..8F alike; a second byte is 80..BF, signed below C0.
  const Bytes letterAdded = Bytes::Splat(0x30) + Bytes::Splat(0x40).Where(afterD1);
  const Bytes offset = v + letterAdded - Bytes::Splat(0xC0);
  const auto yo = (afterD0 & v.Eq(0x81)) | (afterD1 & v.Eq(0x91));  // Ё ё
  const auto quote = afterC2 & (v & Bytes::Splat(0xEF)).Eq(0xAB);   // « »
  const auto second = ((afterD0 | afterD1) & offset.AtMost(0x3F) & v.SignedBelow(0xC0)) | yo | quote;
  const auto leads = (v & Bytes::Splat(0xFE)).Eq(0xD0) | v.Eq(0xC2);
  const auto leadBefore = afterC2 | afterD0 | afterD1;
  const Bytes plainAdded = letterAdded - letterAdded.Where(yo | afterC2) + Bytes::Splat(0x27).Where(yo);
  return {(v.High().AndNot(leads) | leadBefore).AndNot(second), leads, plainAdded};
}

/// LookAtPlain for text of ASCII and the letters А..я alone, the common case: its notPlain
/// says yes also at the other plain characters and at every byte behind a C2, so that where
/// it finds nothing LookAtPlain would find the same.
template <class Bytes>
[[gnu::always_inline]] inline PlainBytes<Bytes> LookAtLetters(Bytes v, Bytes before) {
  const auto leads = (v & Bytes::Splat(0xFE)).Eq(0xD0);
  const auto leadBefore = (before & Bytes::Splat(0xFE)).Eq(0xD0);
  const Bytes added = Bytes::Splat(0x30) + Bytes::Splat(0x40).Where(before.Eq(0xD1));
  const Bytes offset = v + added - Bytes::Splat(0xC0);
  const auto letter = leadBefore & offset.AtMost(0x3F) & v.SignedBelow(0xC0);
  return {(v.High().AndNot(leads) | leadBefore | before.Eq(0xC2)).AndNot(letter), leads, added};
}

/// PlainByte for each byte of `v` behind the bytes `before`: yes where a byte is not plain.
/// The letters' test first: the full one only where it finds something.
template <class Bytes>
[[gnu::always_inline]] inline auto NotPlain(Bytes v, Bytes before) {
  const auto letters = LookAtLetters(v, before).notPlain;
  if (letters.Bits() == 0) [[likely]]
    return letters;
  return LookAtPlain(v, before).notPlain;
}

}  // namespace
}  // namespace simd
