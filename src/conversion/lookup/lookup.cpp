#include "conversion/lookup/lookup.h"

#include <algorithm>
#include <optional>

#include "conversion/bindings/binding_map.h"
#include "conversion/record/record.h"
#include "conversion/record/trim.h"
#include "conversion/result/result_reader.h"
#include "conversion/result/result_text.h"
#include "text/string_map.h"
#include "tools/error.h"

namespace conversion {
namespace {

// The numbers in order, each with its place among those given, in one word: the national
// number above kIndexBits bits of the place. Ten digits take 34 bits.
class SortedNumbers {
 public:
  static constexpr unsigned kIndexBits = 30;
  static constexpr std::uint64_t kLargest = 9'999'999'999;

  explicit SortedNumbers(const std::vector<std::uint64_t>& numbers) : rangeOf_(numbers.size(), 0) {
    if (numbers.size() >= (std::size_t{1} << kIndexBits)) throw tools::Error("Too many numbers to look up");
    keys_.reserve(numbers.size());
    for (std::size_t i = 0; i < numbers.size(); ++i) {
      if (numbers[i] <= kLargest) keys_.push_back(numbers[i] << kIndexBits | i);
    }
    std::sort(keys_.begin(), keys_.end());
  }

  /// Gives `answer` to each number of the range that no earlier range holds; false when
  /// there is none.
  bool Claim(NumberRange range, std::uint32_t answer) {
    if (range.first > kLargest) return false;
    const std::uint64_t last = std::min(range.last, kLargest);
    bool taken = false;
    for (auto it = std::lower_bound(keys_.begin(), keys_.end(), range.first << kIndexBits);
         it != keys_.end() && (*it >> kIndexBits) <= last; ++it) {
      std::uint32_t& slot = rangeOf_[*it & ((std::uint64_t{1} << kIndexBits) - 1)];
      if (slot == 0) {
        slot = answer;
        taken = true;
      }
    }
    return taken;
  }

  void Clear() { std::fill(rangeOf_.begin(), rangeOf_.end(), 0); }

  std::vector<std::uint32_t>& rangeOf() { return rangeOf_; }

 private:
  std::vector<std::uint64_t> keys_;
  std::vector<std::uint32_t> rangeOf_;
};

// Sweeps the records of a registry against the numbers: keeps each range that holds any,
// with the binding that keeps it, and for each taxpayer number the first name a binding of
// a name keeps it under, for the records of the number that no binding keeps.
class RegistrySweep final : public RecordSink {
 public:
  RegistrySweep(SortedNumbers& numbers, const std::vector<std::string>& bindingLines)
      : numbers_(numbers), bindings_(bindingLines) {}

  void Record(const RecordLine& record) override { Sweep(record); }
  void Unnamed(const RecordLine& record) override { Sweep(record); }
  bool MayWantName(unsigned char /*first*/) const override { return true; }

  /// The ranges found, each with why it has its provider ID or has none.
  std::vector<FoundRange> Take() {
    for (std::size_t i = 0; i < found_.size(); ++i) {
      FoundRange& found = found_[i];
      if (const Binding* keeper = keepers_[i]) {
        found.why = FoundRange::Why::Bound;
        found.providerId = keeper->providerId;
        found.bindingLine = keeper->name + "=" + keeper->providerId;
      } else if (const auto bound = boundNames_.find(found.inn); !found.inn.empty() && bound != boundNames_.end()) {
        found.why = FoundRange::Why::OtherSpelling;
        found.boundName = bound->second.name;
        found.bindingLine = bound->second.binding->name + "=" + bound->second.binding->providerId;
      }
    }
    return std::move(found_);
  }

 private:
  void Sweep(const RecordLine& record) {
    const Binding* keeper = bindings_.KeeperOf(record);
    const std::string_view inn = record.Inn();
    // The first name a binding of a name (not of a number) keeps the number's records under.
    if (keeper != nullptr && !inn.empty() && BoundInn(keeper->name).empty() && !boundNames_.contains(inn)) {
      boundNames_.emplace(std::string(inn), BoundName{std::string(record.OperatorName()), keeper});
    }
    // The range from the record's bytes as they are; the line is converted only for a
    // range that holds a number looked up.
    const std::optional<NumberRange> range = RangeOfRecord(record.TabFreeBytes());
    if (!range || !numbers_.Claim(*range, static_cast<std::uint32_t>(found_.size() + 1))) return;
    line_.Clear();
    record.AppendTabFree(line_);
    const auto fields = SixFields(line_.view());
    FoundRange& found = found_.emplace_back();
    found.range = *range;
    found.operatorName = record.OperatorName();
    found.inn = inn;
    found.region = TrimControls(fields[5]);
    keepers_.push_back(keeper);
  }

  struct BoundName {
    std::string name;
    const Binding* binding;
  };

