/*
 * Keeps the bindings and finds them by operator name or by INN. The constructor fills one list and
 * two indexes of positions in it, along with small filters on name length, first byte and the last
 * two INN bytes. A filter must be set for each key put into its index, or lookups would miss that
 * key silently. The pointers returned lead into the list itself, and Find reuses one buffer, so
 * calls on the same map must not overlap.
 */
#include "conversion/bindings/binding_map.h"

#include "conversion/bindings/binding_line.h"
#include "conversion/record/record.h"
#include "conversion/registry/registry.h"
#include "text/cp1251.h"

namespace conversion {

// Returns the digits of a name made of the INN word, blanks and 10 or 12 digits, otherwise an
// empty view. The result points into the name and must not outlive it.
std::string_view BoundInn(std::string_view name) {
  const auto startsWith = [&](std::string_view word) {
    if (name.size() < word.size()) return false;
    for (std::size_t i = 0; i < word.size(); ++i) {
      // Only the name is raised to upper case, so the word has to be given in upper case.
      if (text::UpperCp1251(static_cast<unsigned char>(name[i])) != static_cast<unsigned char>(word[i])) return false;
    }
    return true;
  };
  // The shortest match is the word, one blank and ten digits; this also keeps name[at] below
  // within bounds. The field name's size serves for "INN" too, so both words must be equally long.
  if (name.size() < kInnFieldName.size() + 1 + 10 || !(startsWith(kInnFieldName) || startsWith("INN"))) return {};
  std::size_t at = kInnFieldName.size();
  if (name[at] != ' ') return {};
  while (at < name.size() && name[at] == ' ') ++at;
  const std::string_view digits = name.substr(at);
  if (digits.size() != 10 && digits.size() != 12) return {};
  for (char c : digits) {
    if (c < '0' || c > '9') return {};
  }
  return digits;
}

BindingMap::BindingMap(const std::vector<std::string>& lines) {
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const std::optional<BindingLine> read = ReadBindingLine(lines[i]);
    if (!read) continue;
    // Such a line is counted but does not undo an earlier one: "A=1" followed by "A=" leaves A
    // bound to 1.
    if (read->providerId.empty()) {
      ++withoutId_;
      continue;
    }
    Binding binding{.name = std::string(read->name), .providerId = std::string(read->providerId), .line = i};
    const std::size_t size = binding.name.size();
    if (size < kShortName) {
      lengths_.set(size);
    } else {
      anyLongName_ = true;
    }
    if (size > 0) firstBytes_.set(text::UpperCp1251(static_cast<unsigned char>(binding.name[0])));
    // The size is the position the new binding will take, so it must be read before the push_back
    // below.
    const auto [it, inserted] = index_.try_emplace(text::UpperCp1251(binding.name), bindings_.size());
    // The view points into binding.name, so it must be used before the binding is moved away.
    const std::string_view inn = BoundInn(binding.name);
    if (!inn.empty()) {
      // The later line wins for an INN even where the names differ, for example in the number of
      // blanks before the digits.
      innIndex_.insert_or_assign(std::string(inn), it->second);
      innEnds_.set(InnEnd(inn));
    }
    if (inserted) {
      bindings_.push_back(std::move(binding));
    } else {
      bindings_[it->second] = std::move(binding);
    }
  }
}

// The filter slot of an INN, from its last two bytes; a missing byte counts as 0. For an ending
// "90" it is (57 * 31 + 48) % 1024 = 791.
std::size_t BindingMap::InnEnd(std::string_view inn) {
  const std::size_t n = inn.size();
  const auto byte = [&](std::size_t fromEnd) {
    return n >= fromEnd ? static_cast<unsigned char>(inn[n - fromEnd]) : 0u;
  };
  return (byte(2) * 31 + byte(1)) % 1024;
}

Binding* BindingMap::FindInn(std::string_view inn) {
  // A clear slot proves the INN is not bound. A set one proves nothing, as INNs with the same
  // ending share it, so the index decides.
  if (!innEnds_[InnEnd(inn)]) return nullptr;
  const auto it = innIndex_.find(inn);
  return it == innIndex_.end() ? nullptr : &bindings_[it->second];
}

Binding* BindingMap::Find(std::string_view operatorName) {
  const std::size_t size = operatorName.size();
  // The size test keeps the first byte of an empty name from being read.
  if (!MayBindSize(size) || (size > 0 && !MayBindFirst(static_cast<unsigned char>(operatorName[0])))) {
    return nullptr;
  }
  upper_.resize(size);
  for (std::size_t i = 0; i < size; ++i) {
    upper_[i] = static_cast<char>(text::UpperCp1251(static_cast<unsigned char>(operatorName[i])));
  }
  const auto it = index_.find(std::string_view(upper_));
  return it == index_.end() ? nullptr : &bindings_[it->second];
}

Binding* BindingMap::KeeperOf(const RecordLine& record) {
  // The first letter first: it turns most names away, and costs less than the size. It is 0
  // for the empty name alone, which has no first letter to test. Only a name that passes
  // both is converted and looked up.
  const unsigned char first = record.NameFirst();
  const bool named = (first == 0 || MayBindFirst(first)) && MayBindSize(record.NameSize());
  // A name the filters turn away is passed as unset, while the INN is handed over either way,
  // since the name filters say nothing about it.
  return KeeperOf(named ? std::optional(record.OperatorName()) : std::nullopt, record.Inn());
}

}  // namespace conversion
