#pragma once
// What a result lacks of what the user bound: binding lines that kept nothing, bindings by
// taxpayer number (ИНН) in a registry without the field, and records of a bound operator's
// number under names that no binding names; and a note on a spreadsheet's re-saved copy.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "conversion/bindings/binding_map.h"
#include "conversion/registry/registry.h"

namespace conversion {

/// One thing a result lacks. Texts are Windows-1251.
struct Finding {
  enum class Kind {
    NothingKept,   ///< a binding line kept no record
    UnboundName,   ///< records of a bound operator's taxpayer number under a name no binding names
    NoInnField,    ///< bindings by taxpayer number in a registry without an ИНН field
    Resaved,       ///< the registry is a spreadsheet's re-saved copy, read as the publication
    DamagedInn,    ///< ИНН fields a spreadsheet wrote as a number of its own form
    DamagedRange,  ///< records whose From, To or capacity it so wrote, none of them kept
    WithoutId,     ///< binding lines with "=" and no provider ID behind it
    ForcedShape,   ///< a registry of today's shape read in the legacy format
  };
  Kind kind = Kind::NothingKept;
  std::string binding;      ///< NothingKept: the binding line; UnboundName: the names of the
                            ///< bindings that kept the number's records, joined by ", "
  std::string inn;          ///< UnboundName: the taxpayer number
  std::string name;         ///< UnboundName: the name, as most of its records spell it; empty
                            ///< for the names past those a number keeps apart
  std::size_t records = 0;  ///< UnboundName: the records under that name, any letter case;
                            ///< WithoutId: the lines

  std::vector<std::string> innLines = {};  ///< NoInnField: the binding lines by number
  ResavedCounts resaved = {};              ///< Resaved: what its rewrite changed
  Damage damage = {};                      ///< DamagedInn, DamagedRange: the records, the first
};

/// The findings on fields a spreadsheet damaged beyond mending: of the ИНН, then of ranges.
std::vector<Finding> DamageFindings(const ResavedCounts& counts);

/// Counts, per taxpayer number of a registry, the bindings that kept its records and, by
/// name, the records it did not keep. Memory is bounded whatever the file holds: a number
/// keeps at most kSpellings names apart and counts the records of any further one together,
/// and past kNumbers numbers a new one is counted only when a record of it is kept.
class InnTally {
 public:
  static constexpr std::size_t kSpellings = 32;
  static constexpr std::size_t kNumbers = std::size_t{1} << 20;

  /// A record of the number `inn` kept by the binding of index `binding`.
  void Kept(std::string_view inn, std::size_t binding);

  /// A record of the number `inn` that no binding kept.
  void Unkept(std::string_view inn, const RecordLine& record);

  /// For each number that kept records and left others, in the order its first kept record
  /// came, one finding per name (letter case ignored) of the records left, most first.
  std::vector<Finding> Findings(const std::vector<Binding>& bindings) const;

 private:
  // A number's spellings in the order of their first records, the order the findings take.
  struct Spelling {
    std::string bytes;  // as the file has it
    std::string name;   // Windows-1251
    std::size_t records = 0;
  };
  struct Number {
    std::string inn;
    std::size_t firstKept = 0;  // from 1 in the order of the numbers' first kept records; 0: none
    std::vector<std::size_t> keptBy;
    std::vector<Spelling> unkept;
    std::size_t otherNames = 0;    // records under names past the kSpellings kept apart
    std::size_t lastSpelling = 0;  // the unkept spelling last counted
  };
  /// The number's entry, made when missing unless `onlyKnown` (nullptr then).
  Number* Of(std::string_view inn, bool onlyKnown = false);

  /// The slot of slots_ that holds `inn`'s entry, or the empty one where it would go.
  std::uint32_t& SlotOf(std::string_view inn);

  std::vector<Number> numbers_;
  // An open-addressing table of the numbers, by their digits: each slot the index of an
  // entry of numbers_ plus one, 0 when empty; at most half the slots taken.
  std::vector<std::uint32_t> slots_;
  std::size_t last_ = 0;  // the number of the record before, from 1; 0: none
  std::size_t kept_ = 0;  // numbers that kept records
};

/// The findings of a run: the note on a registry of today's shape read in the legacy format;
/// the note on a re-saved copy and the DamageFindings; one for the `withoutId` lines that
/// bind nothing for want of an ID; in a registry without an ИНН field one for the bindings
/// by number that kept nothing; each other binding that kept nothing, in the bindings'
/// order; then the tally's.
std::vector<Finding> FindingsOf(const std::vector<Binding>& bindings, std::size_t withoutId, const InnTally& tally,
                                const RegistryRead& read);

/// A finding in Russian, UTF-8.
std::string DescribeFinding(const Finding& finding);

/// A finding in English, UTF-8.
std::string EnglishFinding(const Finding& finding);

/// The findings as a box shows them (Russian, UTF-8): a line each, at most ten, then one
/// saying how many more; every line but the last ends in a line break.
std::string DescribeFindings(const std::vector<Finding>& findings);

}  // namespace conversion