  SortedNumbers& numbers_;
  BindingMap bindings_;
  ResultText line_;  // the record in hand, tab-free, in Windows-1251
  std::vector<FoundRange> found_;
  std::vector<const Binding*> keepers_;    // of each range found; nullptr: none
  text::StringMap<BoundName> boundNames_;  // by taxpayer number
};

// The range of a result file's line `lineNumber` (from 1), which routes numbers.
FoundRange FoundOfResultLine(const ResultLine& line, std::size_t lineNumber) {
  const auto fields = SixFields(line.record);
  FoundRange range;
  range.range = *line.range;
  range.operatorName = TrimControls(fields[4]);
  range.region = TrimControls(fields[5]);
  range.providerId = line.providerId;
  range.why = FoundRange::Why::ResultLine;
  range.line = lineNumber;
  return range;
}

// How a sweep of the file as a result file went.
struct ResultSweep {
  platform::ErrorCode error = 0;  // of the read; 0 when it was read
  std::size_t lines = 0;          // the lines read as a result's, from the first
  bool whole = true;              // every line of the file read so
};

[[noreturn]] void FailResultLine(std::size_t line) {
  throw tools::Error("В строке " + std::to_string(line) +
                     " результирующего файла нет записи из шести полей с \";\" и ИД поставщика");
}

// Sweeps the file as a result file (ResultLineReader, as the comparison with an old result
// reads it) into `found`, as far as its lines read as a result's: the read stops at the first
// that does not, so a file whose first line does not, or that cannot be read, is read no
// further than the piece of its first line. A line whose range does not read is passed over
// and its number put in `skipped`.
ResultSweep SweepResult(const std::string& fileName, SortedNumbers& numbers, std::vector<FoundRange>& found,
                        std::vector<std::size_t>& skipped, platform::FileSystem& fs) {
  ResultLineReader reader;
  ResultSweep sweep;
  const auto onLine = [&](const ResultLine& line) {
    ++sweep.lines;
    if (!line.range) {
      skipped.push_back(sweep.lines);
    } else if (numbers.Claim(*line.range, static_cast<std::uint32_t>(found.size() + 1))) {
      found.push_back(FoundOfResultLine(line, sweep.lines));
    }
    return true;
  };
  sweep.error =
      fs.ReadPieces(fileName, [&](std::string_view piece) { return sweep.whole = reader.Feed(piece, onLine); });
  if (sweep.error == 0 && sweep.whole) sweep.whole = reader.Finish();
  return sweep;
}

Lookup InRegistry(SortedNumbers& sorted, const std::string& fileName, const std::vector<std::string>& bindingLines,
                  SourceFormat format, platform::FileSystem& fs) {
  std::optional<RegistrySweep> sweep;
  const SinkMaker makeSweep = [&]() -> RecordSink& {
    sorted.Clear();  // a sweep anew claims the numbers anew
    return sweep.emplace(sorted, bindingLines);
  };
  Lookup lookup;
  lookup.read = ReadRegistry(fileName, format, makeSweep, fs);
  lookup.ranges = sweep->Take();
  lookup.rangeOf = std::move(sorted.rangeOf());
  return lookup;
}

}  // namespace

Lookup LookUpNumbers(const std::vector<std::uint64_t>& numbers, const std::string& fileName,
                     const std::vector<std::string>& bindingLines, SourceFormat format, platform::FileSystem& fs) {
  SortedNumbers sorted(numbers);
  Lookup lookup;
  // A file whose first line reads as a result's is a result file, every line of it so.
  const ResultSweep sweep = SweepResult(fileName, sorted, lookup.ranges, lookup.skippedLines, fs);
  if (sweep.error != 0 || sweep.lines == 0) return InRegistry(sorted, fileName, bindingLines, format, fs);
  if (!sweep.whole) FailResultLine(sweep.lines + 1);
  lookup.resultFile = true;
  lookup.rangeOf = std::move(sorted.rangeOf());
  return lookup;
}

Lookup LookUpInRegistry(const std::vector<std::uint64_t>& numbers, const std::string& fileName,
                        const std::vector<std::string>& bindingLines, SourceFormat format, platform::FileSystem& fs) {
  SortedNumbers sorted(numbers);
  return InRegistry(sorted, fileName, bindingLines, format, fs);
}

Lookup LookUpInResult(const std::vector<std::uint64_t>& numbers, const std::string& fileName,
                      platform::FileSystem& fs) {
  SortedNumbers sorted(numbers);
  Lookup lookup;
  lookup.resultFile = true;
  const ResultSweep sweep = SweepResult(fileName, sorted, lookup.ranges, lookup.skippedLines, fs);
  if (sweep.error != 0) FailRead(fileName, sweep.error, fs);
  if (!sweep.whole) FailResultLine(sweep.lines + 1);
  lookup.rangeOf = std::move(sorted.rangeOf());
  return lookup;
}

}  // namespace conversion
