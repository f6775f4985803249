/*
 * Copies a rectangle of the screen into memory through GDI and writes it out as a BMP file. Each
 * read goes from the screen to a compatible bitmap and from there to packed 24-bit rows, and reads
 * repeat until the picture stops changing. The reader and the file writer build the same header
 * from the width and height, so the pixel rows go to disk unconverted. Failures are raised as
 * DriverError.
 */
#include "win32/screen_capture.h"

#include <filesystem>
#include <fstream>
#include <vector>

#include "platform/win32_scoped.h"
#include "platform/win32_text.h"
#include "win32/driven_program.h"

namespace window_driver {
namespace {

constexpr DWORD kSettleMs = 100;  // between two reads of the screen

// Bytes of one row of a 24-bit bitmap: three per pixel, padded to a multiple of four.
std::size_t RowBytes(int width) { return (static_cast<std::size_t>(width) * 3 + 3) / 4 * 4; }

BITMAPINFOHEADER Header(int width, int height) {
  BITMAPINFOHEADER header{};
  header.biSize = sizeof header;
  header.biWidth = width;
  header.biHeight = height;  // positive: the rows bottom-up, as a BMP file holds them
  header.biPlanes = 1;
  header.biBitCount = 24;
  header.biCompression = BI_RGB;
  // Padding counts: 5 by 2 pixels take 16 bytes a row, 32 in all.
  header.biSizeImage = static_cast<DWORD>(RowBytes(width) * static_cast<std::size_t>(height));
  return header;
}

// The area's pixels as the rows of a 24-bit bitmap.
std::vector<unsigned char> ReadScreen(const RECT& area) {
  const int width = area.right - area.left, height = area.bottom - area.top;
  platform::ScopedWindowDc screen(nullptr);
  platform::ScopedMemoryDc memory(::CreateCompatibleDC(screen.get()));
  platform::ScopedBitmap bitmap(::CreateCompatibleBitmap(screen.get(), width, height));
  if (screen.get() == nullptr || !memory || !bitmap) throw DriverError("cannot read the screen");
  {
    // The inner scope deselects the bitmap before GetDIBits, which requires that it not be
    // selected into a device context.
    platform::ScopedSelect select(memory.get(), bitmap.get());
    // CAPTUREBLT takes in layered windows lying over the area too.
    if (!::BitBlt(memory.get(), 0, 0, width, height, screen.get(), area.left, area.top, SRCCOPY | CAPTUREBLT)) {
      throw DriverError("cannot copy the screen");
    }
  }
  BITMAPINFO info{};
  info.bmiHeader = Header(width, height);
  std::vector<unsigned char> pixels(info.bmiHeader.biSizeImage);
  // GetDIBits returns the number of rows copied, so fewer than `height` is a failure as well.
  if (::GetDIBits(memory.get(), bitmap.get(), 0, static_cast<UINT>(height), pixels.data(), &info, DIB_RGB_COLORS) !=
      height) {
    throw DriverError("cannot read the screen's pixels");
  }
  return pixels;
}

void WriteBmp(const std::wstring& path, int width, int height, const std::vector<unsigned char>& pixels) {
  const BITMAPINFOHEADER header = Header(width, height);
  BITMAPFILEHEADER file{};
  file.bfType = 0x4D42;  // "BM"
  // The pixels follow both headers directly: 14 + 40 = 54 bytes in.
  file.bfOffBits = sizeof file + sizeof header;
  file.bfSize = static_cast<DWORD>(file.bfOffBits + pixels.size());
  std::ofstream out(std::filesystem::path(path), std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(&file), sizeof file);
  out.write(reinterpret_cast<const char*>(&header), sizeof header);
  out.write(reinterpret_cast<const char*>(pixels.data()), static_cast<std::streamsize>(pixels.size()));
  // A failed open or write leaves the stream in a failed state, so this one check covers them all.
  if (!out.flush()) throw DriverError("cannot write " + platform::Narrow(path));
}

}  // namespace

std::vector<unsigned char> ReadSettledScreen(const RECT& area) {
  const ULONGLONG deadline = ::GetTickCount64() + kTimeoutMs;
  std::vector<unsigned char> last = ReadScreen(area);
  for (;;) {
    ::Sleep(kSettleMs);
    std::vector<unsigned char> now = ReadScreen(area);
    if (now == last) return now;
    // Checked after the comparison, so a last read that matches still counts even past the
    // deadline.
    if (::GetTickCount64() >= deadline) throw DriverError("the screen did not settle within 30 s");
    last = std::move(now);
  }
}

void SaveScreenArea(const RECT& area, const std::wstring& path) {
  WriteBmp(path, area.right - area.left, area.bottom - area.top, ReadSettledScreen(area));
}

}  // namespace window_driver
