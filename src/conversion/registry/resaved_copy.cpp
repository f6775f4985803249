#include "conversion/registry/resaved_copy.h"

#include <algorithm>

#include "conversion/registry/current_format.h"
#include "simd/byte_search.h"
#include "text/utf8.h"

namespace conversion {
namespace {

constexpr std::string_view kBreaks("\r\n\0", 3);  // a line ends at CR, LF or NUL

// Where the first line break (kBreaks) at or after `from` stands, or the text's size.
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

// The fields of a rewritten line whose leading zeros a spreadsheet drops.
struct NumberFields {
  Span from;
  Span to;
  Span inn;
};

// Puts the leading zeros back into From, To and the taxpayer number of the rewritten line
// `out`, from the right so that the spans to the left stay where they are; returns whether
// any was missing.
bool PadNumbers(std::string& out, const NumberFields& numbers) {
  bool padded = false;
  if (numbers.inn.begin > numbers.to.end && (Pad(out, numbers.inn, 9, 9, 10) || Pad(out, numbers.inn, 11, 11, 12))) {
    padded = true;
  }
  if (Pad(out, numbers.to, 1, 6, 7)) padded = true;
  if (Pad(out, numbers.from, 1, 6, 7)) padded = true;
  return padded;
}

}  // namespace

bool ShowsResave(std::string_view line) {
  for (std::size_t pos = 0; pos <= line.size();) {
    if (pos < line.size() && line[pos] == '"') {
      bool quoting = false;  // a doubled quote or a ";" inside
      std::size_t at = pos + 1;
      for (;;) {
        const std::size_t quote = line.find('"', at);
        if (quote == std::string_view::npos) return false;  // the line ends inside the quotes
        quoting = quoting || line.substr(at, quote - at).find(';') != std::string_view::npos;
        if (quote + 1 < line.size() && line[quote + 1] == '"') {
          quoting = true;
          at = quote + 2;
          continue;
        }
        at = quote + 1;
        break;
      }
      const bool closed = at == line.size() || line[at] == ';';
      if (closed && quoting) return true;
      pos = at;
    }
    const std::size_t separator = line.find(';', pos);
    if (separator == std::string_view::npos) return false;
    pos = separator + 1;
  }
  return false;
}

Rewritten RewriteResavedLine(std::string_view line, const ResavedShape& shape, std::string& out) {
  Rewritten done;
  NumberFields numbers;
  Span last;
  Span beforeLast;
  std::size_t index = 0;
  for (std::size_t pos = 0;; ++index) {
    const std::size_t begin = out.size();
    AppendUnquoted(line, pos, out, done.quoted);
    const Span field{begin, out.size()};
    if (index == 1) numbers.from = field;
    if (index == 2) numbers.to = field;
    if (index == shape.innField) numbers.inn = field;
    beforeLast = last;
    last = field;
    if (pos == line.size()) break;
    out += ';';
    ++pos;
  }
  // A single ";" at the end opens no field.
  std::size_t fields = index + 1;
  if (fields > 1 && last.size() == 0 && line.ends_with(';')) {
    --fields;
    last = beforeLast;
  }
  if (shape.innField && fields > shape.headerFields) numbers.inn = last;
  done.padded = PadNumbers(out, numbers);
  return done;
}

void ResavedCopy::Decide(std::string_view start, bool whole) {
  state_ = State::Off;
  whole = whole && start.size() <= kLookedAt;
  start = start.substr(0, kLookedAt);
  const std::size_t headerEnd = BreakFrom(start, 0);
  if (headerEnd == start.size() || start[headerEnd] == '\0') return;
  std::string_view header = start.substr(0, headerEnd);
  if (ShapeOfHeader(header) != RegistryShape::Current) return;
  for (std::size_t pos = headerEnd + 1; pos < start.size();) {
    // Only a line holding a quote can show the quoting: on to the line of the next quote,
    // unless a NUL ends the text before it.
    const std::size_t quote = start.find('"', pos);
    if (quote == std::string_view::npos) return;
    const std::string_view before = start.substr(pos, quote - pos);
    if (before.find('\0') != std::string_view::npos) return;
    if (const std::size_t lastBreak = before.find_last_of(kBreaks); lastBreak != std::string_view::npos) {
      pos += lastBreak + 1;
    }
    const std::size_t end = BreakFrom(start, pos);
    if (end == start.size() && !whole) return;  // a line the start holds only in part
    if (ShowsResave(start.substr(pos, end - pos))) {
      state_ = State::On;
      break;
    }
    if (end == start.size() || start[end] == '\0') return;
    pos = end + 1;
  }
  if (state_ != State::On) return;
  if (header.starts_with(text::kByteOrderMark)) header.remove_prefix(text::kByteOrderMark.size());
  shape_ = {FieldCount(header), InnFieldOf(header)};
}

bool ResavedCopy::Pass(std::string_view piece, const Feed& feed) {
  if (!fed_) return false;
  switch (state_) {
    case State::Off: return fed_ = feed(piece);
    case State::On: Rewrite(piece); return FeedOut(feed);
    case State::Looking: break;
  }
  if (held_.empty() && piece.size() >= kLookedAt) {
    Decide(piece, false);
    if (state_ == State::Off) return fed_ = feed(piece);
    Rewrite(piece);
    return FeedOut(feed);
  }
  if (held_.empty()) held_.reserve(kLookedAt);  // room made once, not grown piece by piece
  held_.append(piece);
  heldEnds_.push_back(held_.size());
  if (held_.size() < kLookedAt) return true;
  Decide(held_, false);
  return HandHeld(feed);
}

void ResavedCopy::Finish(const Feed& feed) {
  if (!fed_) return;
  if (state_ == State::Looking) {
    Decide(held_, true);
    if (!HandHeld(feed)) return;
  }
  if (state_ != State::On) return;
  if (!ended_) EndLine(open_);
  open_.clear();
  FeedOut(feed);
}

bool ResavedCopy::HandHeld(const Feed& feed) {
  if (state_ == State::On) {
    Rewrite(held_);
  } else {
    for (std::size_t k = 0, begin = 0; k < heldEnds_.size() && fed_; begin = heldEnds_[k++]) {
      fed_ = feed(std::string_view(held_).substr(begin, heldEnds_[k] - begin));
    }
  }
  held_.clear();
  held_.shrink_to_fit();
  heldEnds_.clear();
  return state_ == State::On ? FeedOut(feed) : fed_;
}

void ResavedCopy::Rewrite(std::string_view text) {
  for (std::size_t pos = 0; pos < text.size();) {
    if (ended_) {
      out_.append(text.substr(pos));
      return;
    }
    if (headerSeen_ && open_.empty()) {
      // Empty lines hold nothing to rewrite: a run of CR and LF goes on as it is.
      const std::size_t filled = simd::FindOther<'\r', '\n'>(text, pos);
      out_.append(text.substr(pos, filled - pos));
      pos = filled;
      if (pos == text.size()) return;
    }
    const std::size_t end = BreakFrom(text, pos);
    if (end == text.size()) {
      open_.append(text.substr(pos));
      return;
    }
    if (open_.empty()) {
      EndLine(text.substr(pos, end - pos));
    } else {
      open_.append(text.substr(pos, end - pos));
      EndLine(open_);
      open_.clear();
    }
    out_ += text[end];
    ended_ = text[end] == '\0';
    pos = end + 1;
  }
}

void ResavedCopy::EndLine(std::string_view line) {
  if (!headerSeen_) {
    out_.append(line);
    headerSeen_ = true;
    return;
  }
  const Rewritten rewritten = RewriteResavedLine(line, shape_, out_);
  counts_.quoted += rewritten.quoted;
  counts_.padded += rewritten.padded;
}

bool ResavedCopy::FeedOut(const Feed& feed) {
  if (out_.empty()) return true;
  fed_ = feed(out_);
  out_.clear();
  return fed_;
}

}  // namespace conversion
