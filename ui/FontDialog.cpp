#include "ui/FontDialog.h"

#include <commdlg.h>

#include <cstring>

#include "platform/win32/LateBound.h"

namespace ui {
namespace {

int PixelHeight(int points) {
  const HDC screen = GetDC(nullptr);
  const int height = -MulDiv(points, GetDeviceCaps(screen, LOGPIXELSY), 72);
  ReleaseDC(nullptr, screen);
  return height;
}

}  // namespace

HFONT CreatePointFont(const PointFont& font) {
  LOGFONTA lf{};
  lf.lfHeight = PixelHeight(font.points);
  lf.lfWeight = FW_NORMAL;
  lf.lfCharSet = DEFAULT_CHARSET;
  strncpy(lf.lfFaceName, font.name.c_str(), LF_FACESIZE - 1);
  return CreateFontIndirectA(&lf);
}

bool ChooseFontDialog(HWND owner, PointFont& font) {
  LOGFONTA lf{};
  lf.lfHeight = PixelHeight(font.points);
  lf.lfCharSet = DEFAULT_CHARSET;
  strncpy(lf.lfFaceName, font.name.c_str(), LF_FACESIZE - 1);
  CHOOSEFONTA cf{};
  cf.lStructSize = sizeof(cf);
  cf.hwndOwner = owner;
  cf.lpLogFont = &lf;
  cf.Flags = CF_SCREENFONTS | CF_INITTOLOGFONTSTRUCT;
  // The dialog's library, and the printing and shell libraries it needs, load when it is asked
  // for: the sign-on's properties window is rarely opened.
  static platform::win32::LateBound<decltype(&ChooseFontA)> chooseFont("comdlg32.dll",
                                                                       "ChooseFontA");
  if (!chooseFont || !chooseFont.get()(&cf)) return false;
  font.name = lf.lfFaceName;
  font.points = cf.iPointSize / 10;
  return true;
}

}  // namespace ui
