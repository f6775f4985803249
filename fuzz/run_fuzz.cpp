// conversion::RunConversion in a testing_support::MemoryFileSystem against
// testing_support::ReferenceConvertInItsShape: the same error message, or the same result
// bytes; with faults of the result file injected, the file afterwards is the old one (none
// when there was none), or the whole result, never a part of it.
//
// Input: [flags] [write limit] [piece size] [binding lines] 0x00 [source]
//   flags bit 0: 4000 empty lines ("\r\n") are appended to the source. They hold no fields,
//                so they add no records, but they get the run past its least-lines check to
//                the header and the record rules.
//         bit 1: an old result file is there
//         bit 2: the old result file refuses deletion and replacement
//         bit 3: the result file cannot be created
//         bit 4: the flush of the result file fails
//         bit 5: only [write limit] bytes (0..255) reach the result file
//         bit 6: the source is read in pieces of [piece size] + 1 bytes (1..256), not 4096
//                (the padding, from its kPaddingInSmallPieces-th byte on, in pieces of 4096)
//   binding lines: Windows-1251 bytes separated by LF, up to the first 0x00; without one the
//   whole rest is binding lines and the source is empty.

#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "binding_lines.h"
#include "check.h"
#include "conversion/nothing_to_save.h"
#include "conversion/run.h"
#include "padding.h"
#include "support/memory_file_system.h"
#include "support/reference_conversion.h"
#include "tools/error.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 3) return 0;
  const unsigned flags = data[0];
  const std::string_view rest(reinterpret_cast<const char*>(data) + 3, size - 3);
  const std::size_t nul = std::min(rest.find('\0'), rest.size());
  const std::vector<std::string> bindings = SplitAtLf(rest.substr(0, nul));
  const std::string_view body = rest.substr(std::min(nul + 1, rest.size()));
  const std::string_view padding = flags & 1 ? std::string_view(Padding()) : "";
  std::string bytes;
  bytes.reserve(body.size() + padding.size());
  bytes.append(body).append(padding);
  const bool old = flags & 2, refuseDeletion = flags & 4, createFails = flags & 8;
  const bool flushFails = flags & 16, limited = flags & 32, smallPieces = flags & 64;
  const std::size_t limit = data[1];

  // The source in the memory file system, and read from there.
  testing_support::MemoryFileSystem fs;
  fs.Put("src.csv", std::move(bytes));
  const std::string& source = fs.files.at("src.csv").bytes;
  if (smallPieces) {
    fs.pieceSize = data[2] + 1u;
    fs.piecedUpTo = SmallPiecesEnd(source.size(), padding.size());
  }
  if (old) fs.Put("r.set", "old");
  if (old && refuseDeletion) fs.files["r.set"].deleteError = 5;
  if (createFails) fs.createError = 3;
  fs.flushFails = flushFails;
  if (limited) fs.writeLimit = limit;

  // What the run must do: the reference's outcome, then the faults in the order the run
  // meets them.
  const testing_support::ReferenceOutcome reference = testing_support::ReferenceConvertInItsShape(source, bindings);
  enum class After { Old, None, Result };
  std::string message = reference.error;
  After after = old ? After::Old : After::None;
  if (message.empty()) {
    if (createFails) {
      message = "Cannot create file \"/mem/r.set\". error 3";
    } else if (flushFails || (limited && limit < reference.result.size())) {
      message = "Stream write error";
    } else if (old && refuseDeletion) {
      message = "Невозможно удалить файл \"r.set\": error 5";
    } else {
      after = After::Result;
    }
  }

  std::string error;
  conversion::Summary summary;
  try {
    summary = *conversion::RunConversion(
        "src.csv", "r.set", bindings, [](const conversion::Changes&) { return true; }, fs);
  } catch (const conversion::NothingToSave&) {  // the sentence; the findings beside it are tested apart
    error = conversion::kNothingToSave;
  } catch (const tools::Error& e) {
    error = e.what();
  }
  Check(error == message, "the run's error differs from the expected one");
  const auto file = fs.files.find("r.set");
  switch (after) {
    case After::Old:
      Check(file != fs.files.end() && file->second.bytes == "old", "the old result file is gone or changed");
      break;
    case After::None: Check(file == fs.files.end(), "a result file remains after a failed run"); break;
    case After::Result: {
      Check(file != fs.files.end() && file->second.bytes == reference.result,
            "the result file differs from the reference");
      Check(summary.linesRead == reference.lines, "the summary's line count is wrong");
      Check(summary.recordsKept ==
                static_cast<std::size_t>(std::count(reference.result.begin(), reference.result.end(), '\n')),
            "the summary's record count is wrong");
      std::size_t kept = 0;
      for (const conversion::Binding& binding : summary.bindings) kept += binding.kept;
      Check(kept == summary.recordsKept, "the bindings' counts do not add up to the records kept");
      break;
    }
  }
  return 0;
}
