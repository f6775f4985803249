#include "conversion/registry/resaved_copy.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "conversion/registry/current_format.h"
#include "simd/byte_search.h"
#include "text/utf8.h"

namespace conversion {
namespace {

// Where the first line break (CR, LF or NUL) at or after `from` stands, or the text's size.
std::size_t BreakFrom(std::string_view text, std::size_t from) { return simd::FindAny<'\r', '\n', '\0'>(text, from); }

// A field's bytes in the rewritten line.
struct Span {
  std::size_t begin = 0;
  std::size_t end = 0;
  std::size_t size() const { return end - begin; }
};

bool Digits(std::string_view s) {
  return !s.empty() && std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// Puts zeros before the number `field` of `out` when it has one of the sizes `from` to
// `to`, up to `width` digits; returns whether it did.
bool Pad(std::string& out, Span field, std::size_t from, std::size_t to, std::size_t width) {
  const std::size_t size = field.size();
  if (size < from || size > to || !Digits(std::string_view(out).substr(field.begin, size))) return false;
  out.insert(field.begin, width - size, '0');
  return true;
}

// Appends the field of `line` that begins at `pos` to `out` without its quotes (a doubled
// quote inside them is one), setting `quoted` when it had them, and moves `pos` to the ";"
// behind it or to the line's end.
void AppendUnquoted(std::string_view line, std::size_t& pos, std::string& out, bool& quoted) {
  if (pos < line.size() && line[pos] == '"') {
    quoted = true;
    for (++pos;;) {
      const std::size_t quote = std::min(line.find('"', pos), line.size());
      out.append(line.substr(pos, quote - pos));
      pos = std::min(quote + 1, line.size());
      if (quote + 1 >= line.size() || line[quote + 1] != '"') break;
      out += '"';
      ++pos;
    }
  }
  const std::size_t separator = std::min(line.find(';', pos), line.size());
  out.append(line.substr(pos, separator - pos));
  pos = separator;
}

// The fields of a line that the rewrite looks at, as CopyFields wrote them.
struct CopiedFields {
  bool quoted = false;  // a field began with a quote
  std::size_t count = 0;
  Span from, to, capacity, inn, last;
};

// Appends the fields of `line` to `out`, each by AppendUnquoted, and notes where the fields
// looked at stand; `innField` is the ИНН's index.
CopiedFields CopyFields(std::string_view line, std::optional<std::size_t> innField, std::string& out) {
  CopiedFields f;
  Span beforeLast;
  std::size_t index = 0;
  for (std::size_t pos = 0;; ++index) {
    const std::size_t begin = out.size();
    AppendUnquoted(line, pos, out, f.quoted);
    const Span field{begin, out.size()};
    if (index == 1) f.from = field;
    if (index == 2) f.to = field;
    if (index == 3) f.capacity = field;
    if (index == innField) f.inn = field;
    beforeLast = f.last;
    f.last = field;
    if (pos == line.size()) break;
    out += ';';
    ++pos;
  }
  // A single ";" at the end opens no field.
  f.count = index + 1;
  if (f.count > 1 && f.last.size() == 0 && line.ends_with(';')) {
    --f.count;
    f.last = beforeLast;
  }
  return f;
}

// Puts the leading zeros back into From, To and the taxpayer number of the rewritten line
// `out`, from the right so that the spans to the left stay where they are; returns whether
// any was missing.
bool PadNumbers(std::string& out, const CopiedFields& f) {
  bool padded = false;
  if (f.inn.begin > f.to.end && (Pad(out, f.inn, 9, 9, 10) || Pad(out, f.inn, 11, 11, 12))) padded = true;
  if (Pad(out, f.to, 1, 6, 7)) padded = true;
  if (Pad(out, f.from, 1, 6, 7)) padded = true;
  return padded;
}

// The bytes of a word of eight are ASCII digits.
bool DigitWord(std::uint64_t w) {
  // A byte is a digit when neither it less 30 nor it plus 46 reaches 80.
  return (((w - 0x3030303030303030u) | (w + 0x4646464646464646u)) & 0x8080808080808080u) == 0;
}

std::uint64_t WordAt(const char* p) {
  std::uint64_t w;
  std::memcpy(&w, p, 8);
  return w;
}

// Seven digits and a ";" at p.
bool SevenDigitsField(const char* p) {
  const std::uint64_t w = WordAt(p);
  constexpr std::uint64_t kLast = std::uint64_t{0xFF} << 56;
  return (w & kLast) == std::uint64_t{';'} << 56 && DigitWord((w & ~kLast) | std::uint64_t{'0'} << 56);
}

}  // namespace

bool SpreadsheetNumber(std::string_view field) {
  if (field.empty() || field[0] < '0' || field[0] > '9') return false;
  bool form = false;
  for (const char c : field) {
    if (c == '.' || c == ',' || c == 'E' || c == 'e') {
      form = true;
    } else if ((c < '0' || c > '9') && c != '+' && c != '-') {
      return false;
    }
  }
  return form;
}

Rewritten RewriteResavedLine(std::string_view line, const ResavedShape& shape, std::string& out) {
  const std::size_t start = out.size();
  CopiedFields f = CopyFields(line, shape.innField, out);
  const auto text = [&](Span s) { return std::string_view(out).substr(s.begin, s.size()); };
  Rewritten done;
  for (const Span range : {f.from, f.to, f.capacity}) {
    if (range.begin > start && SpreadsheetNumber(text(range))) {
      done.damagedRange = text(range);
      out.resize(start);
      out += ';';
      return done;
    }
  }
  done.quoted = f.quoted;
  if (shape.innField && f.count > shape.headerFields) f.inn = f.last;
  if (f.inn.begin > f.to.end && SpreadsheetNumber(text(f.inn))) done.damagedInn = text(f.inn);
  done.padded = PadNumbers(out, f);
  return done;
}

bool ResavedCopy::Pass(std::string_view piece, const Feed& feed) {
  if (!fed_) return false;
  std::size_t pos = 0;
  if (state_ == State::Header) {
    const std::size_t end = BreakFrom(piece, 0);
    open_.append(piece.substr(0, end));
    if (end == piece.size()) return true;
    Header(open_);
    open_.clear();
    if (state_ == State::Off) return FeedOut(feed) && (fed_ = feed(piece.substr(end)));
    pos = PassBreak(piece, end);
  } else if (state_ != State::On) {
    return fed_ = feed(piece);
  }
  if (afterCr_ && pos < piece.size()) {  // the LF of a CR LF that the last piece ended in
    afterCr_ = false;
    if (piece[pos] == '\n') out_ += piece[pos++];
  }
  if (!open_.empty() && pos < piece.size()) {
    const std::size_t end = BreakFrom(piece, pos);
    open_.append(piece.substr(pos, end - pos));
    if (end == piece.size()) return true;
    EndLine(open_);
    open_.clear();
    pos = PassBreak(piece, end);
  }
  const std::string_view rest = piece.substr(pos);
  if (state_ == State::Ended || rest.find('\0') != std::string_view::npos) {
    Rewrite(rest);
    return FeedOut(feed);
  }
  const std::size_t last = rest.find_last_of("\r\n");
  if (last == std::string_view::npos) {
    open_.append(rest);
    return FeedOut(feed);
  }
  const std::string_view lines = rest.substr(0, last + 1);
  if (Unchanged(lines)) {
    if (!FeedOut(feed) || !(fed_ = feed(lines))) return false;
  } else {
    Rewrite(lines);
    if (!FeedOut(feed)) return false;
  }
  afterCr_ = last + 1 == rest.size() && rest[last] == '\r';
  open_.append(rest.substr(last + 1));
  return true;
}

void ResavedCopy::Finish(const Feed& feed) {
  if (!fed_) return;
  if (state_ == State::Header) {
    if (open_.empty()) return;
    Header(open_);
  } else if (state_ == State::On && !open_.empty()) {
    EndLine(open_);
  }
  open_.clear();
  FeedOut(feed);
}

void ResavedCopy::Header(std::string_view header) {
  const bool mend = reading_ == Reading::AsSpreadsheet ||
                    (reading_ == Reading::AsHeaderShows && ShapeOfHeader(header) == RegistryShape::Current);
  if (!mend) {
    state_ = State::Off;
    out_.append(header);
    return;
  }
  state_ = State::On;
  mends_ = true;
  if (header.starts_with(text::kByteOrderMark)) {
    out_.append(text::kByteOrderMark);
    header.remove_prefix(text::kByteOrderMark.size());
  }
  const std::size_t start = out_.size();
  CopyFields(header, std::nullopt, out_);
  const std::string_view written = std::string_view(out_).substr(start);
  shape_ = {FieldCount(written), InnFieldOf(written)};
  innLast_ = shape_.innField && *shape_.innField + 1 == shape_.headerFields;
  line_ = 2;
}

std::size_t ResavedCopy::PassBreak(std::string_view text, std::size_t end) {
  out_ += text[end];
  if (text[end] == '\0') {
    state_ = State::Ended;
  } else if (text[end] == '\r' && end + 1 == text.size()) {
    afterCr_ = true;
  } else if (text[end] == '\r' && text[end + 1] == '\n') {
    out_ += '\n';
    return end + 2;
  }
  return end + 1;
}

bool ResavedCopy::PublishedLine(std::string_view line) const {
  if (line.empty()) return true;
  // The publications' form: a code of three bytes, From and To of seven digits, a capacity
  // of digits.
  if (line.size() < 28 || line[3] != ';' || !SevenDigitsField(line.data() + 4) || !SevenDigitsField(line.data() + 12)) {
    return false;
  }
  std::size_t capacity = 20;
  while (capacity < line.size() && line[capacity] >= '0' && line[capacity] <= '9') ++capacity;
  if (capacity == 20 || capacity == line.size() || line[capacity] != ';') return false;
  if (!shape_.innField) return true;
  if (!innLast_) return false;
  // The ИНН, the last field: ten or twelve digits, as the publications write it.
  const char* const end = line.data() + line.size();
  if (!DigitWord(WordAt(end - 8))) return false;
  const auto digit = [](char c) { return c >= '0' && c <= '9'; };
  if (end[-11] == ';') return digit(end[-10]) && digit(end[-9]);
  return end[-13] == ';' && DigitWord(WordAt(end - 12));
}

bool ResavedCopy::Unchanged(std::string_view text) {
  std::size_t lines = 0;
  std::size_t start = 0;  // of the line being looked at
  bool same = true;
  // A block's quotes and its bytes up to CR: the line breaks among them.
  simd::ForEachWideBlock<'"', '\r'>(text, 0, [&](std::size_t block, std::uint64_t quotes, std::uint64_t low) {
    for (std::uint64_t marks = quotes | low; marks != 0; marks &= marks - 1) {
      const std::size_t at = block + static_cast<std::size_t>(__builtin_ctzll(marks));
      const char c = text[at];
      if (c == '"') {
        // A quote that begins a field.
        if (at == start || text[at - 1] == ';') return same = false;
      } else if (c == '\n' && at == start && at > 0 && text[at - 1] == '\r') {
        start = at + 1;  // the LF of a CR LF
      } else if (c == '\r' || c == '\n') {
        if (!PublishedLine(text.substr(start, at - start))) return same = false;
        ++lines;
        start = at + 1;
      }
    }
    return true;
  });
  if (same) line_ += lines;
  return same;
}

void ResavedCopy::Rewrite(std::string_view text) {
  for (std::size_t pos = 0; pos < text.size();) {
    if (state_ == State::Ended) {
      out_.append(text.substr(pos));
      return;
    }
    // Empty lines hold nothing to rewrite: a run of CR and LF goes on as it is, counted.
    const std::size_t filled = simd::FindOther<'\r', '\n'>(text, pos);
    for (std::size_t k = pos; k < filled; ++k) line_ += text[k] == '\r' || k == pos || text[k - 1] != '\r';
    if (filled > pos && text[filled - 1] == '\r' && filled == text.size()) afterCr_ = true;
    out_.append(text.substr(pos, filled - pos));
    pos = filled;
    if (pos == text.size()) return;
    const std::size_t end = BreakFrom(text, pos);
    if (end == text.size()) {
      open_.append(text.substr(pos));
      return;
    }
    if (end > pos || text[end] != '\0') EndLine(text.substr(pos, end - pos));
    pos = PassBreak(text, end);
  }
}

void ResavedCopy::EndLine(std::string_view line) {
  const Rewritten rewritten = RewriteResavedLine(line, shape_, out_);
  counts_.quoted += rewritten.quoted;
  counts_.padded += rewritten.padded;
  if (!rewritten.damagedInn.empty()) Note(counts_.inn, rewritten.damagedInn);
  if (!rewritten.damagedRange.empty()) Note(counts_.range, rewritten.damagedRange);
  ++line_;
}

void ResavedCopy::Note(Damage& damage, const std::string& field) {
  if (damage.records++ != 0) return;
  damage.firstLine = line_;
  damage.firstField = field;
}

bool ResavedCopy::FeedOut(const Feed& feed) {
  if (out_.empty()) return true;
  fed_ = feed(out_);
  out_.clear();
  return fed_;
}

}  // namespace conversion
