/*
 * Plays whole program runs of a form storage against an in-memory storage and a fake window, and
 * checks what comes back when the window is shown and what is written when it closes. Session is
 * one run; the MemoryStorage is made outside it, so a second Session over the same storage stands
 * for the next start of the program. A typical test seeds the storage or lets a first run fill it,
 * calls Start, changes the window, calls Close, and then compares the storage, the window and the
 * collected error messages. Conditions that the restore step depends on, such as stored values,
 * refusals and the screen, have to be in place before Start.
 */
#include "settings/form_storage.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "settings/values.h"
#include "support/fake_window.h"
#include "support/memory_storage.h"

namespace {

using settings::FormStorage;
using settings::NumberValue;
using settings::Placement;
using settings::RawValue;
using settings::Rect;
using settings::TextValue;
using testing_support::FakeWindow;
using testing_support::MemoryStorage;
namespace show_cmd = settings::show_cmd;

// Key names given to the memory storage are relative: the root path turns up in the expected error
// messages and not in the keys.
const std::string kForm = "Form5";
const std::string kLines = "Form5\\mem_Lines";
const std::string kRoot = "Software\\Korvell\\Talvex\\Dunmere";

// One run of the program: a window with its form storage, over a storage that outlives it.
class Session {
 public:
  // The error callback captures this, so a Session must stay where it was built; moving it would
  // leave the callback pointing at the old object.
  explicit Session(MemoryStorage& storage)
      : form_(std::make_unique<FormStorage>(storage, window,
                                            [this](const tools::Error& e) { errors.push_back(e.what()); })) {}

  /// The window comes up: the restore step, then the window is visible and normal.
  Session& Start() {
    // Restoring comes first because it has to see the window while it is still hidden: the
    // placements it sets carry kHide. Setting kNormal afterwards is what makes a plain run save
    // ShowCmd as 1.
    form_->Shown();
    window.placement.showCmd = show_cmd::kNormal;
    return *this;
  }

  /// The window is closed and destroyed.
  void Close() {
    // Both steps can save. Destruction writes again only if the close question did not complete a
    // save, so a lasting fault is reported twice and a good save is made once.
    form_->CloseQuery(true);
    form_->Destroyed();
  }

  FormStorage& form() { return *form_; }

  // The window and the error list are declared before form_, so they are built before it and
  // destroyed after it, and form_ never outlives what it was given.
  FakeWindow window;
  std::vector<std::string> errors;

