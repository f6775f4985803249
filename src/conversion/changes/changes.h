#pragma once
// What a new result changes against the old result file it replaces, in numbers: the
// installation routes a number by the range that holds it, so each provider ID's numbers
// added and removed are compared as sets, whatever lines hold them.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "conversion/result/result_line.h"
#include "platform/platform.h"

namespace conversion {

/// An old file or a new result larger than this is not compared. It bounds the time the
/// comparison takes and the ranges it holds.
inline constexpr std::uint64_t kMostCompared = std::uint64_t{256} << 20;

/// Who holds, in the new registry, numbers that a provider ID loses. Texts are Windows-1251.
struct Holder {
  enum class Kind {
    BoundId,        ///< another provider ID of the new result
    Unbound,        ///< an operator no binding keeps
    NotInRegistry,  ///< no record of the registry
    NotPlaced,      ///< no other provider ID; the registry not yet asked (PlaceInRegistry)
  };
  Kind kind = Kind::NotPlaced;
  std::string providerId;  ///< BoundId
  std::string name;        ///< Unbound: as most of the records that hold the numbers spell it
  std::string inn;         ///< Unbound: its taxpayer number, where the registry has one
  std::uint64_t numbers = 0;

  friend bool operator==(const Holder&, const Holder&) = default;
};

/// Numbers a provider ID loses, all held by one holder.
struct RemovedRange {
  NumberRange range;
  std::size_t holder = 0;  ///< index in ProviderChanges::holders

  friend bool operator==(const RemovedRange&, const RemovedRange&) = default;
};

/// The changes of the numbers of one provider ID.
struct ProviderChanges {
  std::string providerId;  ///< Windows-1251: the text after a line's last ";"
  std::uint64_t had = 0;   ///< numbers in the old result
  std::uint64_t added = 0;
  std::uint64_t removed = 0;
  std::vector<NumberRange> addedRanges;     ///< maximal, in order
  std::vector<RemovedRange> removedRanges;  ///< maximal for each holder, in order
  std::vector<Holder> holders;              ///< of the removed numbers, most numbers first

  /// Whether it loses at least a twentieth of the numbers it had, all of them included.
  bool LosesMuch() const { return removed != 0 && removed * 20 >= had; }

  friend bool operator==(const ProviderChanges&, const ProviderChanges&) = default;
};

struct Changes {
  enum class Old {
    None,  ///< no ordinary file of the result's name: nothing to compare
    Compared,
    Unreadable,  ///< the file could not be read: `readError` says why
    TooLarge,    ///< the new result is larger than kMostCompared
    NotAResult,  ///< its bytes are not a result's lines, or more than kMostCompared
  };
  Old old = Old::None;
  bool identical = false;  ///< Compared: the same bytes
  std::string readError;   ///< Unreadable: the system's error text, UTF-8
  std::uint64_t added = 0;
  std::uint64_t removed = 0;
  /// The provider IDs whose numbers change, in numeric order (shorter IDs first, then byte
  /// by byte).
  std::vector<ProviderChanges> providers;

  /// Whether replacing the old file needs the user's word: it takes many of some provider
  /// ID's numbers (ProviderChanges::LosesMuch), or it is not a result and would be lost whole.
  bool NeedsConsent() const;

  friend bool operator==(const Changes&, const Changes&) = default;
};

enum class ChangeDetail {
  Counts,  ///< the counts and the holders
  Ranges,  ///< and every range added and removed
};

/// Adds the removed numbers `ranges` (sorted, disjoint) as held by `holder`, counting them
/// to an equal holder already there.
void AddHeld(ProviderChanges& changes, const Holder& holder, const std::vector<NumberRange>& ranges);

/// Puts the holders in order, most numbers first (of equal counts, bound IDs, then unbound
/// operators, then the numbers in no record), drops those of no numbers, and sorts the
/// removed ranges, joining neighbours of one holder.
void SortHolders(ProviderChanges& changes);

/// Compares the numbers of the new result `result` (every line ended by CR LF) with those of
/// the file `oldName`, when `old`, what a query of the name told (FileSystem::FactsOf), shows
/// an ordinary file (not a folder, device, FIFO or socket).
/// A file counts as a result when it has no NUL byte, every line ends with CR LF and each
/// holds a record of six fields whose code, From and To are digits (From not above To), ";"
/// and a provider ID; a file of no bytes (by its size, not opened) is a result of none. Lines
/// of the new result whose range is not digits route no numbers and are left out.
/// Removed numbers that another provider ID of the new result holds name it as their
/// holder; the others are left NotPlaced for PlaceInRegistry to place.
/// Never fails: a file that cannot be read, or is not a result (larger than `mostBytes`
/// too), or a new result larger than `mostBytes`, is reported so. Only reads the file, piece
/// by piece; memory holds the ranges of both results' lines.
Changes CompareWithOld(const std::string& oldName, const platform::FileFacts& old, std::string_view result,
                       ChangeDetail detail, platform::FileSystem& fs, std::uint64_t mostBytes = kMostCompared);

}  // namespace conversion
