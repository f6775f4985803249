#pragma once
// What the settings steps need of the window: its placement and the screen's facts, and the
// properties they store. The Windows program implements it over its main window; tests use
// testing_support::FakeWindow.

#include <cstdint>
#include <string>
#include <vector>

namespace settings {

/// Show commands of a placement, numbered as the system numbers them.
namespace show_cmd {
inline constexpr std::uint32_t kHide = 0;
inline constexpr std::uint32_t kNormal = 1;
inline constexpr std::uint32_t kMinimized = 2;
inline constexpr std::uint32_t kMaximized = 3;
}  // namespace show_cmd

struct Point {
  std::int32_t x = 0;
  std::int32_t y = 0;

  bool operator==(const Point&) const = default;
};

struct Rect {
  std::int32_t left = 0;
  std::int32_t top = 0;
  std::int32_t right = 0;
  std::int32_t bottom = 0;

  bool operator==(const Rect&) const = default;
};

/// A window's placement, as the system's placement query reports it.
struct Placement {
  std::uint32_t flags = 0;
  std::uint32_t showCmd = show_cmd::kHide;
  Point minPosition;  ///< where the window goes when minimised
  Point maxPosition;  ///< where the window goes when maximised
  Rect normal;        ///< the normal (restored) rectangle

  bool operator==(const Placement&) const = default;
};

/// Facts of the screen, in pixels.
struct Screen {
  std::int32_t width = 0;          ///< of the primary screen
  std::int32_t height = 0;         ///< of the primary screen
  std::int32_t frameWidth = 0;     ///< of a sizing window frame
  std::int32_t frameHeight = 0;    ///< of a sizing window frame
  std::int32_t pixelsPerInch = 0;  ///< logical pixels per inch
};

/// The kinds of component whose properties can be stored.
enum class ComponentKind {
  FileNameField,  ///< stores FileName
  Memo,           ///< stores Lines
  Other,          ///< stores nothing
};

struct Component {
  std::string name;  ///< the component's name in the window, such as "edSourFile"
  ComponentKind kind = ComponentKind::Other;
};

/// Texts are UTF-8. Components are named by Component::name.
class Window {
 public:
  virtual ~Window() = default;

  /// The window's name, such as "Form5".
  virtual std::string Name() = 0;

  /// The window's components.
  virtual std::vector<Component> Components() = 0;

  virtual Placement GetPlacement() = 0;
  /// Sets the placement; with the show command kHide it moves and sizes the window without
  /// showing it.
  virtual void SetPlacement(const Placement& placement) = 0;

  /// True when the application's window is minimised.
  virtual bool ApplicationMinimised() = 0;
  /// Posts the system minimise command to the application's window, so that the program
  /// minimises itself right after its window has come up.
  virtual void PostMinimise() = 0;
  /// Switches the window's designed centring on the screen off for the rest of the run.
  virtual void SwitchOffCentring() = 0;
  /// Makes the window come up maximised when it is first shown.
  virtual void StartMaximised() = 0;

  virtual Screen GetScreen() = 0;

  /// A file-name field's name by the field's reading rule.
  virtual std::string FileName(const std::string& field) = 0;
  /// Writes a name into a file-name field; raises the field's tools::Error when it refuses
  /// the name, and the field then keeps its text.
  virtual void SetFileName(const std::string& field, const std::string& name) = 0;

  /// The memo's logical lines, in order (word wrapping is display only).
  virtual std::vector<std::string> Lines(const std::string& memo) = 0;
  /// Replaces the memo's lines (an empty list empties it) in one step.
  virtual void SetLines(const std::string& memo, const std::vector<std::string>& lines) = 0;
};

}  // namespace settings
