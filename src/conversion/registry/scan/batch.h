#pragma once
// What one call of the registry scan's hot loop takes and hands back.

#include <cstddef>

namespace conversion {

/// A field the scan did not look for.
inline constexpr std::size_t kUnknownField = ~std::size_t{0};

/// Most lines one call hands back before it returns.
inline constexpr std::size_t kScanBatchLines = 512;

/// A line that the scan hands back, by positions in the piece. Trivial, so that a scanner's
/// room for a batch of them is not filled in before each scan.
struct ScanLine {
  std::size_t begin;      ///< the line's first byte
  std::size_t end;        ///< the break (CR, LF or NUL) behind it; for a line of fields read
                          ///< to its sixth ";" only, that ";"
  std::size_t lineEnd;    ///< the break behind the line, the fields cut off included
  std::size_t nameBegin;  ///< the fifth field, untrimmed, when exact is false
  std::size_t nameEnd;
  std::size_t number;  ///< the line's number among the lines the batch counted, from 1
  bool exact;          ///< the line is to be read by the step-by-step rules: it holds a tab,
                       ///< or the scan looks for plain text and it holds other bytes
  bool named;          ///< ScanMode::nameStarts wants its name (see ScanMode::keepUnnamed)
  /// The taxpayer number's field (ScanMode::innField), untrimmed, when the scan found it
  /// from its masks: the line's last field. innBegin is kUnknownField otherwise.
  std::size_t innBegin;
  std::size_t innEnd;
};

/// How the scan reads a line's fields.
struct ScanMode {
  bool firstSixFields = false;  ///< a line's fields end before its sixth ";"
  bool plainText = false;       ///< a line that is not plain text is to be read exactly
  /// When set, a line of six fields whose fifth field, untrimmed, begins with a byte `b`
  /// for which nameStarts[b] is false is only counted: no record of it is wanted. With
  /// plainText a character of two bytes counts as its Windows-1251 byte.
  const bool* nameStarts = nullptr;
  /// Such lines are handed back too, marked not named, when they may still be wanted by
  /// their taxpayer number.
  bool keepUnnamed = false;
  /// The index of the taxpayer number's field, whose bounds a line of six fields is handed
  /// back with where the scan finds them (ScanLine::innBegin); kUnknownField: none.
  std::size_t innField = kUnknownField;

  bool operator==(const ScanMode&) const = default;
};

/// One piece being scanned for complete lines from `pos`, a line's start. A call counts each
/// complete line (one that ends at a CR, LF or NUL inside the piece) in `lines`, and hands
/// back in `out` those of six fields (those mode.nameStarts wants) and those to be read
/// exactly. It returns when `out` is full, at the first NUL (setting `ended`), or when no
/// complete line is left; `pos` is then where the next line begins, or the piece's size.
/// Behind a CR an LF is passed over; `afterCr` is set when a CR is the piece's last byte, so
/// that an LF first in the next piece is passed over.
/// With `mode.firstSixFields` a line of six or more fields is read as its first six. Plain
/// text is ASCII, the letters А..я and Ёё and the quotes « » in UTF-8 (simd/plain_text.h); with `mode.plainText`
/// a line with any other byte, a lead last in the line among them, is to be read exactly.
struct ScanBatch {
  const char* text;
  std::size_t size;
  std::size_t pos = 0;
  std::size_t lines = 0;
  bool ended = false;
  bool afterCr = false;
  ScanMode mode = {};
  ScanLine* out;
  std::size_t count = 0;
};

}  // namespace conversion
