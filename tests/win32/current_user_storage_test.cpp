// The storage below HKEY_CURRENT_USER against the system's own keys, below a test key that is
// removed afterwards, and the settings steps through it.

#include "app/current_user_storage.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <functional>
#include <map>

#include "platform/win32_scoped.h"
#include "settings/form_storage.h"
#include "settings/values.h"
#include "support/current_user_test_key.h"
#include "support/fake_window.h"
#include "tools/error.h"

namespace {

using app::CurrentUserStorage;
using platform::ScopedKey;
using settings::RawValue;
using testing_support::CurrentUserTestKey;

// Runs the action and returns the message of the tools::Error it raises, or an empty text if it
// raises none. Other exceptions pass through and fail the test.
std::string ErrorOf(const std::function<void()>& action) {
  try {
    action();
    return "";
  } catch (const tools::Error& e) {
    return e.what();
  }
}

// Before the first write the storage's own key does not exist, and asking about it gives false or
// no value rather than an error.
TEST(CurrentUserStorage, writes_create_the_keys_with_the_value_types) {
  CurrentUserTestKey root;
  CurrentUserStorage storage(root.path() + "\\Top");
  EXPECT_FALSE(storage.KeyExists("Form5"));
  EXPECT_FALSE(storage.ValueExists("Form5", "Count"));
  EXPECT_EQ(storage.Read("Form5", "Count"), std::nullopt);

  // One write creates the whole path: Top and Form5 come into being on the way to mem_Lines.
  storage.Write("Form5\\mem_Lines", "Count", settings::NumberValue(3));
  storage.Write("Form5", "edSourFile_FileName", settings::TextValue("C:\\Данные\\коды 😀.csv"));
  EXPECT_TRUE(storage.KeyExists("Form5"));
  EXPECT_TRUE(storage.KeyExists("Form5\\mem_Lines"));
  EXPECT_TRUE(storage.ValueExists("Form5\\mem_Lines", "Count"));
  EXPECT_FALSE(storage.ValueExists("Form5\\mem_Lines", "Item0"));
  // The number 3 is stored as four bytes, lowest first. The explicit length 4 keeps the NULs, at
  // which a plain literal would end.
  EXPECT_EQ(root.Get("Top\\Form5\\mem_Lines", "Count"), (RawValue{REG_DWORD, std::string("\x03\0\0\0", 4)}));
  const RawValue name = root.Get("Top\\Form5", "edSourFile_FileName");
  EXPECT_EQ(name.type, static_cast<DWORD>(REG_SZ));
  const std::wstring wide = L"C:\\Данные\\коды 😀.csv";
  // Text goes in as UTF-8 and is stored as UTF-16 with its terminating NUL, hence one more unit
  // than the text has, at two bytes each.
  EXPECT_EQ(name.bytes, std::string(reinterpret_cast<const char*>(wide.c_str()), (wide.size() + 1) * 2));
  EXPECT_EQ(storage.Read("Form5", "edSourFile_FileName"), name);

  storage.DeleteValue("Form5\\mem_Lines", "Count");
  EXPECT_FALSE(storage.ValueExists("Form5\\mem_Lines", "Count"));
}

TEST(CurrentUserStorage, reading_rules_for_each_type) {
  CurrentUserTestKey root;
  CurrentUserStorage storage(root.path());
  // The bytes of a wide text as the registry holds them, with or without the terminating NUL.
  const auto wide = [](const wchar_t* s, bool terminated = true) {
    return std::string(reinterpret_cast<const char*>(s), (wcslen(s) + (terminated ? 1 : 0)) * 2);
  };
  // A 7 or "default" in the expected columns means that the stored value does not serve for that
  // kind of reading. A qword gives its low 32 bits, so 0x100000005 reads as 5. Binary bytes CC E5
  // make the number 0xE5CC, lowest byte first, or the Windows-1251 text "Ме"; nine bytes are too
  // many for a number but still read as text. The text "-1" wraps round to 4294967295, and %TEMP%
  // is returned without being expanded.
  const struct {
    const char* name;
    DWORD type;
    std::string bytes;
    std::uint32_t number;
    std::string text;
  } kCases[] = {
      {"dword", REG_DWORD, std::string("\x2A\0\0\0", 4), 42, "default"},
      {"qword", REG_QWORD, std::string("\x05\0\0\0\x01\0\0\0", 8), 5, "default"},
      {"short binary", REG_BINARY, "\xCC\xE5", 0xE5CC, "Ме"},
      {"long binary", REG_BINARY, "\xCC\xE5\xE3\xE0\xD4\xEE\xED\x20\x31", 7, "МегаФон 1"},
      {"number text", REG_SZ, wide(L"-1"), 4294967295u, "-1"},
      {"unterminated text", REG_SZ, wide(L"12", false), 12, "12"},
      {"expandable text", REG_EXPAND_SZ, wide(L"%TEMP%"), 7, "%TEMP%"},
      {"multi text", REG_MULTI_SZ, wide(L"1") + std::string(2, '\0'), 7, "default"},
      {"big-endian dword", REG_DWORD_BIG_ENDIAN, std::string("\0\0\0\x05", 4), 7, "default"},
  };
  for (const auto& c : kCases) {
    root.Set("", c.name, c.type, c.bytes);
    EXPECT_EQ(settings::ReadNumber(storage, "", c.name, 7), c.number) << c.name;
    EXPECT_EQ(settings::ReadText(storage, "", c.name, "default"), c.text) << c.name;
  }
}

TEST(CurrentUserStorage, refusals_raise_their_messages) {
  CurrentUserTestKey root;
  // Below a volatile key only volatile keys can be created, so the storage's key cannot be.
  root.Create("");  // not volatile itself
  root.Create("volatile", REG_OPTION_VOLATILE);
  CurrentUserStorage volatileRoot(root.path() + "\\volatile");
  EXPECT_EQ(ErrorOf([&] { volatileRoot.Write("Form5", "FormVersion", settings::NumberValue(0)); }),
            "Unable to create key '" + root.path() + "\\volatile\\Form5'");

  CurrentUserStorage storage(root.path());
  // Form5 does not exist yet, so here it is the key that cannot be opened.
  EXPECT_EQ(ErrorOf([&] { storage.DeleteValue("Form5", "Item2"); }),
            "Unable to open key \"HKEY_CURRENT_USER\\" + root.path() + "\\Form5\" and access value \"Item2\"");
  // Now the key exists and only the value Item2 is absent; the message stays the same.
  storage.Write("Form5", "Item1", settings::TextValue("x"));
  EXPECT_EQ(ErrorOf([&] { storage.DeleteValue("Form5", "Item2"); }),
            "Unable to open key \"HKEY_CURRENT_USER\\" + root.path() + "\\Form5\" and access value \"Item2\"");
  // A value name longer than the system allows cannot be set.
  EXPECT_EQ(ErrorOf([&] { storage.Write("Form5", std::string(20000, 'n'), settings::NumberValue(0)); }),
            "Unable to open key \"HKEY_CURRENT_USER\\" + root.path() + "\\Form5\" for write");
}

// A key whose access list grants nothing, for the life of the object.
class LockedKey {
 public:
  // An access list that is present but empty grants nobody anything, unlike no list at all. Rights
  // are checked when a key is opened, so key_, opened before the change, can still be used to undo
  // it.
  LockedKey(const CurrentUserTestKey& root, const std::string& key) : key_(root.Create(key)) {
    SECURITY_DESCRIPTOR descriptor;
    ACL acl;
    ::InitializeSecurityDescriptor(&descriptor, SECURITY_DESCRIPTOR_REVISION);
    ::InitializeAcl(&acl, sizeof acl, ACL_REVISION);
    ::SetSecurityDescriptorDacl(&descriptor, TRUE, &acl, FALSE);
    // Stays false if the system refuses the change, so a test can tell whether the key is really
    // locked.
    locked_ = ::RegSetKeySecurity(key_.get(), DACL_SECURITY_INFORMATION, &descriptor) == ERROR_SUCCESS;
  }
  // A copy's destructor would unlock the key while the first object still counts on the lock.
  LockedKey(const LockedKey&) = delete;
  LockedKey& operator=(const LockedKey&) = delete;
  ~LockedKey() {
    // No access list at all: everyone may do everything again, so the key can be removed.
    SECURITY_DESCRIPTOR descriptor;
    ::InitializeSecurityDescriptor(&descriptor, SECURITY_DESCRIPTOR_REVISION);
    ::SetSecurityDescriptorDacl(&descriptor, TRUE, nullptr, FALSE);
    ::RegSetKeySecurity(key_.get(), DACL_SECURITY_INFORMATION, &descriptor);
  }

