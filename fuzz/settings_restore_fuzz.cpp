// settings::FormStorage's restore step over a testing_support::MemoryStorage holding values of
// any type, size and content under every name the step reads, into a FakeWindow. The step
// must end, restore at most kMaxLines memo lines by a Count (a memo stored as one text has
// the lines of its text), and leave the fields, the memo and the placement as the rules
// allow.
//
// Input: [flags] then records [name] [type] [length low] [length high] [bytes], the last one
// cut short by the end of the input.
//   flags bit 0: the screen is 800 x 600, not 1920 x 1080
//         bit 1: the screen has 120 pixels per inch, not 96
//         bit 2: the key Form5 exists but cannot be opened
//         bit 3: the key Form5\mem_Lines exists but cannot be opened
//         bit 4: the key Form5\mem_Lines is there, with no values unless records put some
//   name: 0 FormVersion, 1 ShowCmd, 2 Flags, 3 PixelsPerInch, 4 MinMaxPos, 5 MinMaxPos with
//         the screen's suffix, 6 NormPos, 7 NormPos with the suffix, 8 edDestFile_FileName,
//         9 edSourFile_FileName, 10 mem_Lines, all in Form5; 11 Count, 12 and up Item0,
//         Item1, ... in Form5\mem_Lines
//   type: its low four bits are the value's type (0..15, the REG_* types and unknown ones)

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "check.h"
#include "settings/form_storage.h"
#include "settings/position_text.h"
#include "settings/values.h"
#include "support/fake_window.h"
#include "support/memory_storage.h"
#include "text/lines.h"

