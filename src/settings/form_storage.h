#pragma once
// Keeps a window's inputs and placement in a value storage: restores them when the window is
// first shown and saves them when it may close, or at its destruction when no save completed.
// The window calls the four event entry points; errors of a step reach the error handler and
// never stop the window from coming up or closing.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "settings/storage.h"
#include "settings/stored_props.h"
#include "settings/window.h"
#include "tools/error.h"

namespace settings {

/// What is stored, and where.
struct FormConfig {
  /// The key below the storage's root; the first "%FORM_NAME%" (any letter case) stands for
  /// the window's name, and trailing backslashes are dropped.
  std::string path = "%FORM_NAME%\\";
  /// Entries "component.property", written and read in this order.
  std::vector<std::string> storedProps = {"edDestFile.FileName", "edSourFile.FileName", "mem.Lines"};
  /// Written as FormVersion; stored data is restored only when its FormVersion is at least this.
  std::int32_t version = 0;
  /// At most this many lines of a memo are restored, whatever its Count says; items from this
  /// index on count as absent.
  std::uint32_t maxRestoredLines = 65536;
};

/// The key that `path` names for a window called `windowName`.
std::string StoragePath(const std::string& path, const std::string& windowName);

class FormStorage {
 public:
  /// Receives the error that ended a step; the application shows it in its error box.
  using ErrorHandler = std::function<void(const tools::Error&)>;

  /// Resolves the stored properties against the window's components. Both `storage` and
  /// `window` must outlive this object.
  FormStorage(Storage& storage, Window& window, ErrorHandler onError, FormConfig config = {});

  /// The window is shown: restores the stored state the first time, before it becomes visible.
  void Shown();
  /// The window is asked whether it may close: saves when closing is still allowed.
  void CloseQuery(bool closingAllowed);
  /// Windows asks whether the session may end: the same as a close question.
  void QueryEndSession(bool endingAllowed) { CloseQuery(endingAllowed); }
  /// The window is destroyed: saves unless a save has completed.
  void Destroyed();

  /// The key the window's values lie in, such as "Form5".
  const std::string& key() const { return key_; }

 private:
  void Restore();
  void RestorePlacement();
  void RestoreState();
  void RestoreProperty(const StoredProp& prop);
  std::string PositionText(const std::string& name, const std::string& suffix);
  void Save();
  void SavePlacement();
  void SaveProperty(const StoredProp& prop);
  // Runs a step; an error it raises (tools::Error) goes to the handler.
  void RunStep(void (FormStorage::*step)());

  Storage& storage_;
  Window& window_;
  ErrorHandler onError_;
  FormConfig config_;
  std::string key_;
  std::vector<StoredProp> props_;
  bool restoreRan_ = false;  // the show event restores only once
  bool restored_ = false;    // the restore step got through; saves then write everything
  bool saved_ = false;       // a save step completed; the destroy event then saves nothing
};

}  // namespace settings