  bool locked() const { return locked_; }

 private:
  ScopedKey key_;
  bool locked_ = false;
};

TEST(CurrentUserStorage, key_that_cannot_be_opened) {
  CurrentUserTestKey root;
  CurrentUserStorage storage(root.path());
  // Declared after root and so destroyed before it: the key is unlocked by the time the test key
  // is removed.
  const LockedKey locked(root, "Form5");
  ASSERT_TRUE(locked.locked());
  // A key that is there but may not be opened still counts as existing. ValueExists and Write then
  // raise an error, while Read just gives no value.
  EXPECT_TRUE(storage.KeyExists("Form5"));
  EXPECT_EQ(ErrorOf([&] { storage.ValueExists("Form5", "Count"); }),
            "Unable to open key \"" + root.path() + "\\Form5\\Count\" for read");
  EXPECT_EQ(storage.Read("Form5", "Count"), std::nullopt);
  EXPECT_EQ(ErrorOf([&] { storage.Write("Form5", "Count", settings::NumberValue(1)); }),
            "Unable to open key \"HKEY_CURRENT_USER\\" + root.path() + "\\Form5\" for write");
}

// Two runs of the program are played one after the other on the same keys, each with a window and
// a FormStorage of its own, so whatever the second run knows must have come through the registry.
TEST(CurrentUserStorage, settings_saved_and_restored_through_the_keys) {
  CurrentUserTestKey root;
  CurrentUserStorage storage(root.path());
  std::vector<std::string> errors;
  const auto onError = [&](const tools::Error& e) { errors.push_back(e.what()); };
  {
    testing_support::FakeWindow window;
    // The screen size becomes part of value names, as in "NormPos(800x600)" below.
    window.screen = {800, 600, 4, 4, 96};
    settings::FormStorage form(storage, window, onError);
    form.Shown();
    window.fileNames["edSourFile"] = "C:\\Data files\\Коды.csv";
    window.lines = {"a=1", "b=2", "c=3", "d=4"};
    window.placement = {0, settings::show_cmd::kMaximized, {-1, -1}, {-4, -4}, {10, 20, 710, 430}};
    // The calls follow the life of a form: shown, asked to close, destroyed. The fields are filled
    // in after Shown, which restores stored settings into the window.
    form.CloseQuery(true);
    form.Destroyed();
  }
  // Failures reach the onError callback instead of the test, so an empty list is what shows that
  // each step succeeded.
  EXPECT_EQ(errors, std::vector<std::string>{});
  // The position values appear twice, with the screen size in the name and without it.
  // edDestFile_FileName is expected although the test never sets that field.
  const std::map<std::string, DWORD> expected = {
      {"FormVersion", REG_DWORD},
      {"ShowCmd", REG_DWORD},
      {"Flags", REG_DWORD},
      {"PixelsPerInch", REG_DWORD},
      {"MinMaxPos(800x600)", REG_SZ},
      {"MinMaxPos", REG_SZ},
      {"NormPos(800x600)", REG_SZ},
      {"NormPos", REG_SZ},
      {"edDestFile_FileName", REG_SZ},
      {"edSourFile_FileName", REG_SZ},
  };
  EXPECT_EQ(root.Values("Form5"), expected);
  EXPECT_EQ(root.Values("Form5\\mem_Lines"),
            (std::map<std::string, DWORD>{
                {"Item0", REG_SZ}, {"Item1", REG_SZ}, {"Item2", REG_SZ}, {"Item3", REG_SZ}, {"Count", REG_DWORD}}));
  // The normal rectangle is stored as text, its four numbers in the order left, top, right,
  // bottom.
  EXPECT_EQ(settings::ReadText(storage, "Form5", "NormPos(800x600)", ""), "10,20,710,430");

  // The next run restores it all and, with a shorter memo, leaves no surplus items.
  testing_support::FakeWindow window;
  window.screen = {800, 600, 4, 4, 96};
  settings::FormStorage form(storage, window, onError);
  form.Shown();
  EXPECT_EQ(window.fileNames["edSourFile"], "C:\\Data files\\Коды.csv");
  EXPECT_EQ(window.lines, (std::vector<std::string>{"a=1", "b=2", "c=3", "d=4"}));
  EXPECT_TRUE(window.startsMaximised);
  EXPECT_TRUE(window.centringOff);
  EXPECT_EQ(window.placementsSet.at(0).normal, (settings::Rect{10, 20, 710, 430}));
  // Four lines were stored and one is left, so saving must delete Item1 to Item3 besides writing
  // the new Count. The keys are compared right after CloseQuery, before any call of Destroyed.
  window.lines.resize(1);
  form.CloseQuery(true);
  EXPECT_EQ(errors, std::vector<std::string>{});
  EXPECT_EQ(root.Values("Form5\\mem_Lines"), (std::map<std::string, DWORD>{{"Item0", REG_SZ}, {"Count", REG_DWORD}}));
}

}  // namespace