 private:
  std::unique_ptr<FormStorage> form_;
};

// The memo lines a run restores.
std::vector<std::string> RestoredLines(MemoryStorage& storage) {
  // The run is started but not closed, so it does not go through the save steps and serves as a
  // pure look at what the next start would show. It also requires the restore to be free of
  // errors.
  Session run(storage);
  run.Start();
  EXPECT_EQ(run.errors, std::vector<std::string>{});
  return run.window.lines;
}

// The names come in the map's order, which is plain string order: Count sorts before Item0, and
// expected lists must be written that way.
std::vector<std::string> Names(const std::map<std::string, RawValue>& values) {
  std::vector<std::string> names;
  for (const auto& [name, value] : values) names.push_back(name);
  return names;
}

TEST(FormStorage, first_start_keeps_the_design_and_close_writes_the_whole_layout) {
  MemoryStorage storage;
  Session run(storage);
  // A fresh fake window supplies the design values, so the comparisons below mean "left untouched
  // by the restore".
  const FakeWindow designed;
  run.Start();
  EXPECT_EQ(run.errors, std::vector<std::string>{});
  EXPECT_EQ(run.window.fileNames, designed.fileNames);
  EXPECT_EQ(run.window.lines, designed.lines);
  EXPECT_FALSE(run.window.centringOff);
  EXPECT_EQ(run.window.minimisesPosted, 0);
  EXPECT_FALSE(run.window.startsMaximised);
  // Only the last step sets a placement: the maximised position just outside the screen.
  ASSERT_EQ(run.window.placementsSet.size(), 1u);
  // The position {-8, -8} is the negated frame size of the screen; the screen test further down
  // checks this with other frame sizes.
  EXPECT_EQ(run.window.placementsSet[0],
            (Placement{0, show_cmd::kHide, {-1, -1}, {-8, -8}, designed.placement.normal}));
  // Starting alone must not create keys or values.
  EXPECT_TRUE(storage.keys.empty());

  // A value other than the initial 0 shows that the saved Flags are taken from the window's
  // placement at closing time.
  run.window.placement.flags = 2;
  run.Close();
  EXPECT_EQ(run.errors, std::vector<std::string>{});
  // The whole storage is compared, so a stray extra key or value fails as well as a missing one.
  // The rectangle text is left, top, right, bottom: 605,335,1315,745 is a window 710 wide and 410
  // high.
  const std::map<std::string, std::map<std::string, RawValue>> expected = {
      {kForm,
       {
           {"FormVersion", NumberValue(0)},
           {"ShowCmd", NumberValue(1)},
           {"Flags", NumberValue(2)},
           {"PixelsPerInch", NumberValue(96)},
           {"MinMaxPos(1920x1080)", TextValue("-1,-1,-8,-8")},
           {"MinMaxPos", TextValue("-1,-1,-8,-8")},
           {"NormPos(1920x1080)", TextValue("605,335,1315,745")},
           {"NormPos", TextValue("605,335,1315,745")},
           {"edDestFile_FileName", TextValue("C:\\ZORB\\INI\\DEFCodes.set")},
           {"edSourFile_FileName", TextValue("C:\\TEMP\\Kody_DEF-9kh.csv")},
       }},
      {kLines,
       {
           {"Item0", TextValue(designed.lines[0])},
           {"Item1", TextValue(designed.lines[1])},
           {"Item2", TextValue(designed.lines[2])},
           {"Count", NumberValue(3)},
       }},
  };
  EXPECT_EQ(storage.keys, expected);
  // The maps above can't show order, so the write log does. Count comes after the items, so a save
  // that breaks off among them leaves the former Count in place.
  EXPECT_EQ(storage.writes, (std::vector<std::string>{
                                "Form5\\FormVersion",
                                "Form5\\ShowCmd",
                                "Form5\\Flags",
                                "Form5\\PixelsPerInch",
                                "Form5\\MinMaxPos(1920x1080)",
                                "Form5\\MinMaxPos",
                                "Form5\\NormPos(1920x1080)",
                                "Form5\\NormPos",
                                "Form5\\edDestFile_FileName",
                                "Form5\\edSourFile_FileName",
                                "Form5\\mem_Lines\\Item0",
                                "Form5\\mem_Lines\\Item1",
                                "Form5\\mem_Lines\\Item2",
                                "Form5\\mem_Lines\\Count",
                            }));
}

TEST(FormStorage, saved_state_comes_back_at_the_next_start) {
  MemoryStorage storage;
  // A long line with non-ASCII letters, quotes and an equals sign must come back byte for byte, as
  // must the empty line that follows it in the memo.
  const std::string longLine = "ОАО \"" + std::string(300, 'x') + "\"=1";
  {
    Session run(storage);
    run.Start();
    // The empty name for edDestFile is a stored value like any other: the next start has to
    // restore "" and not fall back to the design.
    run.window.fileNames = {{"edSourFile", "C:\\Data files\\codes.csv"}, {"edDestFile", ""}};
    run.window.lines = {longLine, "", "Мега=2"};
    // The negative top edge, -20, checks that signs survive the trip through text.
    run.window.placement = {2, show_cmd::kNormal, {-1, -1}, {-8, -8}, {10, -20, 710, 430}};
    run.Close();
    EXPECT_EQ(run.errors, std::vector<std::string>{});
  }
  Session run(storage);
  run.Start();
  EXPECT_EQ(run.errors, std::vector<std::string>{});
  EXPECT_EQ(run.window.fileNames["edSourFile"], "C:\\Data files\\codes.csv");
  EXPECT_EQ(run.window.fileNames["edDestFile"], "");
  EXPECT_EQ(run.window.lines, (std::vector<std::string>{longLine, "", "Мега=2"}));
  EXPECT_TRUE(run.window.centringOff);
  EXPECT_EQ(run.window.minimisesPosted, 0);
  EXPECT_FALSE(run.window.startsMaximised);
  // One placement comes from the stored position and one from the last step, which sets the
  // maximised position. The assertion guards the indexing below.
  ASSERT_EQ(run.window.placementsSet.size(), 2u);
  EXPECT_EQ(run.window.placementsSet[0], (Placement{2, show_cmd::kHide, {-1, -1}, {-8, -8}, {10, -20, 710, 430}}));
  EXPECT_EQ(run.window.placementsSet[1].maxPosition, (settings::Point{-8, -8}));

  // A later show restores nothing again.
  storage.Put(kForm, "edDestFile_FileName", TextValue("D:\\other.set"));
  run.form().Shown();
  EXPECT_EQ(run.window.fileNames["edDestFile"], "");
}

TEST(FormStorage, shortened_memo_deletes_the_surplus_items) {
  // Five items are stored first. Keeping two must delete Item2 to Item4; keeping none must delete
  // all five and leave Count alone in the key.
  for (const std::size_t kept : {2u, 0u}) {
    MemoryStorage storage;
    {
      Session run(storage);
      run.Start();
      run.window.lines = {"a", "b", "c", "d", "e"};
      run.Close();
    }
    Session run(storage);
    run.Start();
    run.window.lines.resize(kept);
    run.Close();
    EXPECT_EQ(run.errors, std::vector<std::string>{});
    std::vector<std::string> expected = {"Count", "Item0", "Item1"};
    // Cuts the sorted list to Count plus the kept items: for 2 all three names remain, for 0 just
    // Count.
    expected.resize(kept + 1);
    EXPECT_EQ(Names(storage.keys[kLines]), expected) << kept;
    EXPECT_EQ(storage.Get(kLines, "Count"), NumberValue(static_cast<std::uint32_t>(kept)));
    // With nothing kept, the stored Count of 0 restores an empty memo, which differs from a
    // missing key, where the design lines stay.
    EXPECT_EQ(RestoredLines(storage), std::vector<std::string>(run.window.lines)) << kept;
  }
}

TEST(FormStorage, negative_version_restores_nothing_and_close_writes_everything) {
  MemoryStorage storage;
  // The cast stores 4294967295, which reads as -1 when taken as a signed 32-bit number. The values
  // below are valid in themselves, so it is the version that keeps them from being restored.
  storage.Put(kForm, "FormVersion", NumberValue(static_cast<std::uint32_t>(-1)));
  storage.Put(kForm, "ShowCmd", NumberValue(2));
  storage.Put(kForm, "NormPos", TextValue("1,2,300,400"));
  storage.Put(kForm, "edDestFile_FileName", TextValue("D:\\other.set"));
  storage.Put(kLines, "Count", NumberValue(0));
  Session run(storage);
  run.Start();
  const FakeWindow designed;
  EXPECT_EQ(run.window.fileNames, designed.fileNames);
  EXPECT_EQ(run.window.lines, designed.lines);
  EXPECT_FALSE(run.window.centringOff);
  EXPECT_EQ(run.window.minimisesPosted, 0);
  // The single placement is the one from the last step, which runs even when nothing is restored.
  EXPECT_EQ(run.window.placementsSet.size(), 1u);
  run.Close();
  // Closing replaces the negative version with 0, so the next start restores again.
  EXPECT_EQ(storage.Get(kForm, "FormVersion"), NumberValue(0));
  EXPECT_EQ(storage.Get(kForm, "edDestFile_FileName"), TextValue("C:\\ZORB\\INI\\DEFCodes.set"));
  EXPECT_EQ(storage.Get(kForm, "NormPos"), TextValue("605,335,1315,745"));
  EXPECT_EQ(storage.Get(kLines, "Count"), NumberValue(3));
}

TEST(FormStorage, values_of_another_type) {
  MemoryStorage storage;
  // Numbers held as text are accepted: the "2" in ShowCmd leads to the one minimise expected
  // below.
  storage.Put(kForm, "FormVersion", TextValue("0"));
  storage.Put(kForm, "ShowCmd", TextValue("2"));  // a number stored as text
  storage.Put(kForm, "PixelsPerInch", TextValue("96"));
  // Binary data is read as text here, while the number and the multi-string further down are not,
  // so those file names keep their design values.
  storage.Put(kForm, "NormPos", RawValue{settings::value_type::kBinary, "1,2,300,400"});
  storage.Put(kForm, "MinMaxPos", NumberValue(7));  // no text: no data from it
  storage.Put(kForm, "edDestFile_FileName", NumberValue(5));
  storage.Put(kForm, "edSourFile_FileName", RawValue{settings::value_type::kMultiSz, "x"});
  Session run(storage);
  run.Start();
  const FakeWindow designed;
  EXPECT_EQ(run.window.fileNames, designed.fileNames);
  EXPECT_EQ(run.window.minimisesPosted, 1);
  EXPECT_TRUE(run.window.centringOff);
  EXPECT_EQ(run.window.placementsSet[0].normal, (Rect{1, 2, 300, 400}));
  EXPECT_EQ(run.window.placementsSet[0].minPosition, designed.placement.minPosition);
}

TEST(FormStorage, memo_lines_from_the_stored_items) {
  // Each case seeds the storage and names the lines the next start must show. A memo key without a
  // usable Count empties the memo; with neither the key nor a value named mem_Lines the design
  // stays. A single text value is split at both CR LF and LF, and its final line break adds no
  // empty line.
  const struct {
    const char* what;
    std::function<void(MemoryStorage&)> put;
    std::vector<std::string> lines;
  } kCases[] = {
      {"sub-key without Count", [](MemoryStorage& s) { s.Put(kLines, "Item0", TextValue("a")); }, {}},
      {"Count above the items present",
       [](MemoryStorage& s) {
         // Count decides how many lines come back: 3 covers Item0 to Item2, the missing Item1
         // becomes an empty line, and Item3 is ignored.
         s.Put(kLines, "Count", NumberValue(3));
         s.Put(kLines, "Item0", TextValue("a"));
         s.Put(kLines, "Item2", TextValue("c"));
         s.Put(kLines, "Item3", TextValue("d"));
       },
       {"a", "", "c"}},
      {"Count as text",
       [](MemoryStorage& s) {
         s.Put(kLines, "Count", TextValue("1"));
         s.Put(kLines, "Item0", NumberValue(1));  // no text: an empty line
       },
       {""}},
      {"Count not a number", [](MemoryStorage& s) { s.Put(kLines, "Count", TextValue("many")); }, {}},
      {"one text value in the window's key",
       [](MemoryStorage& s) { s.Put(kForm, "mem_Lines", TextValue("x\r\ny\nz\r\n")); },
       {"x", "y", "z"}},
      {"no such value: the design stays", [](MemoryStorage& s) { s.Put(kForm, "mem_Lines2", TextValue("x")); },
       FakeWindow().lines},
  };
  for (const auto& c : kCases) {
    MemoryStorage storage;
    c.put(storage);
    EXPECT_EQ(RestoredLines(storage), c.lines) << c.what;
  }
}

TEST(FormStorage, huge_count_restores_at_most_65536_lines_and_saves_without_probing_past_them) {
  MemoryStorage storage;
  // The largest 32-bit count would mean over four billion reads, so the limit of 65536 lines has
  // to take effect. Item65535 is the last index inside it and Item65536 the first outside.
  storage.Put(kLines, "Count", NumberValue(4294967295u));
  storage.Put(kLines, "Item0", TextValue("a"));
  storage.Put(kLines, "Item65535", TextValue("last"));
  storage.Put(kLines, "Item65536", TextValue("beyond"));
  Session run(storage);
  run.Start();
  ASSERT_EQ(run.window.lines.size(), 65536u);
  EXPECT_EQ(run.window.lines.front(), "a");
  EXPECT_EQ(run.window.lines[1], "");
  EXPECT_EQ(run.window.lines.back(), "last");

  run.window.lines = {"only"};
  run.Close();
  EXPECT_EQ(run.errors, std::vector<std::string>{});
  // Item65535 goes with the surplus, but Item65536 stays, because deletion does not reach past the
  // restored range. With Count at 1 the leftover is not read back.
  EXPECT_EQ(Names(storage.keys[kLines]), (std::vector<std::string>{"Count", "Item0", "Item65536"}));
  EXPECT_EQ(storage.Get(kLines, "Count"), NumberValue(1));
}

TEST(FormStorage, refused_file_name_is_passed_over_silently) {
  MemoryStorage storage;
  // The bar is not allowed in a Windows file name. The refusal must leave the design name in place
  // and not stop the properties after it.
  storage.Put(kForm, "edDestFile_FileName", TextValue("C:\\bad|name.set"));
  storage.Put(kForm, "edSourFile_FileName", TextValue("D:\\src.csv"));
  storage.Put(kLines, "Count", NumberValue(1));
  storage.Put(kLines, "Item0", TextValue("a=1"));
  Session run(storage);
  run.Start();
  EXPECT_EQ(run.errors, std::vector<std::string>{});
  EXPECT_EQ(run.window.fileNames["edDestFile"], "C:\\ZORB\\INI\\DEFCodes.set");
  EXPECT_EQ(run.window.fileNames["edSourFile"], "D:\\src.csv");
  EXPECT_EQ(run.window.lines, std::vector<std::string>{"a=1"});
}

TEST(FormStorage, refused_save_is_shown_and_tried_again_at_destruction) {
  // The two messages differ in form: the one for creating a key gives the path without
  // HKEY_CURRENT_USER, the one for writing includes it.
  const std::string createMessage = "Unable to create key '" + kRoot + "\\Form5'";
  const std::string writeMessage = "Unable to open key \"HKEY_CURRENT_USER\\" + kRoot + "\\Form5\" for write";
  const struct {
    const char* what;
    std::function<void(MemoryStorage&)> fault;
    std::string message;
  } kCases[] = {
      {"no key, creation refused", [](MemoryStorage& s) { s.refuseCreate = true; }, createMessage},
      {"key there, writes refused",
       [](MemoryStorage& s) {
         // Seeding a value makes the key exist, so the save gets past creation and fails at the
         // write.
         s.Put(kForm, "Flags", NumberValue(0));
         s.refuseWrite = true;
       },
       writeMessage},
  };
  for (const auto& c : kCases) {
    MemoryStorage storage;
    c.fault(storage);
    Session run(storage);
    run.Start();
    run.Close();
    // One message per attempt: the first refusal ends the save, once at the close question and
    // once at destruction.
    EXPECT_EQ(run.errors, (std::vector<std::string>{c.message, c.message})) << c.what;
  }

  // A failed close question, then a save that goes through at destruction; after a completed
  // save destruction writes nothing.
  MemoryStorage storage;
  storage.refuseCreate = true;
  Session run(storage);
  run.Start();
  run.form().CloseQuery(true);
  // Lifting the refusal between the two steps lets the second attempt succeed, so the first
  // message remains the only one.
  storage.refuseCreate = false;
  run.form().Destroyed();
  EXPECT_EQ(run.errors, std::vector<std::string>{createMessage});
  // Count is the last value written, so finding it shows that the save ran to its end.
  EXPECT_EQ(storage.Get(kLines, "Count"), NumberValue(3));
  const std::size_t written = storage.writes.size();
  run.form().Destroyed();
  EXPECT_EQ(storage.writes.size(), written);
}

TEST(FormStorage, closing_not_allowed_saves_at_destruction) {
  MemoryStorage storage;
  Session run(storage);
  run.Start();
  // A close that is not allowed must leave the storage untouched, since the window stays open.
  run.form().CloseQuery(false);
  EXPECT_TRUE(storage.writes.empty());
  // The end of the Windows session saves just as a permitted close does, and the destruction that
  // follows then finds nothing left to write.
  run.form().QueryEndSession(true);
  EXPECT_EQ(storage.Get(kForm, "FormVersion"), NumberValue(0));
  const std::size_t written = storage.writes.size();
  run.form().Destroyed();
  EXPECT_EQ(storage.writes.size(), written);
}

TEST(FormStorage, refused_deletion_of_a_surplus_item) {
  MemoryStorage storage;
  storage.Put(kLines, "Count", NumberValue(5));
  for (int i = 0; i < 5; ++i) storage.Put(kLines, "Item" + std::to_string(i), TextValue("x"));
  storage.refuseDelete = true;
  Session run(storage);
  run.Start();
  // Five lines were restored, so cutting to two makes Item2 the first surplus item, the one both
  // messages name.
  run.window.lines.resize(2);
  run.Close();
  const std::string message =
      "Unable to open key \"HKEY_CURRENT_USER\\" + kRoot + "\\Form5\\mem_Lines\" and access value \"Item2\"";
  EXPECT_EQ(run.errors, (std::vector<std::string>{message, message}));
  EXPECT_EQ(storage.Get(kLines, "Count"), NumberValue(5));  // the step ended before it
}

TEST(FormStorage, failed_restore_is_shown_and_leaves_the_stored_state_alone) {
  MemoryStorage storage;
  storage.Put(kForm, "NormPos", TextValue("1,2,300,400"));
  storage.Put(kForm, "edDestFile_FileName", TextValue("D:\\other.set"));
  // The values are stored but the window's key can't be read, which makes the restore fail partway
  // instead of finding nothing.
  storage.unreadable.insert(kForm);
  Session run(storage);
  run.Start();
  EXPECT_EQ(run.errors,
            std::vector<std::string>{"Unable to open key \"" + kRoot + "\\Form5\\MinMaxPos(1920x1080)\" for read"});
  // The failure ends the whole restore, so even the last step, which otherwise sets the maximised
  // position, is not reached.
  EXPECT_TRUE(run.window.placementsSet.empty());
  // Reading works again before closing, so the short save below follows from the failed restore
  // and not from the storage.
  storage.unreadable.clear();
  run.Close();
  // Only the version is written. A full save would replace the stored name and position with
  // design values the user never chose.
  EXPECT_EQ(storage.writes, std::vector<std::string>{"Form5\\FormVersion"});
  EXPECT_EQ(storage.Get(kForm, "edDestFile_FileName"), TextValue("D:\\other.set"));
}

TEST(FormStorage, unreadable_memo_key_is_passed_over_like_any_property) {
  MemoryStorage storage;
  storage.Put(kForm, "edSourFile_FileName", TextValue("D:\\src.csv"));
  storage.Put(kLines, "Count", NumberValue(1));
  storage.unreadable.insert(kLines);
  Session run(storage);
  run.Start();
  EXPECT_EQ(run.errors, std::vector<std::string>{});
  EXPECT_EQ(run.window.fileNames["edSourFile"], "D:\\src.csv");
  // The unreadable key gives no error, but the memo ends up empty and does not keep its design
  // lines.
  EXPECT_EQ(run.window.lines, std::vector<std::string>{});
}

TEST(FormStorage, positions_by_screen_size_and_pixels_per_inch) {
  // A position stored under the current screen size wins over the bare one. At 800x600 no such
  // name exists, so the bare values apply. At 120 pixels per inch against the stored 96 neither is
  // used, and normal is then not compared.
  const struct {
    const char* what;
    settings::Screen screen;
    bool applied;
    Rect normal;
  } kCases[] = {
      {"same screen", {1920, 1080, 8, 8, 96}, true, {1, 2, 301, 402}},
      {"another size: the bare values", {800, 600, 4, 4, 96}, true, {5, 6, 505, 606}},
      {"another density: not applied", {1920, 1080, 8, 8, 120}, false, {}},
  };
  for (const auto& c : kCases) {
    MemoryStorage storage;
    storage.Put(kForm, "ShowCmd", NumberValue(2));
    storage.Put(kForm, "PixelsPerInch", NumberValue(96));
    storage.Put(kForm, "NormPos(1920x1080)", TextValue("1,2,301,402"));
    storage.Put(kForm, "NormPos", TextValue("5,6,505,606"));
    storage.Put(kForm, "edSourFile_FileName", TextValue("D:\\src.csv"));
    Session run(storage);
    // The screen must be set before Start, because the restore looks up the position by its size
    // and density.
    run.window.screen = c.screen;
    run.Start();
    EXPECT_EQ(run.window.centringOff, c.applied) << c.what;
    ASSERT_EQ(run.window.placementsSet.size(), c.applied ? 2u : 1u) << c.what;
    if (c.applied) {
      EXPECT_EQ(run.window.placementsSet[0].normal, c.normal) << c.what;
    }
    // The last placement is checked in every case, applied or not: frames of 8 and 4 give -8 and
    // -4.
    EXPECT_EQ(run.window.placementsSet.back().maxPosition,
              (settings::Point{-c.screen.frameWidth, -c.screen.frameHeight}));
    // The state and the properties come back all the same.
    EXPECT_EQ(run.window.minimisesPosted, 1) << c.what;
    EXPECT_EQ(run.window.fileNames["edSourFile"], "D:\\src.csv") << c.what;
  }
}

TEST(FormStorage, normal_rectangle_from_a_partial_or_empty_text) {
  const struct {
    const char* text;
    bool applied;
    Rect normal;
  } kCases[] = {
      // The current size stands in for a missing right and bottom.
      {"10,20", true, {10, 20, 710, 410}},
      {"x,20,900,y", true, {605, 20, 900, 410}},
      {"500,0,100,100", false, {}},  // right not beyond left
  };
  for (const auto& c : kCases) {
    MemoryStorage storage;
    storage.Put(kForm, "NormPos", TextValue(c.text));
    Session run(storage);
    run.Start();
    EXPECT_EQ(run.window.centringOff, c.applied) << c.text;
    if (c.applied) {
      EXPECT_EQ(run.window.placementsSet.at(0).normal, c.normal) << c.text;
    }
  }
}

TEST(FormStorage, window_state_from_the_show_command) {
  // Runs through every command from 0 to 11: 2, 6 and 7 must minimise, 3 must maximise, and the
  // others do neither.
  for (std::uint32_t cmd = 0; cmd <= 11; ++cmd) {
    MemoryStorage storage;
    storage.Put(kForm, "ShowCmd", NumberValue(cmd));
    Session run(storage);
    run.Start();
    const bool minimised = cmd == 2 || cmd == 6 || cmd == 7;
    EXPECT_EQ(run.window.minimisesPosted, minimised ? 1 : 0) << cmd;
    EXPECT_EQ(run.window.startsMaximised, cmd == 3) << cmd;
  }
}

TEST(FormStorage, minimised_and_maximised_windows_come_back_so) {
  for (const bool maximised : {false, true}) {
    MemoryStorage storage;
    {
      Session run(storage);
      run.Start();
      run.window.placement = {
          0, maximised ? show_cmd::kMaximized : show_cmd::kNormal, {-1, -1}, {-8, -8}, {10, 20, 710, 430}};
      // The placement still says kNormal in this case, so the saved ShowCmd of 2 has to come from
      // the application's minimised state.
      run.window.applicationMinimised = !maximised;
      run.Close();
    }
    EXPECT_EQ(storage.Get(kForm, "ShowCmd"), NumberValue(maximised ? 3 : 2));
    Session run(storage);
    run.Start();
    EXPECT_EQ(run.window.startsMaximised, maximised);
    // Minimising is asked for by a posted request and maximising by a start flag, so each case
    // must show one and not the other.
    EXPECT_EQ(run.window.minimisesPosted, maximised ? 0 : 1);
    // Either way over the restored normal rectangle.
    EXPECT_EQ(run.window.placementsSet.at(0).normal, (Rect{10, 20, 710, 430}));
  }
}

}  // namespace