namespace {

const std::string kForm = "Form5";
const std::string kLines = "Form5\\mem_Lines";

// The line limit the step is made with: below the highest item an input can name (Item243),
// so that the cut is reached, and far below the window's 65536, which a huge Count made
// every run restore (166 runs a second; the unit tests keep that limit tested).
constexpr std::uint32_t kMaxLines = 100;

// The text a stored value gives, or `fallback`.
std::string TextOr(const testing_support::MemoryStorage& storage, const std::string& key, const std::string& name,
                   const std::string& fallback) {
  const std::optional<settings::RawValue> value = storage.Get(key, name);
  return value ? settings::TextOf(*value).value_or(fallback) : fallback;
}

std::optional<std::uint32_t> NumberIn(const testing_support::MemoryStorage& storage, const std::string& name) {
  const std::optional<settings::RawValue> value = storage.Get(kForm, name);
  return value ? settings::NumberOf(*value) : std::nullopt;
}

// The memo's lines as the rules make them from the stored values, the step having got as far
// as the stored properties.
std::vector<std::string> ExpectedLines(const testing_support::MemoryStorage& storage, bool linesUnreadable,
                                       const std::vector<std::string>& designed) {
  const bool subKey = storage.keys.count(kLines) != 0;
  const std::optional<settings::RawValue> single = storage.Get(kForm, "mem_Lines");
  if (!subKey && !single) return designed;
  if (subKey && linesUnreadable) return {};
  if (const std::optional<settings::RawValue> count = storage.Get(kLines, "Count")) {
    const std::uint32_t n = std::min(settings::NumberOf(*count).value_or(0), kMaxLines);
    std::vector<std::string> lines;
    for (std::uint32_t i = 0; i < n; ++i) lines.push_back(TextOr(storage, kLines, "Item" + std::to_string(i), ""));
    return lines;
  }
  if (single) {
    if (const std::optional<std::string> text = settings::TextOf(*single)) return text::SplitLines(*text);
  }
  return {};
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  const unsigned flags = data[0];
  testing_support::FakeWindow window;
  if (flags & 1) window.screen = {800, 600, 4, 4, 96};
  if (flags & 2) window.screen.pixelsPerInch = 120;
  const std::string suffix = settings::ScreenSuffix(window.screen);
  const std::string formNames[] = {
      "FormVersion",
      "ShowCmd",
      "Flags",
      "PixelsPerInch",
      "MinMaxPos",
      "MinMaxPos" + suffix,
      "NormPos",
      "NormPos" + suffix,
      "edDestFile_FileName",
      "edSourFile_FileName",
      "mem_Lines",
  };

  testing_support::MemoryStorage storage;
  if (flags & 16) storage.CreateKey(kLines);
  for (std::size_t pos = 1; pos + 4 <= size;) {
    const unsigned nameIndex = data[pos];
    settings::RawValue value{data[pos + 1] & 15u, {}};
    const std::size_t length = std::min<std::size_t>(data[pos + 2] | data[pos + 3] << 8, size - pos - 4);
    value.bytes.assign(reinterpret_cast<const char*>(data) + pos + 4, length);
    pos += 4 + length;
    if (nameIndex < std::size(formNames)) {
      storage.Put(kForm, formNames[nameIndex], std::move(value));
    } else if (nameIndex == 11) {
      storage.Put(kLines, "Count", std::move(value));
    } else {
      storage.Put(kLines, "Item" + std::to_string(nameIndex - 12), std::move(value));
    }
  }
  const bool formUnreadable = flags & 4, linesUnreadable = flags & 8;
  if (formUnreadable) storage.unreadable.insert(kForm);
  if (linesUnreadable) storage.unreadable.insert(kLines);

  const testing_support::FakeWindow designed = window;
  const testing_support::MemoryStorage stored = storage;
  std::vector<std::string> errors;
  settings::FormConfig config;
  config.maxRestoredLines = kMaxLines;
  settings::FormStorage form(
      storage, window, [&](const tools::Error& e) { errors.emplace_back(e.what()); }, config);
  form.Shown();

  Check(storage.keys == stored.keys && storage.writes.empty(), "the restore changed the storage");
  for (const settings::Placement& p : window.placementsSet) {
    Check(p.showCmd == settings::show_cmd::kHide, "a placement was set with a show command other than hide");
  }

  // An unreadable window key fails the step at its first test for a value, with a message.
  const bool versionOk = static_cast<std::int32_t>(NumberIn(storage, "FormVersion").value_or(0)) >= 0;
  const bool failed = formUnreadable && storage.keys.count(kForm) != 0;
  Check(errors.size() == (failed ? 1u : 0u), "an error reached the handler, or one that should did not");
  if (failed) {
    Check(window.placementsSet.empty() && window.fileNames == designed.fileNames && window.lines == designed.lines &&
              window.minimisesPosted == 0 && !window.startsMaximised && !window.centringOff,
          "a failed restore changed the window");
    return 0;
  }
  const bool restoring = formUnreadable || versionOk;  // an unreadable key's version reads as 0

  // The placement: applied once at most, with a normal rectangle that has a width, and only
  // when the positions were saved at this density; then the final maximised position.
  Check(window.placementsSet.size() == (window.centringOff ? 2u : 1u), "placement set other than the rules say");
  Check(window.placementsSet.back().maxPosition ==
            (settings::Point{-window.screen.frameWidth, -window.screen.frameHeight}),
        "the maximised position is not just outside the screen");
  if (window.centringOff) {
    const settings::Placement& applied = window.placementsSet.front();
    Check(restoring && applied.normal.right > applied.normal.left, "a placement without width was applied");
    const std::optional<settings::RawValue> ppi = storage.Get(kForm, "PixelsPerInch");
    Check(!ppi || settings::NumberOf(*ppi).value_or(window.screen.pixelsPerInch) ==
                      static_cast<std::uint32_t>(window.screen.pixelsPerInch),
          "positions saved at another density were applied");
  }

  const std::uint32_t showCmd = restoring ? NumberIn(storage, "ShowCmd").value_or(0) : 0;
  const bool minimised = showCmd == 2 || showCmd == 6 || showCmd == 7;
  Check(window.minimisesPosted == (minimised ? 1 : 0), "minimise posted other than for a minimised state");
  Check(window.startsMaximised == (showCmd == 3), "maximised other than for a maximised state");

  // The fields: the stored name when the field takes it, else the designed one.
  for (const char* field : {"edDestFile", "edSourFile"}) {
    std::string expected = designed.fileNames.at(field);
    if (restoring && storage.Get(kForm, std::string(field) + "_FileName")) {
      const std::string name = TextOr(storage, kForm, std::string(field) + "_FileName", expected);
      if (!testing_support::FakeWindow::Refuses(name)) expected = name;
    }
    Check(window.fileNames.at(field) == expected, "a field's name differs from the rules'");
  }
  Check(window.lines == (restoring ? ExpectedLines(storage, linesUnreadable, designed.lines) : designed.lines),
        "the memo's lines differ from the rules'");
  return 0;
}
