#include "ui/WindowDpi.h"

#include <map>
#include <utility>

#include "ui/Fonts.h"

namespace ui {
namespace {

// The per-monitor functions come with Windows 10; older systems run without them.
template <class Function>
Function User32Function(const char* name) {
  const HMODULE user32 = GetModuleHandleA("user32.dll");
  return user32 == nullptr
             ? nullptr
             : reinterpret_cast<Function>(reinterpret_cast<void*>(GetProcAddress(user32, name)));
}

using DpiForSystem = UINT(WINAPI*)();
using DpiForWindow = UINT(WINAPI*)(HWND);
using AdjustForDpi = BOOL(WINAPI*)(LPRECT, DWORD, BOOL, DWORD, UINT);
using MetricsForDpi = int(WINAPI*)(int, UINT);

// Dialog fonts by DPI and weight; the value tells the weight back.
std::map<std::pair<int, bool>, HFONT>& DialogFonts() {
  static std::map<std::pair<int, bool>, HFONT> fonts;
  return fonts;
}

HFONT MakeFont(const char* face, int height, bool bold, BYTE family) {
  return CreateFontA(height, 0, 0, 0, bold ? FW_BOLD : FW_NORMAL, FALSE, FALSE, FALSE,
                     DEFAULT_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                     DEFAULT_PITCH | family, face);
}

BOOL CALLBACK RefontChild(HWND child, LPARAM param) {
  const auto* dpi = reinterpret_cast<const Dpi*>(param);
  const HFONT font = reinterpret_cast<HFONT>(SendMessageA(child, WM_GETFONT, 0, 0));
  for (const auto& [key, made] : DialogFonts()) {
    if (made != font) continue;
    const HFONT wanted = DialogFontAt(*dpi, key.second);
    if (wanted != font) SendMessageA(child, WM_SETFONT, reinterpret_cast<WPARAM>(wanted), TRUE);
    break;
  }
  return TRUE;
}

}  // namespace

Dpi SystemDpi() {
  static const auto forSystem = User32Function<DpiForSystem>("GetDpiForSystem");
  if (forSystem != nullptr) return Dpi(static_cast<int>(forSystem()));
  const HDC screen = GetDC(nullptr);
  const int dpi = GetDeviceCaps(screen, LOGPIXELSY);
  ReleaseDC(nullptr, screen);
  return Dpi(dpi);
}

Dpi WindowDpi(HWND window) {
  static const auto forWindow = User32Function<DpiForWindow>("GetDpiForWindow");
  if (forWindow != nullptr && window != nullptr) {
    const UINT dpi = forWindow(window);
    if (dpi > 0) return Dpi(static_cast<int>(dpi));
  }
  return SystemDpi();
}

SIZE OuterSizeForDpi(int width, int height, DWORD style, DWORD exStyle, bool menu, const Dpi& dpi) {
  static const auto adjust = User32Function<AdjustForDpi>("AdjustWindowRectExForDpi");
  RECT r{0, 0, width, height};
  if (adjust == nullptr ||
      !adjust(&r, style, menu ? TRUE : FALSE, exStyle, static_cast<UINT>(dpi.Value())))
    AdjustWindowRectEx(&r, style, menu ? TRUE : FALSE, exStyle);
  return SIZE{r.right - r.left, r.bottom - r.top};
}

int SystemMetricForDpi(int index, const Dpi& dpi) {
  static const auto metrics = User32Function<MetricsForDpi>("GetSystemMetricsForDpi");
  if (metrics != nullptr) return metrics(index, static_cast<UINT>(dpi.Value()));
  // The system's own measure is at the system's DPI.
  return MulDiv(GetSystemMetrics(index), dpi.Value(), SystemDpi().Value());
}

HFONT DialogFontAt(const Dpi& dpi, bool bold) {
  HFONT& font = DialogFonts()[{dpi.Value(), bold}];
  if (font == nullptr) {
    font = MakeFont(fonts::kDialogFace, dpi.FontHeight(fonts::kDialogPoints), bold, FF_SWISS);
    if (font == nullptr) font = static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
  }
  return font;
}

void ApplyDialogFonts(HWND window, const Dpi& dpi) {
  EnumChildWindows(window, &RefontChild, reinterpret_cast<LPARAM>(&dpi));
}

HFONT CreateScaledFont(const char* face, int points, const Dpi& dpi, bool bold) {
  return MakeFont(face, dpi.FontHeight(points), bold, FF_DONTCARE);
}

HFONT CreatePixelFont(const char* face, int designHeight, const Dpi& dpi, bool bold) {
  return MakeFont(face, -dpi(designHeight), bold, FF_SWISS);
}

void Place(HWND control, const Box& design, const Dpi& dpi) {
  if (control == nullptr) return;
  const Box b = dpi(design);
  MoveWindow(control, b.left, b.top, b.width, b.height, TRUE);
}

}  // namespace ui
