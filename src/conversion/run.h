#pragma once
// The conversion run: the one operation of the program, shared by the window and defconv.

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "conversion/bindings/binding_map.h"
#include "conversion/bindings/findings.h"
#include "conversion/changes/changes.h"
#include "conversion/registry/registry.h"
#include "platform/platform.h"

namespace conversion {

/// What a successful run did. Names and provider IDs are Windows-1251 bytes.
struct Summary {
  std::size_t linesRead = 0;    ///< lines of the source file, the header included
  std::size_t recordsKept = 0;  ///< lines written to the result file
  std::vector<Binding> bindings;
  RegistryShape shape = RegistryShape::Legacy;     ///< the shape the registry was read in
  SourceEncoding encoding = SourceEncoding::AsIs;  ///< as the current format found it
  std::vector<Finding> findings;                   ///< what the result lacks of the bindings
  Changes changes;                                 ///< against the result file it replaced
  /// The name beside the result that file is kept as (BackupName, the file's own part); empty
  /// where none was replaced.
  std::string kept;
};

/// A converted registry: the result file's bytes and what the run did.
struct Conversion {
  ResultText result;
  Summary summary;
  std::optional<platform::FileId> sourceId = {};  ///< which file was read, as its open told
};

/// Reads the registry file `sourceName` in the given format and keeps the records whose
/// operator the binding lines (Windows-1251) name, each tagged with its provider ID. Raises
/// tools::Error with the user's message when a check of the file fails, NothingToSave with
/// the findings when no record is kept.
Conversion ConvertRegistry(const std::string& sourceName, const std::vector<std::string>& bindingLines,
                           SourceFormat format, platform::FileSystem& fs);

/// Asked before the old result is replaced where that needs the user's word
/// (Changes::NeedsConsent), with what the replacement changes: true replaces it, false
/// leaves everything as it was.
using Consent = std::function<bool(const Changes&)>;

/// What ReplaceResult found and did.
struct Replacement {
  Changes changes;
  /// The result file holds the new result: false for a dry run and where the consent was refused.
  bool replaced = false;
  std::string kept;  ///< Summary::kept; in a dry run, the name the old file would be kept as
};

/// Replaces the result file `resultName` by the converted registry's result and returns
/// what it changes against the old result (CompareWithOld in the given detail, the holders of removed numbers
/// placed in the registry `sourceName` read again where the new result holds them not:
/// PlaceInRegistry). The name is asked about once (FileSystem::FactsOf) before it is read or
/// written. Refused before anything is read or changed: a name that is a device, FIFO,
/// socket or open stream, directly or through a link (FileFacts::special), and the source
/// file the conversion read, under its own name or another (FileSystem::SameFile). Then,
/// unless `consent` refuses, the result is written in full to a new file that only then
/// takes the old one's place, the old file kept as BackupName (FileSystem::WriteReplacing):
/// a failure leaves the old result as it was. A result equal to the old file byte for byte
/// is not written, and the backup stays as it was. Where `write` is false (a dry run), that
/// new file is only tried (FileSystem::TryCreateBeside) and nothing is written. Raises
/// tools::Error with the user's message.
Replacement ReplaceResult(const std::string& sourceName, const std::string& resultName, const Conversion& conversion,
                          ChangeDetail detail, bool write, const Consent& consent, platform::FileSystem& fs);

/// The run of the window's button: converts the registry file `sourceName`, read in the
/// shape its header shows, into the result file `resultName` (ReplaceResult). File names are
/// UTF-8. Returns nothing where `consent` refused the replacement. Every failure raises
/// tools::Error with the user's message; the result file is then untouched.
std::optional<Summary> RunConversion(const std::string& sourceName, const std::string& resultName,
                                     const std::vector<std::string>& bindingLines, const Consent& consent,
                                     platform::FileSystem& fs = platform::RealFileSystem());

}  // namespace conversion
