// The main window's inputs and placement kept below HKEY_CURRENT_USER: the layout a close
// leaves, what the next start shows, and the components the settings steps may name.

#include <windows.h>

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "settings/values.h"
#include "window_fixture.h"

namespace {

using testing_support::WindowTest;

std::string Suffix() {
  return "(" + std::to_string(::GetSystemMetrics(SM_CXSCREEN)) + "x" + std::to_string(::GetSystemMetrics(SM_CYSCREEN)) +
         ")";
}

class MainFormSettingsWindowTest : public WindowTest {
 protected:
  // Closes the window as the close box does and starts a new one with the same settings.
  void Restart() {
    form->Close();
    EXPECT_EQ(form->hwnd(), nullptr);
    form = std::make_unique<app::TForm5>(root.path());
  }

  std::string Text(const std::string& key, const std::string& name) const {
    return settings::TextOf(root.Get(key, name)).value_or("<none>");
  }
  std::uint32_t Number(const std::string& key, const std::string& name) const {
    return settings::NumberOf(root.Get(key, name)).value_or(0xDEAD);
  }
};

TEST_F(MainFormSettingsWindowTest, a_close_leaves_the_stored_layout) {
  form->Show(SW_SHOWNORMAL);
  form->edSourFile.SetFileName("C:\\Data files\\codes.csv");
  form->mem.SetLines({"ПАО \"МЕГАФОН\"=453315258", "Tele2=1"});
  ::SetWindowPos(form->hwnd(), nullptr, 40, 30, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
  RECT outer{};
  ::GetWindowRect(form->hwnd(), &outer);
  form->Close();

  const std::map<std::string, DWORD> kForm5 = {
      {"FormVersion", REG_DWORD},
      {"ShowCmd", REG_DWORD},
      {"Flags", REG_DWORD},
      {"PixelsPerInch", REG_DWORD},
      {"MinMaxPos" + Suffix(), REG_SZ},
      {"MinMaxPos", REG_SZ},
      {"NormPos" + Suffix(), REG_SZ},
      {"NormPos", REG_SZ},
      {"edDestFile_FileName", REG_SZ},
      {"edSourFile_FileName", REG_SZ},
  };
  EXPECT_EQ(root.Values("Form5"), kForm5);
  EXPECT_EQ(root.Values("Form5\\mem_Lines"),
            (std::map<std::string, DWORD>{{"Item0", REG_SZ}, {"Item1", REG_SZ}, {"Count", REG_DWORD}}));
  EXPECT_EQ(Number("Form5", "FormVersion"), 0u);
  EXPECT_EQ(Number("Form5", "ShowCmd"), 1u);
  EXPECT_EQ(Number("Form5", "PixelsPerInch"), 96u);
  const std::string normPos = std::to_string(outer.left) + "," + std::to_string(outer.top) + "," +
                              std::to_string(outer.right) + "," + std::to_string(outer.bottom);
  EXPECT_EQ(Text("Form5", "NormPos"), normPos);
  EXPECT_EQ(Text("Form5", "NormPos" + Suffix()), normPos);
  EXPECT_EQ(Text("Form5", "edSourFile_FileName"), "C:\\Data files\\codes.csv");  // no quotes
  EXPECT_EQ(Text("Form5", "edDestFile_FileName"), "C:\\ZORB\\INI\\DEFCodes.set");
  EXPECT_EQ(Text("Form5\\mem_Lines", "Item0"), "ПАО \"МЕГАФОН\"=453315258");
  EXPECT_EQ(Number("Form5\\mem_Lines", "Count"), 2u);
  EXPECT_TRUE(boxes.empty());
}

TEST_F(MainFormSettingsWindowTest, the_next_start_shows_everything_as_it_was_left) {
  form->Show(SW_SHOWNORMAL);
  form->edSourFile.SetFileName("C:\\Data files\\codes.csv");
  form->edDestFile.SetFileName("");
  const std::string longLine = "ООО \"Т2 Мобайл\"=" + std::string(400, '7');  // wider than the memo
  form->mem.SetLines({longLine, "B=2"});
  ::SetWindowPos(form->hwnd(), nullptr, 50, 60, 800, 480, SWP_NOZORDER);
  RECT before{};
  ::GetWindowRect(form->hwnd(), &before);
  Restart();
  form->Show(SW_SHOWNORMAL);
  EXPECT_EQ(form->edSourFile.Text(), "\"C:\\Data files\\codes.csv\"");
  EXPECT_EQ(form->edDestFile.Text(), "");
  EXPECT_EQ(form->mem.Lines(), (std::vector<std::string>{longLine, "B=2"}));
  RECT after{};
  ::GetWindowRect(form->hwnd(), &after);
  EXPECT_TRUE(::EqualRect(&before, &after));
  EXPECT_EQ(form->position, app::Form::Position::Designed);

  // The designed source text, a name in quotes, comes back without them.
  form->edSourFile.SetText("\"C:\\TEMP\\Kody_DEF-9kh.csv\"");
  Restart();
  form->Show(SW_SHOWNORMAL);
  EXPECT_EQ(form->edSourFile.Text(), "C:\\TEMP\\Kody_DEF-9kh.csv");
  EXPECT_TRUE(boxes.empty());
}

TEST_F(MainFormSettingsWindowTest, closed_minimised_comes_back_minimised) {
  form->Show(SW_SHOWNORMAL);
  ::ShowWindow(form->hwnd(), SW_MINIMIZE);
  PumpMessages();
  Restart();
  EXPECT_EQ(Number("Form5", "ShowCmd"), 2u);
  form->Show(SW_SHOWNORMAL);
  PumpMessages();  // the application minimises itself once its window is up
  EXPECT_TRUE(::IsIconic(form->hwnd()));
}

TEST_F(MainFormSettingsWindowTest, closed_maximised_comes_back_maximised) {
  form->Show(SW_SHOWNORMAL);
  ::ShowWindow(form->hwnd(), SW_MAXIMIZE);
  Restart();
  EXPECT_EQ(Number("Form5", "ShowCmd"), 3u);
  form->Show(SW_SHOWNORMAL);
  EXPECT_TRUE(::IsZoomed(form->hwnd()));
}

TEST_F(MainFormSettingsWindowTest, a_refused_write_is_shown_and_the_window_still_closes) {
  // Below a volatile key only volatile keys can be created: the settings' key cannot be.
  root.Create("");
  root.Create("volatile", REG_OPTION_VOLATILE);
  form = std::make_unique<app::TForm5>(root.path() + "\\volatile");
  form->Show(SW_SHOWNORMAL);
  boxes.clear();
  form->Close();
  EXPECT_EQ(form->hwnd(), nullptr);  // closed all the same
  ASSERT_EQ(boxes.size(), 2u);       // at the close question, and again at destruction
  for (const auto& box : boxes) {
    // The message ends in a quote: no full stop is added.
    EXPECT_EQ(box.text, "Unable to create key '" + root.path() + "\\volatile\\Form5'");
    EXPECT_EQ(box.type, static_cast<UINT>(MB_OK | MB_ICONSTOP));
  }
}

// Every child of the window is a component; each name reaches its own control, and a name
// that is not there, or names another kind of control, is refused with nothing changed.
TEST_F(MainFormSettingsWindowTest, components_are_reached_by_their_names_only) {
  app::MainFormSettingsWindow window(*form, form->SettingsParts());
  const std::vector<settings::Component> components = window.Components();
  std::size_t children = 0;
  for (HWND child = ::GetWindow(form->hwnd(), GW_CHILD); child; child = ::GetWindow(child, GW_HWNDNEXT)) ++children;
  EXPECT_EQ(components.size(), children);
  std::map<std::string, settings::ComponentKind> stored;
  for (const settings::Component& c : components) {
    if (c.kind != settings::ComponentKind::Other) stored.emplace(c.name, c.kind);
  }
  EXPECT_EQ(stored,
            (std::map<std::string, settings::ComponentKind>{{"edSourFile", settings::ComponentKind::FileNameField},
                                                            {"edDestFile", settings::ComponentKind::FileNameField},
                                                            {"mem", settings::ComponentKind::Memo}}));

  window.SetFileName("edSourFile", "C:\\codes.csv");
  window.SetFileName("edDestFile", "C:\\result.set");
  window.SetLines("mem", {"A=1", "B=2"});
  EXPECT_EQ(form->edSourFile.Text(), "C:\\codes.csv");
  EXPECT_EQ(form->edDestFile.Text(), "C:\\result.set");
  EXPECT_EQ(window.FileName("edSourFile"), "C:\\codes.csv");
  EXPECT_EQ(window.Lines("mem"), (std::vector<std::string>{"A=1", "B=2"}));

  const struct {
    const char* what;
    std::function<void()> ask;
  } kRefused[] = {
      {"an unknown field", [&] { window.FileName("edOther"); }},
      {"an unknown field written", [&] { window.SetFileName("edOther", "C:\\x.csv"); }},
      {"the memo as a field", [&] { window.SetFileName("mem", "C:\\x.csv"); }},
      {"a label as a field", [&] { window.FileName("Label2"); }},
      {"a field as the memo", [&] { window.SetLines("edSourFile", {"x"}); }},
      {"an unknown memo", [&] { window.Lines("Memo1"); }},
  };
  for (const auto& c : kRefused) EXPECT_THROW(c.ask(), std::logic_error) << c.what;
  EXPECT_EQ(form->edSourFile.Text(), "C:\\codes.csv");
  EXPECT_EQ(form->edDestFile.Text(), "C:\\result.set");
  EXPECT_EQ(form->mem.Lines(), (std::vector<std::string>{"A=1", "B=2"}));
  EXPECT_TRUE(boxes.empty());
}

}  // namespace
