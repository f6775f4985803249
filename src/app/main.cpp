// DefCodes.exe: the window program.

#include <windows.h>

#include "app/MainFormUnit.h"
#include "app/application.h"

namespace {

// Per-monitor awareness (v2) is declared in the manifest; where the system did not take it
// from there, it is asked for here, and failing that the system's dpi is used.
void RequestDpiAwareness() {
  using SetContextFn = BOOL(WINAPI*)(HANDLE);
  const auto set = reinterpret_cast<SetContextFn>(
      reinterpret_cast<void*>(::GetProcAddress(::GetModuleHandleW(L"user32.dll"), "SetProcessDpiAwarenessContext")));
  if (set != nullptr && set(reinterpret_cast<HANDLE>(-4))) return;  // PER_MONITOR_AWARE_V2
  ::SetProcessDPIAware();
}

}  // namespace

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int showCmd) {
  RequestDpiAwareness();
  app::Application& application = app::TheApplication();
  application.Initialize();
  try {
    app::TForm5 form;
    return application.Run(showCmd);
  } catch (...) {
    // Start-up failed before the loop: the error box says why, and the program ends.
    application.HandleException();
    return 1;
  }
}
