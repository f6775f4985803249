#pragma once
// Reading the registry file: its checks, and its record lines as the record rules see them.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "conversion/registry/current_format.h"
#include "conversion/registry/resaved_copy.h"
#include "conversion/result/result_text.h"
#include "platform/platform.h"

namespace conversion {

/// How the registry file is read.
enum class SourceFormat {
  Auto,     ///< in the shape its header shows (ShapeOfHeader)
  Legacy,   ///< the bytes as they are: Windows-1251, six fields
  Current,  ///< UTF-8 or Windows-1251, six or more fields, turned into the legacy shape
};

/// A record line that has six fields, as a sink gets it, valid while the sink has it. Its
/// parts are Windows-1251; those of a UTF-8 line are converted only when asked for, since
/// most records of a registry are not wanted.
class RecordLine {
 public:
  /// The parts of a Windows-1251 line; `inn` its taxpayer number (InnOfLine), if it has one.
  RecordLine(std::string_view operatorName, std::string_view tabFree, std::string_view inn = {})
      : operatorName_(operatorName), tabFree_(tabFree), inn_(inn) {}

  /// The parts of a UTF-8 line, converted through the buffers.
  RecordLine(std::string_view operatorName, std::string_view tabFree, std::string_view inn, std::string& nameBuffer,
             std::string& lineBuffer)
      : operatorName_(operatorName), tabFree_(tabFree), inn_(inn), nameBuffer_(&nameBuffer), lineBuffer_(&lineBuffer) {}

  /// The operator name's size in Windows-1251 and its first byte (0 when it is empty): what
  /// BindingMap's quick tests ask.
  std::size_t NameSize() const;
  unsigned char NameFirst() const;

  /// The fifth field, trimmed.
  std::string_view OperatorName() const;

  /// The fifth field, trimmed, in the file's encoding: equal bytes are equal names.
  std::string_view NameBytes() const { return operatorName_; }

  /// The record's taxpayer number, ASCII digits; empty when the file has no ИНН field or the
  /// record's holds no number.
  std::string_view Inn() const { return inn_; }

  /// Appends the line with every tab removed to `text`, converted a slice at a time: a line
  /// of the size of a registry is not copied whole once more. It adds at most TabFreeRoom()
  /// bytes.
  void AppendTabFree(ResultText& text) const;
  std::size_t TabFreeRoom() const { return tabFree_.size(); }

  /// The line with every tab removed, in the file's encoding: its fields are cut at the same
  /// ";" as the converted line's, and those of ASCII bytes alone (code, From, To) are equal.
  std::string_view TabFreeBytes() const { return tabFree_; }

 private:
  std::string_view operatorName_;
  std::string_view tabFree_;
  std::string_view inn_;
  std::string* nameBuffer_ = nullptr;  // set for a UTF-8 line
  std::string* lineBuffer_ = nullptr;
};

/// Takes the record lines a registry read hands over.
class RecordSink {
 public:
  virtual ~RecordSink() = default;

  /// The next record line.
  virtual void Record(const RecordLine& record) = 0;

  /// The next record line, one with a taxpayer number whose name MayWantName turns away:
  /// only a binding of its number can want it.
  virtual void Unnamed(const RecordLine& record) { Record(record); }

  /// The registry file's size as its open told it (0 when it has none to tell), before any
  /// record; told again when the file is read again.
  virtual void SourceSize(std::uint64_t /*bytes*/) {}

  /// False when no record is wanted whose operator name begins with the Windows-1251 byte
  /// `first` (0: the empty name): the read may then pass such records over. The answers
  /// stay the same through a read.
  virtual bool MayWantName(unsigned char /*first*/) const { return true; }
};

/// Makes the sink that a read hands its records to: once, and anew where the file is read
/// again from its start (UTF-8 that turns out to be Windows-1251), so that no sink ever holds
/// records of a reading that was void. The sink lives until the next call or the read's end.
using SinkMaker = std::function<RecordSink&()>;

/// What a registry read that passed its checks found.
struct RegistryRead {
  std::size_t linesRead = 0;                    ///< lines of the file, the header included
  RegistryShape shape = RegistryShape::Legacy;  ///< the shape the file was read in
  SourceEncoding encoding = SourceEncoding::AsIs;
  bool innField = false;       ///< the header names an ИНН field (current shape only)
  ResavedCounts resaved = {};  ///< what the reading as a spreadsheet's copy mended and found (ResavedCopy)
  bool todaysHeader = false;   ///< read in the legacy format, its header showing today's shape
  std::optional<platform::FileId> fileId = {};  ///< which file was read, as its open told
};

/// Reads the registry file and hands its record lines, from the second line on, to the sink
/// `makeSink` makes, in file order. A file read in the current shape whose header names an ИНН field hands
/// every record with a taxpayer number over, each with its number, those whose name the
/// sink turns away as Unnamed. The current shape is read as a spreadsheet writes it, so that
/// a spreadsheet's copy reads as the publication it was made from (ResavedCopy); the legacy
/// format never rewrites. Raises tools::Error with the run's message when no
/// file has the name, it cannot be read, it has fewer than 4000 lines or no "DEF" in its first line, and, in the
/// current format, when a line cannot be converted; the records handed over are then void.
/// The file is read in pieces: memory does not grow with its size.
RegistryRead ReadRegistry(const std::string& sourceName, SourceFormat format, const SinkMaker& makeSink,
                          platform::FileSystem& fs);

/// Raises tools::Error with the run's message for a read of `name` that failed with `error`:
/// "Файл не найден: NAME" where no file has the name, else the file layer's "Cannot open file".
[[noreturn]] void FailRead(const std::string& name, platform::ErrorCode error, platform::FileSystem& fs);

}  // namespace conversion
