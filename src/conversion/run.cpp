#include "conversion/run.h"

#include <algorithm>
#include <cstdint>
#include <optional>

#include "conversion/changes/holders.h"
#include "conversion/nothing_to_save.h"
#include "conversion/result/backup.h"
#include "text/lines.h"
#include "tools/error.h"

namespace conversion {
namespace {

// Keeps the bound records, tagged, in the result text.
class ResultBuilder final : public RecordSink {
 public:
  explicit ResultBuilder(const std::vector<std::string>& bindingLines)
      : operators_(bindingLines), tails_(TailsOf(operators_)) {}

  /// Reserves room for a result of about the source's size, at most 64 MiB: the kept
  /// records are then appended without the copies and fresh pages of a growing buffer, and
  /// in large pages where the system has them. Room not written takes no memory until it
  /// is, and a larger result grows by doubling.
  void SourceSize(std::uint64_t sourceBytes) override {
    constexpr std::uint64_t kMostReserved = std::uint64_t{64} << 20;
    result_.Reserve(static_cast<std::size_t>(std::min(sourceBytes, kMostReserved)));
  }

  void Record(const RecordLine& record) override { Take(record, operators_.KeeperOf(record)); }
  void Unnamed(const RecordLine& record) override { Take(record, operators_.KeeperOf(std::nullopt, record.Inn())); }
  bool MayWantName(unsigned char first) const override {
    return first == 0 ? operators_.MayBindSize(0) : operators_.MayBindFirst(first);
  }

  ResultText& result() { return result_; }
  std::size_t kept() const { return kept_; }
  const BindingMap& operators() const { return operators_; }
  const InnTally& innTally() const { return innTally_; }

 private:
  // Keeps the record when `keeper` binds it, and counts it by its number.
  void Take(const RecordLine& record, Binding* keeper) {
    if (keeper != nullptr) return Keep(record, keeper);
    const std::string_view inn = record.Inn();
    if (!inn.empty()) innTally_.Unkept(inn, record);
  }

  // What follows a kept record's fields, per binding: ";", its provider ID and the line break.
  static std::vector<std::string> TailsOf(const BindingMap& operators) {
    std::vector<std::string> tails;
    for (const Binding& binding : operators.bindings())
      tails.push_back(";" + binding.providerId + std::string(text::kLineBreak));
    return tails;
  }

  // Keeps the record for `binding`, and counts it by its number.
  void Keep(const RecordLine& record, Binding* binding) {
    const auto index = static_cast<std::size_t>(binding - operators_.bindings().data());
    const std::string_view inn = record.Inn();
    if (!inn.empty()) innTally_.Kept(inn, index);
    // Room for the whole line at once, so that a huge line is not copied again by the
    // appends; growth by doubling keeps many short lines cheap.
    const std::string& tail = tails_[index];
    result_.ReserveMore(record.TabFreeRoom() + tail.size());
    record.AppendTabFree(result_);
    result_.Append(tail);
    ++binding->kept;
    ++kept_;
  }

  BindingMap operators_;
  std::vector<std::string> tails_;  // TailsOf(operators_)
  InnTally innTally_;
  ResultText result_;
  std::size_t kept_ = 0;
};

}  // namespace

Conversion ConvertRegistry(const std::string& sourceName, const std::vector<std::string>& bindingLines,
                           SourceFormat format, platform::FileSystem& fs) {
  std::optional<ResultBuilder> made;
  const RegistryRead read =
      ReadRegistry(sourceName, format, [&]() -> RecordSink& { return made.emplace(bindingLines); }, fs);
  ResultBuilder& builder = *made;
  std::vector<Finding> findings =
      FindingsOf(builder.operators().bindings(), builder.operators().withoutId(), builder.innTally(), read);
  if (builder.kept() == 0) throw NothingToSave(std::move(findings));
  Conversion conversion;
  conversion.result = std::move(builder.result());
  conversion.summary.linesRead = read.linesRead;
  conversion.summary.recordsKept = builder.kept();
  conversion.summary.bindings = builder.operators().bindings();
  conversion.summary.shape = read.shape;
  conversion.summary.encoding = read.encoding;
  conversion.summary.findings = std::move(findings);
  conversion.sourceId = read.fileId;
  return conversion;
}

Replacement ReplaceResult(const std::string& sourceName, const std::string& resultName, const Conversion& conversion,
                          ChangeDetail detail, bool write, const Consent& consent, platform::FileSystem& fs) {
  const platform::FileFacts old = fs.FactsOf(resultName);
  RefuseSpecial(old, resultName, fs);
  // A slip of the hand must not cost the registry the user downloaded.
  if (fs.SameFile(sourceName, conversion.sourceId, resultName, old)) {
    throw tools::Error("Результирующий файл совпадает с исходным файлом: " + resultName);
  }
  Replacement replacement;
  replacement.changes = CompareWithOld(resultName, old, conversion.result, detail, fs);
  const SourceFormat shape =
      conversion.summary.shape == RegistryShape::Current ? SourceFormat::Current : SourceFormat::Legacy;
  PlaceInRegistry(replacement.changes, sourceName, shape, fs);
  if (replacement.changes.NeedsConsent() && !consent(replacement.changes)) return replacement;
  // A new result equal to the old one byte for byte replaces nothing: the backup stays as it was.
  const bool same = replacement.changes.identical;
  const std::string backup = BackupName(resultName);
  if (!write) {
    // A dry run passes only where the run would get as far as its new file.
    if (const platform::ErrorCode error = fs.TryCreateBeside(resultName); error != 0) {
      FailReplacement({platform::WriteStatus::CreateFailed, error}, resultName, false, fs);
    }
    if (old.kind == platform::PathKind::File && !same) replacement.kept = platform::FileNameOf(backup);
    return replacement;
  }
  replacement.replaced = true;
  if (same) return replacement;
  const platform::WriteResult written = fs.WriteReplacing(resultName, conversion.result, backup);
  if (written.status != platform::WriteStatus::Written) {
    FailReplacement(written, resultName, old.kind == platform::PathKind::Folder, fs);
  }
  if (written.kept) replacement.kept = platform::FileNameOf(backup);
  return replacement;
}

std::optional<Summary> RunConversion(const std::string& sourceName, const std::string& resultName,
                                     const std::vector<std::string>& bindingLines, const Consent& consent,
                                     platform::FileSystem& fs) {
  Conversion conversion = ConvertRegistry(sourceName, bindingLines, SourceFormat::Auto, fs);
  Replacement replacement = ReplaceResult(sourceName, resultName, conversion, ChangeDetail::Counts, true, consent, fs);
  if (!replacement.replaced) return std::nullopt;
  conversion.summary.changes = std::move(replacement.changes);
  conversion.summary.kept = std::move(replacement.kept);
  return std::move(conversion.summary);
}

}  // namespace conversion
