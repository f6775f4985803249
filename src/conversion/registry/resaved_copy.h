#pragma once
// A registry read as a spreadsheet program writes it when it saves one again: every field
// that begins with a quote is a quoted field of RFC 4180 (`"ООО ""Т2 Мобайл"""`), and the
// numbers have lost their leading zeros. Its lines are written back into the bytes the
// regulator published, so that everything read after them reads the publication.

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace conversion {

/// Records whose field a spreadsheet wrote as a number of its own form, beyond mending.
struct Damage {
  std::size_t records = 0;
  std::size_t firstLine = 0;  ///< the first such record's line, from 1 (the header's)
  std::string firstField;     ///< its field, in the file's encoding
  bool operator==(const Damage&) const = default;
};

/// The records of a registry that its reading as a spreadsheet's copy changed, by kind.
struct ResavedCounts {
  std::size_t quoted = 0;  ///< records with a field in quotes
  std::size_t padded = 0;  ///< records with a number whose leading zeros were put back
  Damage inn;              ///< records whose ИНН field is damaged
  Damage range;            ///< records whose From, To or capacity is damaged: none of them is kept
  /// Whether the registry is a spreadsheet's copy that was mended.
  bool any() const { return quoted != 0 || padded != 0; }
  bool operator==(const ResavedCounts&) const = default;
};

/// What the rewrite of a record line needs of the header.
struct ResavedShape {
  std::size_t headerFields = 0;         ///< the header's fields
  std::optional<std::size_t> innField;  ///< the index of its ИНН field
};

/// Whether a field is a number as a spreadsheet writes it in its own form, which no
/// publication has: digits with a decimal point, a comma or an exponent (`7.744E+09`).
bool SpreadsheetNumber(std::string_view field);

/// What the rewrite of a line did.
struct Rewritten {
  bool quoted = false;
  bool padded = false;
  std::string damagedInn;    ///< the ИНН field when it is a SpreadsheetNumber
  std::string damagedRange;  ///< the first of From, To and capacity that is one
};

/// Appends the publication's line of a record line as a spreadsheet writes it to `out`. A
/// field that begins with `"` is read as a quoted field of RFC 4180: up to the quote that is
/// not doubled, `""` inside giving one quote and a ";" inside being text, what follows the
/// closing quote up to the next ";" kept as it stands; a field that ends the line inside its
/// quotes ends there. Other fields are copied. A From or To (the second and third field) of
/// one to six digits gets its leading zeros back to seven digits, and a taxpayer number of 9
/// or 11 digits its one to 10 or 12; the number is the field the header names ИНН, or the
/// last field of a line with more fields than the header. A line whose From, To or capacity
/// (the fourth field) is a SpreadsheetNumber is written as a lone ";", a line of no record:
/// no record is kept of a range that is not known.
Rewritten RewriteResavedLine(std::string_view line, const ResavedShape& shape, std::string& out);

/// Stands between a registry file's pieces and their reading. Where the file is read as a
/// spreadsheet writes it, its header is written back (a field in quotes read as RFC 4180
/// reads it) and each record line by RewriteResavedLine, every line break as it is, so that
/// lines keep their numbers; from a NUL on, the bytes go on as they are. Lines that read the
/// same either way (the publications' own, every number in seven digits and no field that
/// begins with a quote) go on in the file's own pieces. Otherwise every piece goes on as it is.
class ResavedCopy {
 public:
  /// Takes text and returns false when no more is wanted.
  using Feed = std::function<bool(std::string_view text)>;

  enum class Reading {
    AsItIs,         ///< the legacy reading: every piece as it is
    AsSpreadsheet,  ///< every line as a spreadsheet writes it
    AsHeaderShows,  ///< as a spreadsheet writes it when the header shows today's shape
                    ///< (ShapeOfHeader, a header in quotes included), else as it is
  };

  explicit ResavedCopy(Reading reading)
      : reading_(reading), state_(reading == Reading::AsItIs ? State::Off : State::Header) {}

  /// Hands the piece on to `feed`; returns false once `feed` has.
  bool Pass(std::string_view piece, const Feed& feed);

  /// Hands on the line still open, at the file's end.
  void Finish(const Feed& feed);

  /// Whether the lines are read as a spreadsheet writes them; known once the header has been
  /// handed on.
  bool mends() const { return mends_; }

  /// What the reading changed and found; none where nothing was mended.
  const ResavedCounts& counts() const { return counts_; }

 private:
  enum class State { Header, Off, On, Ended };

  /// Decides at the header how the lines are read, and writes the header back.
  void Header(std::string_view header);
  /// Appends the line break at `end` of `text` to out_, with the LF of a CR LF, and returns
  /// where the next line begins.
  std::size_t PassBreak(std::string_view text, std::size_t end);
  /// Whether a record line is in the publications' form, which reads the same either way:
  /// told from a few words at its start and its last field, a field that begins with a
  /// quote aside (Unchanged looks for those).
  bool PublishedLine(std::string_view line) const;
  /// Whether the lines of `text`, which ends at a line break, all read the same either way;
  /// they are then counted.
  bool Unchanged(std::string_view text);
  /// Rewrites the lines of `text` into out_, the last one kept open when no break ends it.
  void Rewrite(std::string_view text);
  void EndLine(std::string_view line);
  /// Counts a record of a kind of damage, noting the first.
  void Note(Damage& damage, const std::string& field);
  bool FeedOut(const Feed& feed);

  Reading reading_;
  State state_;
  bool mends_ = false;
  bool fed_ = true;       // feed has not yet refused
  bool afterCr_ = false;  // the last byte passed on was a CR
  ResavedShape shape_;
  bool innLast_ = false;  // the ИНН is the header's last field
  std::size_t line_ = 1;  // the number of the line being read
  std::string open_;      // a line not yet ended
  std::string out_;
  ResavedCounts counts_;
};

}  // namespace conversion
