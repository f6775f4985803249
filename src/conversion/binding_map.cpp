/*
 * Keeps bindings in a list with an index from upper-cased name to position, and looks operator
 * names up in it. The constructor also notes which name lengths and first bytes occur, so Find can
 * turn a name away before converting it. Find writes to the shared buffer upper_, so calls on one
 * map must not overlap.
 */
#include "conversion/binding_map.h"

#include "text/cp1251.h"

namespace conversion {

BindingMap::BindingMap(const std::vector<std::string>& lines) {
  for (const std::string& line : lines) {
    const std::size_t eq = line.find('=');
    if (eq == std::string::npos) continue;
    // Only the first "=" splits: "A=B=C" gives name "A" and ID "B=C". Nothing is trimmed.
    Binding binding{line.substr(0, eq), line.substr(eq + 1)};
    if (eq < kShortName) {
      lengths_.set(eq);
    } else {
      anyLongName_ = true;
    }
    if (eq > 0) firstBytes_.set(text::UpperCp1251(static_cast<unsigned char>(line[0])));
    const auto [it, inserted] = index_.try_emplace(text::UpperCp1251(binding.name), bindings_.size());
    if (inserted) {
      bindings_.push_back(std::move(binding));
    } else {
      // A later line replaces the earlier one in place, so stored positions stay valid: "a=1",
      // "b=2", "A=3" leave A=3, b=2.
      bindings_[it->second] = std::move(binding);
    }
  }
}

Binding* BindingMap::Find(std::string_view operatorName) {
  const std::size_t size = operatorName.size();
  if (!MayBindSize(size) || (size > 0 && !MayBindFirst(static_cast<unsigned char>(operatorName[0])))) {
    return nullptr;
  }
  upper_.resize(operatorName.size());
  for (std::size_t i = 0; i < operatorName.size(); ++i) {
    upper_[i] = static_cast<char>(text::UpperCp1251(static_cast<unsigned char>(operatorName[i])));
  }
  const auto it = index_.find(std::string_view(upper_));
  return it == index_.end() ? nullptr : &bindings_[it->second];
}

}  // namespace conversion
