#pragma once
// Scoped owners of the window program's handles: GDI objects, icons, DCs, registry keys,
// dropped-file lists, COM on the thread and the critical-error mode. Movable, not copyable.
// Kernel handles are platform::ScopedHandle (platform/win32_handle.h).

#include <windows.h>
#include <objbase.h>
#include <shellapi.h>

#include <utility>

namespace app {

/// Owns a handle of type T that `Close` releases; a null handle is empty.
template <class T, auto Close>
class Scoped {
 public:
  Scoped() = default;
  explicit Scoped(T h) : h_(h) {}
  Scoped(Scoped&& other) noexcept : h_(std::exchange(other.h_, nullptr)) {}
  Scoped& operator=(Scoped&& other) noexcept {
    if (this != &other) {
      reset();
      h_ = std::exchange(other.h_, nullptr);
    }
    return *this;
  }
  Scoped(const Scoped&) = delete;
  Scoped& operator=(const Scoped&) = delete;
  ~Scoped() { reset(); }

  T get() const { return h_; }
  explicit operator bool() const { return h_ != nullptr; }
  void reset(T h = nullptr) {
    if (h_ != nullptr) Close(h_);
    h_ = h;
  }

 private:
  T h_ = nullptr;
};

inline void DeleteGdiObject(HGDIOBJ h) { ::DeleteObject(h); }
inline void CloseKey(HKEY h) { ::RegCloseKey(h); }
inline void DestroyIconHandle(HICON h) { ::DestroyIcon(h); }

using ScopedFont = Scoped<HFONT, DeleteGdiObject>;
using ScopedBrush = Scoped<HBRUSH, DeleteGdiObject>;
using ScopedIcon = Scoped<HICON, DestroyIconHandle>;
using ScopedKey = Scoped<HKEY, CloseKey>;
using ScopedDrop = Scoped<HDROP, ::DragFinish>;

/// A window's DC from GetDC, released with ReleaseDC.
class ScopedWindowDc {
 public:
  explicit ScopedWindowDc(HWND window) : window_(window), dc_(::GetDC(window)) {}
  ScopedWindowDc(const ScopedWindowDc&) = delete;
  ScopedWindowDc& operator=(const ScopedWindowDc&) = delete;
  ~ScopedWindowDc() {
    if (dc_ != nullptr) ::ReleaseDC(window_, dc_);
  }
  HDC get() const { return dc_; }

 private:
  HWND window_;  // not owned
  HDC dc_;
};

/// Selects a GDI object into a DC and puts the previous one back.
class ScopedSelect {
 public:
  ScopedSelect(HDC dc, HGDIOBJ object) : dc_(dc), previous_(::SelectObject(dc, object)) {}
  ScopedSelect(const ScopedSelect&) = delete;
  ScopedSelect& operator=(const ScopedSelect&) = delete;
  ~ScopedSelect() { ::SelectObject(dc_, previous_); }

 private:
  HDC dc_;             // not owned
  HGDIOBJ previous_;   // not owned
};

/// COM initialised on this thread (single-threaded apartment) for the object's life.
class ScopedCom {
 public:
  ScopedCom() : ok_(SUCCEEDED(::CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED))) {}
  ScopedCom(const ScopedCom&) = delete;
  ScopedCom& operator=(const ScopedCom&) = delete;
  ~ScopedCom() {
    if (ok_) ::CoUninitialize();
  }

 private:
  bool ok_;
};

/// The system's critical-error boxes suppressed for the object's life.
class ScopedCriticalErrorsOff {
 public:
  ScopedCriticalErrorsOff() : previous_(::SetErrorMode(SEM_FAILCRITICALERRORS)) {}
  ScopedCriticalErrorsOff(const ScopedCriticalErrorsOff&) = delete;
  ScopedCriticalErrorsOff& operator=(const ScopedCriticalErrorsOff&) = delete;
  ~ScopedCriticalErrorsOff() { ::SetErrorMode(previous_); }

 private:
  UINT previous_;
};

}  // namespace app
