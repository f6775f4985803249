#pragma once
// A registry of today's shape as a spreadsheet program saves it again: every field that holds
// a quote or a ";" put in quotes with its quotes doubled, and the numbers stripped of their
// leading zeros. Its record lines are written back into the bytes the regulator published,
// so that everything read after them reads the publication.

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace conversion {

/// The records of a re-saved copy that its rewrite changed, by kind.
struct ResavedCounts {
  std::size_t quoted = 0;  ///< records with a field in quotes
  std::size_t padded = 0;  ///< records with a number whose leading zeros were put back
  bool any() const { return quoted != 0 || padded != 0; }
  bool operator==(const ResavedCounts&) const = default;
};

/// What the rewrite of a record line needs of the header.
struct ResavedShape {
  std::size_t headerFields = 0;         ///< the header's fields
  std::optional<std::size_t> innField;  ///< the index of its ИНН field
};

/// Whether a record line shows a spreadsheet's quoting: a field that begins with `"`, ends
/// at a quote not doubled that the line's end or a ";" follows, and holds a doubled quote or
/// a ";". The publications' names hold bare quotes (ООО "Т2 Мобайл"), never such a field.
bool ShowsResave(std::string_view line);

/// Which kinds of change a rewritten line had.
struct Rewritten {
  bool quoted = false;
  bool padded = false;
};

/// Appends the publication's line of a re-saved record line to `out`. A field that begins
/// with `"` is read as a quoted field of RFC 4180: up to the quote that is not doubled, `""`
/// inside giving one quote and a ";" inside being text, what follows the closing quote up to
/// the next ";" kept as it stands; a field that ends the line inside its quotes ends there.
/// Other fields are copied. A From or To (the second and third field) of one to six digits
/// gets its leading zeros back to seven digits, and a taxpayer number of 9 or 11 digits its
/// one to 10 or 12; the number is the field the header names ИНН, or the last field of a
/// line with more fields than the header.
Rewritten RewriteResavedLine(std::string_view line, const ResavedShape& shape, std::string& out);

/// Stands between a registry file's pieces and their reading. A file whose header shows
/// today's shape (ShapeOfHeader) and one of whose record lines in its first kLookedAt bytes
/// shows a spreadsheet's quoting (ShowsResave) is a re-saved copy: each of its record lines
/// is handed on rewritten (RewriteResavedLine), the header and every line break as they are,
/// so that lines keep their numbers; from a NUL on, the bytes go on as they are. Any other
/// file goes on in its own pieces, untouched.
class ResavedCopy {
 public:
  /// Takes text and returns false when no more is wanted.
  using Feed = std::function<bool(std::string_view text)>;

  static constexpr std::size_t kLookedAt = std::size_t{64} << 10;

  /// Whether a copy may be rewritten: AsItIs passes every piece on as it is (the legacy
  /// reading).
  enum class Pieces { MayRewrite, AsItIs };

  explicit ResavedCopy(Pieces pieces) : state_(pieces == Pieces::MayRewrite ? State::Looking : State::Off) {}

  /// Hands the piece on to `feed`, held back while the file's start is looked at; returns
  /// false once `feed` has.
  bool Pass(std::string_view piece, const Feed& feed);

  /// Hands on what is held back, at the file's end.
  void Finish(const Feed& feed);

  /// What the rewrite changed; none in a file that is no re-saved copy.
  const ResavedCounts& counts() const { return counts_; }

 private:
  enum class State { Looking, Off, On };

  /// Decides from the file's first kLookedAt bytes, which `start` begins with; `whole`:
  /// `start` is the whole file.
  void Decide(std::string_view start, bool whole);
  /// Hands on what is held back: rewritten, or as the pieces came.
  bool HandHeld(const Feed& feed);
  /// Rewrites the text's lines into out_, the last one kept open when no break ends it.
  void Rewrite(std::string_view text);
  void EndLine(std::string_view line);
  bool FeedOut(const Feed& feed);

  State state_;
  bool fed_ = true;  // feed has not yet refused
  std::string held_;
  std::vector<std::size_t> heldEnds_;  // where each piece held back ends in held_
  ResavedShape shape_;
  bool headerSeen_ = false;
  bool ended_ = false;  // a NUL was passed
  std::string open_;    // a line not yet ended
  std::string out_;
  ResavedCounts counts_;
};

}  // namespace conversion
