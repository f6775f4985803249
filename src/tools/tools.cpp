/*
 * Replaces byte patterns in a text and deletes files, two jobs that share no state. The
 * replacement goes once over the source and builds its result in a buffer of its own; the removal
 * asks the given file system what the name stands for before it deletes, and turns an error code
 * into false or an Error.
 */
#include "tools/tools.h"

#include "text/cp1251.h"
#include "tools/error.h"

namespace tools {

std::string ReplacePattern(std::string_view Source, std::string_view OldPattern, std::string_view NewPattern,
                           ReplaceFlags Flags) {
  // The search below reads pattern[0], so the pattern must hold at least one byte.
  if (OldPattern.empty()) return std::string(Source);
  if (Source.empty()) return {};

  const bool ignoreCase = (Flags & IgnoreCase) != 0;
  // Matching runs on upper-case copies, but the output is taken from Source, so text that is not
  // replaced keeps its letter case. One position serves both, which relies on UpperCp1251 keeping
  // the length.
  const std::string upperSource = ignoreCase ? text::UpperCp1251(Source) : std::string();
  const std::string upperPattern = ignoreCase ? text::UpperCp1251(OldPattern) : std::string();
  const std::string_view source = ignoreCase ? std::string_view(upperSource) : Source;
  const std::string_view pattern = ignoreCase ? std::string_view(upperPattern) : OldPattern;

  // One buffer, sized from an estimate, doubled when it runs full, cut once at the end.
  std::string buffer(NewPattern.size() > OldPattern.size() ? 2 * (Source.size() + OldPattern.size() + NewPattern.size())
                                                           : Source.size(),
                     '\0');
  std::size_t written = 0;
  const auto append = [&](char c) {
    // Reached only when NewPattern is longer than OldPattern, as the result cannot outgrow Source
    // otherwise. Doubling works because Source is not empty here, so the first size is above zero.
    if (written == buffer.size()) buffer.resize(buffer.size() * 2);
    buffer[written++] = c;
  };

  bool searching = true;
  std::size_t pos = 0;
  while (pos < Source.size()) {
    if (searching && source[pos] == pattern[0] && Source.size() - pos >= pattern.size() &&
        source.compare(pos, pattern.size(), pattern) == 0) {
      for (char c : NewPattern) append(c);
      // Steps over the whole match, so matches do not overlap: "aa" in "aaa" is replaced once and
      // the last "a" is copied.
      pos += OldPattern.size();
      // From here on the rest is copied without being compared.
      if (!(Flags & ReplaceAll)) searching = false;
    } else {
      append(Source[pos]);
      ++pos;
    }
  }
  buffer.resize(written);
  return buffer;
}

bool RemoveFile(const std::string& TargetFile, bool RaiseOnError, platform::FileSystem& fs) {
  if (TargetFile.empty()) return true;
  // Having no file to delete counts as success, whatever RaiseOnError says.
  if (fs.Kind(TargetFile) != platform::PathKind::File) return true;
  const platform::ErrorCode error = fs.Delete(TargetFile);
  if (error == 0) return true;
  if (!RaiseOnError) return false;
  throw Error(RemoveFileMessage(TargetFile, fs.ErrorText(error)));
}

std::string RemoveFileMessage(const std::string& TargetFile, const std::string& systemText) {
  return "Невозможно удалить файл \"" + TargetFile + "\": " + systemText;
}

}  // namespace tools
