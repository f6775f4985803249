/*
 * Turns "component.property" texts into records of a component, a property and a value name. Each
 * entry is split and trimmed, then its left side is looked up among the given components and its
 * right side in a fixed table by component kind. An entry that fails a step is skipped without an
 * error, so the result can be shorter than the input.
 */
#include "settings/stored_props.h"

#include <optional>

namespace settings {
namespace {

// Compared as unsigned, bytes from 0x80 up, as in UTF-8 names, are kept; control characters are
// trimmed like blanks.
std::string_view Trim(std::string_view s) {
  while (!s.empty() && static_cast<unsigned char>(s.front()) <= ' ') s.remove_prefix(1);
  while (!s.empty() && static_cast<unsigned char>(s.back()) <= ' ') s.remove_suffix(1);
  return s;
}

char LowerAscii(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

struct Declared {
  ComponentKind kind;
  const char* name;
  Property property;
};

// The stored properties each kind of component declares, with their declared spelling.
constexpr Declared kDeclared[] = {
    {ComponentKind::FileNameField, "FileName", Property::FileName},
    {ComponentKind::Memo, "Lines", Property::Lines},
};

}  // namespace

bool EqualIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (LowerAscii(a[i]) != LowerAscii(b[i])) return false;
  }
  return true;
}

std::vector<StoredProp> ResolveStoredProps(const std::vector<std::string>& entries,
                                           const std::vector<Component>& components) {
  std::vector<StoredProp> props;
  for (const std::string& entry : entries) {
    const std::size_t dot = entry.find('.');
    if (dot == std::string::npos) continue;
    const std::string_view componentName = Trim(std::string_view(entry).substr(0, dot));
    const std::string_view propertyName = Trim(std::string_view(entry).substr(dot + 1));
    if (componentName.empty() || propertyName.empty()) continue;
    const Component* component = nullptr;
    for (const Component& c : components) {
      // The first match wins when component names differ only in letter case.
      if (EqualIgnoringCase(c.name, componentName)) {
        component = &c;
        break;
      }
    }
    if (!component) continue;
    for (const Declared& declared : kDeclared) {
      if (declared.kind == component->kind && EqualIgnoringCase(declared.name, propertyName)) {
        // The name takes the component's and the table's spelling, so "MEM.lines" still yields
        // "mem_Lines" for a component "mem".
        props.push_back({component->name, declared.property, component->name + "_" + declared.name});
        break;
      }
    }
  }
  return props;
}

}  // namespace settings
