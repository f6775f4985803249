#pragma once
// The binding lines as a hashed map from operator name to provider ID.

#include <bitset>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "text/cp1251.h"
#include "text/string_map.h"

namespace conversion {

class RecordLine;

/// One bound operator name with the provider ID it gets and the records kept for it.
struct Binding {
  std::string name;        ///< as written in the binding line that gives the ID, trimmed
  std::string providerId;  ///< behind the line's first "=", trimmed (ReadBindingLine)
  std::size_t kept = 0;
  std::size_t line = 0;  ///< the index of the binding line that gives the ID
};

/// The taxpayer number a binding name stands for: "ИНН" (or "INN", as English texts write
/// it), one or more blanks and 10 or 12 digits, letter case ignored (Windows-1251). Empty for
/// any other name.
std::string_view BoundInn(std::string_view name);

/// Reads each line as name "=" provider ID (ReadBindingLine; a line without "=" or without
/// an ID binds nothing) and looks names up with Windows-1251 letter case ignored. Of several lines with
/// equal names the last one gives the ID. A name that BoundInn reads as a taxpayer number
/// also binds every record of that number, whatever its operator name.
class BindingMap {
 public:
  explicit BindingMap(const std::vector<std::string>& lines);

  /// Quick tests that Find makes first, for a name not yet in hand: false when no binding
  /// has a name of `size` bytes, or none has a name that begins with `first` (letter case
  /// ignored).
  bool MayBindSize(std::size_t size) const { return size < kShortName ? lengths_[size] : anyLongName_; }
  bool MayBindFirst(unsigned char first) const { return firstBytes_[text::UpperCp1251(first)]; }

  /// The binding of an operator name, or nullptr when no line binds it.
  Binding* Find(std::string_view operatorName);

  /// The binding of a record's taxpayer number (digits), or nullptr when no line binds it;
  /// of several lines with the number the last one.
  Binding* FindInn(std::string_view inn);

  /// The binding that keeps `record`, the one rule of the run and of lookup: its name is
  /// looked up only when it passes the quick tests (MayBindFirst, then MayBindSize), then
  /// KeeperOf its name and its number.
  Binding* KeeperOf(const RecordLine& record);

  /// The binding that keeps a record of the operator name `operatorName` (unset: a name
  /// already known to be unbound) and the taxpayer number `inn` (digits; empty: none): the
  /// later line's of its name's and its number's (Later), or nullptr when neither binds it.
  Binding* KeeperOf(std::optional<std::string_view> operatorName, std::string_view inn) {
    return Later(operatorName ? Find(*operatorName) : nullptr, inn.empty() ? nullptr : FindInn(inn));
  }

  /// Of the bindings of a record's name and of its number (either may be nullptr), the one
  /// of the later line.
  static Binding* Later(Binding* byName, Binding* byInn) {
    if (byName == nullptr || byInn == nullptr) return byName != nullptr ? byName : byInn;
    return byName->line > byInn->line ? byName : byInn;
  }

  /// One entry per distinct name, in the order each name first appears.
  const std::vector<Binding>& bindings() const { return bindings_; }

  /// The lines with "=" and no provider ID behind it.
  std::size_t withoutId() const { return withoutId_; }

 private:
  static constexpr std::size_t kShortName = 256;
  // Most operators of a registry are unbound: a name whose length or upper-cased first byte
  // no binding has is turned away before it is hashed.
  std::bitset<kShortName> lengths_;  // lengths of the bound names shorter than kShortName
  bool anyLongName_ = false;
  std::bitset<256> firstBytes_;  // upper-cased first bytes of the bound names
  // Likewise every record's taxpayer number is looked up: one whose last two bytes no bound
  // number ends in is turned away first (InnEnd).
  static std::size_t InnEnd(std::string_view inn);
  std::bitset<1024> innEnds_;
  std::vector<Binding> bindings_;
  std::size_t withoutId_ = 0;
  text::StringMap<std::size_t> index_;     // upper-cased name
  text::StringMap<std::size_t> innIndex_;  // digits
  std::string upper_;  // reused for the upper-cased operator name
};

}  // namespace conversion
