#pragma once
// Reading the registry file: its checks, and its record lines as the record rules see them.

#include <cstddef>
#include <string>
#include <string_view>

#include "conversion/current_format.h"
#include "platform/platform.h"

namespace conversion {

/// How the registry file is read.
enum class SourceFormat {
  Legacy,   ///< the bytes as they are: Windows-1251, six fields (the window's rules)
  Current,  ///< UTF-8 or Windows-1251, six or more fields, turned into the legacy shape
};

/// Takes the record lines a registry read hands over.
class RecordSink {
 public:
  virtual ~RecordSink() = default;

  /// A record line that has six fields: the tab-free line and its operator name (the fifth
  /// field, trimmed), Windows-1251, valid during the call.
  virtual void Record(std::string_view tabFree, std::string_view operatorName) = 0;

  /// The file is read again from its start: every record handed over so far is void.
  virtual void Restart() = 0;
};

/// What a registry read that passed its checks found.
struct RegistryRead {
  std::size_t linesRead = 0;  ///< lines of the file, the header included
  SourceEncoding encoding = SourceEncoding::AsIs;
};

/// Reads the registry file and hands its record lines, from the second line on, to `sink`
/// in file order. Raises tools::Error with the run's message when no file has the name, it
/// cannot be read, it has fewer than 4000 lines or no "DEF" in its first line, and, in the
/// current format, when a line cannot be converted; the records handed over are then void.
/// The file is read in pieces: memory does not grow with its size.
RegistryRead ReadRegistry(const std::string& sourceName, SourceFormat format, RecordSink& sink,
                          platform::FileSystem& fs);

}  // namespace conversion
