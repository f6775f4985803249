#pragma once
// Scoped owners of Win32 handles and states: kernel handles, GDI objects, DCs, keys of
// HKEY_CURRENT_USER, dropped-file lists, accelerator tables, a GDI object selected into a DC, COM on the thread
// and the critical-error mode. The owners of handles are movable, the others are not; none
// is copyable.

#include <windows.h>
#include <objbase.h>
#include <shellapi.h>

#include <utility>

namespace platform {

template <class T>
bool NotNull(T h) {
  return h != nullptr;
}

/// Owns a handle of type T that `Close` releases (true when it could); `Owns` tells the
/// handles that own something from the empty ones.
template <class T, auto Close, auto Owns = &NotNull<T>>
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
  explicit operator bool() const { return Owns(h_); }

  /// Releases the handle held and takes `h`; false when the release failed.
  bool reset(T h = nullptr) {
    const bool released = !Owns(h_) || Close(h_);
    h_ = h;
    return released;
  }

 private:
  T h_ = nullptr;
};

inline bool CloseKernelHandle(HANDLE h) { return ::CloseHandle(h) != 0; }
// CreateFileW and its kin give INVALID_HANDLE_VALUE for no handle, others null.
inline bool IsKernelHandle(HANDLE h) { return h != nullptr && h != INVALID_HANDLE_VALUE; }
inline bool DeleteGdiObject(HGDIOBJ h) { return ::DeleteObject(h) != 0; }
inline bool DeleteMemoryDc(HDC h) { return ::DeleteDC(h) != 0; }
inline bool CloseKey(HKEY h) { return ::RegCloseKey(h) == ERROR_SUCCESS; }
inline bool FinishDrop(HDROP h) {
  ::DragFinish(h);
  return true;
}
inline bool DestroyAccelerators(HACCEL h) { return ::DestroyAcceleratorTable(h) != 0; }

using ScopedHandle = Scoped<HANDLE, CloseKernelHandle, IsKernelHandle>;
using ScopedFont = Scoped<HFONT, DeleteGdiObject>;
using ScopedBitmap = Scoped<HBITMAP, DeleteGdiObject>;
using ScopedMemoryDc = Scoped<HDC, DeleteMemoryDc>;
using ScopedKey = Scoped<HKEY, CloseKey>;
using ScopedDrop = Scoped<HDROP, FinishDrop>;
using ScopedAccelerators = Scoped<HACCEL, DestroyAccelerators>;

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
  HDC dc_;            // not owned
  HGDIOBJ previous_;  // not owned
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

}  // namespace platform
