// A picture of the whole screen as Windows draws it, saved as a 24-bit BMP file.
// Entry point: SaveScreenAsBmp. Covered by tests/host/windows/MainWindowWin32Test.cpp.
#include "ScreenCaptureWin32.h"

#include "HostError.h"

#include <windows.h>

#include <cstdio>
#include <vector>

namespace quillbox {

namespace {

struct TScreenPixels {
  int Width = 0;
  int Height = 0;
  // Rows from the bottom up, each padded to a multiple of four bytes, as a BMP file holds them.
  std::vector<unsigned char> Rows;
};

int RowBytes(int width) {
  return (width * 3 + 3) / 4 * 4;
}

BITMAPINFOHEADER PixelFormat(int width, int height) {
  BITMAPINFOHEADER format{};
  format.biSize = sizeof format;
  format.biWidth = width;
  format.biHeight = height;
  format.biPlanes = 1;
  format.biBitCount = 24;
  format.biCompression = BI_RGB;
  format.biSizeImage = static_cast<DWORD>(RowBytes(width) * height);
  return format;
}

TScreenPixels CopyScreen() {
  TScreenPixels pixels;
  pixels.Width = GetSystemMetrics(SM_CXSCREEN);
  pixels.Height = GetSystemMetrics(SM_CYSCREEN);
  HDC screen = GetDC(nullptr);
  HDC memory = CreateCompatibleDC(screen);
  HBITMAP bitmap = CreateCompatibleBitmap(screen, pixels.Width, pixels.Height);
  HGDIOBJ previous = SelectObject(memory, bitmap);
  const BOOL copied =
      BitBlt(memory, 0, 0, pixels.Width, pixels.Height, screen, 0, 0, SRCCOPY | CAPTUREBLT);
  SelectObject(memory, previous);
  BITMAPINFO format{};
  format.bmiHeader = PixelFormat(pixels.Width, pixels.Height);
  pixels.Rows.resize(format.bmiHeader.biSizeImage);
  const int rows = copied ? GetDIBits(memory, bitmap, 0, static_cast<UINT>(pixels.Height),
                                      pixels.Rows.data(), &format, DIB_RGB_COLORS)
                          : 0;
  DeleteObject(bitmap);
  DeleteDC(memory);
  ReleaseDC(nullptr, screen);
  if (rows != pixels.Height) {
    throw EHostError("cannot read the screen (is there a display?)");
  }
  return pixels;
}

void WriteBmp(const std::string& path, const TScreenPixels& pixels) {
  const BITMAPINFOHEADER format = PixelFormat(pixels.Width, pixels.Height);
  BITMAPFILEHEADER header{};
  header.bfType = 0x4D42; // "BM"
  header.bfOffBits = sizeof header + sizeof format;
  header.bfSize = header.bfOffBits + format.biSizeImage;
  std::FILE* file = std::fopen(path.c_str(), "wb");
  bool written = file != nullptr && std::fwrite(&header, sizeof header, 1, file) == 1 &&
                 std::fwrite(&format, sizeof format, 1, file) == 1 &&
                 std::fwrite(pixels.Rows.data(), 1, pixels.Rows.size(), file) == pixels.Rows.size();
  // The last bytes reach the file only when it is closed.
  if (file != nullptr && std::fclose(file) != 0) {
    written = false;
  }
  if (!written) {
    throw EHostError("cannot write the screenshot '" + path + "'");
  }
}

} // namespace

void SaveScreenAsBmp(const std::string& path) {
  WriteBmp(path, CopyScreen());
}

} // namespace quillbox
