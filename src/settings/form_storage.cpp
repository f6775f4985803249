#include "settings/form_storage.h"

#include <algorithm>

#include "settings/position_text.h"
#include "settings/values.h"
#include "text/lines.h"

namespace settings {
namespace {

constexpr std::string_view kFormNameMacro = "%FORM_NAME%";

std::string ItemName(std::uint64_t index) { return "Item" + std::to_string(index); }

}  // namespace

std::string StoragePath(const std::string& path, const std::string& windowName) {
  std::string key = path;
  for (std::size_t at = 0; at + kFormNameMacro.size() <= key.size(); ++at) {
    if (EqualIgnoringCase(std::string_view(key).substr(at, kFormNameMacro.size()), kFormNameMacro)) {
      key.replace(at, kFormNameMacro.size(), windowName);
      break;
    }
  }
  while (!key.empty() && key.back() == '\\') key.pop_back();
  return key;
}

FormStorage::FormStorage(Storage& storage, Window& window, ErrorHandler onError, FormConfig config)
    : storage_(storage),
      window_(window),
      onError_(std::move(onError)),
      config_(std::move(config)),
      key_(StoragePath(config_.path, window_.Name())),
      props_(ResolveStoredProps(config_.storedProps, window_.Components())) {}

void FormStorage::Shown() {
  if (restoreRan_) return;
  restoreRan_ = true;
  RunStep(&FormStorage::Restore);
}

void FormStorage::CloseQuery(bool closingAllowed) {
  if (closingAllowed) RunStep(&FormStorage::Save);
}

void FormStorage::Destroyed() {
  if (!saved_) RunStep(&FormStorage::Save);
}

void FormStorage::RunStep(void (FormStorage::*step)()) {
  try {
    (this->*step)();
  } catch (const tools::Error& e) {
    onError_(e);
  }
}

void FormStorage::Restore() {
  saved_ = false;
  const auto version = static_cast<std::int32_t>(ReadNumber(storage_, key_, "FormVersion", 0));
  if (version >= config_.version) {
    RestorePlacement();
    RestoreState();
    for (const StoredProp& prop : props_) {
      // A property that cannot be restored (a name its field refuses) keeps its value.
      try {
        RestoreProperty(prop);
      } catch (const tools::Error&) {
      }
    }
  }
  restored_ = true;

  // Whatever was found: a maximised window's frame lies just outside the screen.
  const Screen screen = window_.GetScreen();
  Placement placement = window_.GetPlacement();
  placement.maxPosition = {-screen.frameWidth, -screen.frameHeight};
  placement.showCmd = show_cmd::kHide;
  window_.SetPlacement(placement);
}

// The value under the name with the screen-size suffix if there is one, else the bare name.
std::string FormStorage::PositionText(const std::string& name, const std::string& suffix) {
  if (storage_.ValueExists(key_, name + suffix)) return ReadText(storage_, key_, name + suffix, "");
  return ReadText(storage_, key_, name, "");
}

void FormStorage::RestorePlacement() {
  const Screen screen = window_.GetScreen();
  const std::string suffix = ScreenSuffix(screen);
  Placement placement = window_.GetPlacement();
  placement.showCmd = show_cmd::kHide;  // the window is not visible yet
  placement.flags = ReadNumber(storage_, key_, "Flags", placement.flags);

  bool found = false;
  if (const std::string text = PositionText("MinMaxPos", suffix); !text.empty()) {
    found = true;
    const auto words = ParsePosition(text);
    placement.minPosition = {words[0].value_or(0), words[1].value_or(0)};
    placement.maxPosition = {words[2].value_or(0), words[3].value_or(0)};
  }
  if (const std::string text = PositionText("NormPos", suffix); !text.empty()) {
    found = true;
    const auto words = ParsePosition(text);
    Rect& normal = placement.normal;
    // Stored are left, top, right and bottom; the window's current size stands in for a
    // missing right or bottom (right = left + word 3 - word 1, word 1 being left).
    const auto width = static_cast<std::int32_t>(std::int64_t{normal.right} - normal.left);
    const auto height = static_cast<std::int32_t>(std::int64_t{normal.bottom} - normal.top);
    normal = {words[0].value_or(normal.left), words[1].value_or(normal.top), words[2].value_or(width),
              words[3].value_or(height)};
  }
  // Positions saved at another screen density are not used at all.
  const auto pixelsPerInch = static_cast<std::uint32_t>(screen.pixelsPerInch);
  if (found) found = ReadNumber(storage_, key_, "PixelsPerInch", pixelsPerInch) == pixelsPerInch;
  if (found && placement.normal.right > placement.normal.left) {
    window_.SwitchOffCentring();
    window_.SetPlacement(placement);
  }
}

void FormStorage::RestoreState() {
  switch (ReadNumber(storage_, key_, "ShowCmd", 0)) {
    case 2:
    case 6:
    case 7:  // minimised: the window comes up normal, and the program then minimises itself
      window_.PostMinimise();
      break;
    case 3:  // maximised: the window comes up maximised over its normal rectangle
      window_.StartMaximised();
      break;
    default:  // normal (1, 5, 9) or unknown: as designed
      break;
  }
}

void FormStorage::RestoreProperty(const StoredProp& prop) {
  const std::string subKey = key_ + "\\" + prop.valueName;
  if (!storage_.ValueExists(key_, prop.valueName) && !storage_.KeyExists(subKey)) return;
  switch (prop.property) {
    case Property::FileName:
      window_.SetFileName(prop.component, ReadText(storage_, key_, prop.valueName, window_.FileName(prop.component)));
      break;
    case Property::Lines: {
      // The memo is emptied first, then given the stored lines at once: a memo filled line
      // by line would take time that grows with the square of the count.
      window_.SetLines(prop.component, {});
      std::vector<std::string> lines;
      if (storage_.ValueExists(subKey, "Count")) {
        const std::uint32_t count = std::min(ReadNumber(storage_, subKey, "Count", 0), config_.maxRestoredLines);
        for (std::uint32_t i = 0; i < count; ++i) {
          lines.push_back(ReadText(storage_, subKey, ItemName(i), ""));
        }
      } else if (const std::optional<RawValue> value = storage_.Read(key_, prop.valueName)) {
        // A memo stored as one text is split at its line breaks.
        if (const std::optional<std::string> text = TextOf(*value)) lines = text::SplitLines(*text);
      }
      window_.SetLines(prop.component, lines);
      break;
    }
  }
}

void FormStorage::Save() {
  storage_.Write(key_, "FormVersion", NumberValue(static_cast<std::uint32_t>(config_.version)));
  // After a failed restore the stored state is left as it was.
  if (restored_) {
    SavePlacement();
    for (const StoredProp& prop : props_) SaveProperty(prop);
  }
  saved_ = true;
}

void FormStorage::SavePlacement() {
  const Screen screen = window_.GetScreen();
  const std::string suffix = ScreenSuffix(screen);
  Placement placement = window_.GetPlacement();
  if (window_.ApplicationMinimised()) placement.showCmd = show_cmd::kMinimized;
  storage_.Write(key_, "ShowCmd", NumberValue(placement.showCmd));
  storage_.Write(key_, "Flags", NumberValue(placement.flags));
  storage_.Write(key_, "PixelsPerInch", NumberValue(static_cast<std::uint32_t>(screen.pixelsPerInch)));
  const RawValue minMax = TextValue(FormatPosition(placement.minPosition.x, placement.minPosition.y,
                                                   placement.maxPosition.x, placement.maxPosition.y));
  storage_.Write(key_, "MinMaxPos" + suffix, minMax);
  storage_.Write(key_, "MinMaxPos", minMax);
  const Rect& r = placement.normal;
  const RawValue normal = TextValue(FormatPosition(r.left, r.top, r.right, r.bottom));
  storage_.Write(key_, "NormPos" + suffix, normal);
  storage_.Write(key_, "NormPos", normal);
}

void FormStorage::SaveProperty(const StoredProp& prop) {
  switch (prop.property) {
    case Property::FileName: storage_.Write(key_, prop.valueName, TextValue(window_.FileName(prop.component))); break;
    case Property::Lines: {
      const std::string subKey = key_ + "\\" + prop.valueName;
      const std::uint32_t earlier =
          storage_.ValueExists(subKey, "Count") ? ReadNumber(storage_, subKey, "Count", 0) : 0;
      const std::vector<std::string> lines = window_.Lines(prop.component);
      for (std::size_t i = 0; i < lines.size(); ++i) storage_.Write(subKey, ItemName(i), TextValue(lines[i]));
      // Items past the restore limit are never read, so a corrupt Count does not make the
      // save probe billions of names.
      const std::uint64_t end = std::min(earlier, config_.maxRestoredLines);
      for (std::uint64_t i = lines.size(); i < end; ++i) {
        if (storage_.ValueExists(subKey, ItemName(i))) storage_.DeleteValue(subKey, ItemName(i));
      }
      storage_.Write(subKey, "Count", NumberValue(static_cast<std::uint32_t>(lines.size())));
      break;
    }
  }
}

}  // namespace settings
