#include "tests/layout/LayoutProbe.h"

#include <algorithm>
#include <cstdio>

namespace layout {
namespace {

std::string ClassOf(HWND w) {
  char text[64] = {};
  GetClassNameA(w, text, sizeof(text));
  return text;
}

std::string TextOf(HWND w) {
  std::string text(static_cast<size_t>(GetWindowTextLengthA(w)) + 1, '\0');
  text.resize(static_cast<size_t>(
      std::max(GetWindowTextA(w, text.data(), static_cast<int>(text.size())), 0)));
  return text;
}

// What a control needs for its text, in its font.
struct Need {
  bool hasText = false;
  SIZE size{};
};

class Measure {
 public:
  explicit Measure(HWND control) : control_(control), dc_(GetDC(control)) {
    HFONT font = reinterpret_cast<HFONT>(SendMessageA(control, WM_GETFONT, 0, 0));
    if (font == nullptr) font = static_cast<HFONT>(GetStockObject(SYSTEM_FONT));
    old_ = SelectObject(dc_, font);
    GetTextMetricsA(dc_, &metrics_);
  }
  ~Measure() {
    SelectObject(dc_, old_);
    ReleaseDC(control_, dc_);
  }
  Measure(const Measure&) = delete;
  Measure& operator=(const Measure&) = delete;

  int LineHeight() const { return metrics_.tmHeight; }
  SIZE Line(const std::string& text, UINT prefix) const {
    RECT r{0, 0, 0, 0};
    DrawTextA(dc_, text.c_str(), static_cast<int>(text.size()), &r,
              DT_CALCRECT | DT_SINGLELINE | prefix);
    return SIZE{r.right, std::max<LONG>(r.bottom, metrics_.tmHeight)};
  }
  // Wrapped into the width: the height it takes, and the widest line (a word wider than the
  // width sticks out).
  SIZE Wrapped(const std::string& text, int width, UINT prefix) const {
    RECT r{0, 0, width, 0};
    DrawTextA(dc_, text.c_str(), static_cast<int>(text.size()), &r,
              DT_CALCRECT | DT_WORDBREAK | prefix);
    return SIZE{r.right, r.bottom};
  }

 private:
  HWND control_;
  HDC dc_;
  HGDIOBJ old_ = nullptr;
  TEXTMETRICA metrics_{};
};

Need NeedOf(HWND control, const RECT& client) {
  const std::string cls = ClassOf(control);
  const std::string text = TextOf(control);
  const LONG style = GetWindowLongA(control, GWL_STYLE);
  Measure m(control);
  Need need;
  if (cls == "Static") {
    const LONG type = style & SS_TYPEMASK;
    if (text.empty() || type == SS_BITMAP || type == SS_ICON || type == SS_BLACKFRAME ||
        type == SS_ETCHEDFRAME)
      return need;
    const UINT prefix = (style & SS_NOPREFIX) != 0 ? DT_NOPREFIX : 0;
    need.hasText = true;
    if (type == SS_LEFTNOWORDWRAP || (style & SS_ENDELLIPSIS) != 0 || (style & SS_CENTERIMAGE) != 0)
      need.size = m.Line(text, prefix);
    else
      need.size = m.Wrapped(text, client.right, prefix);
  } else if (cls == "Button") {
    const LONG type = style & BS_TYPEMASK;
    if (text.empty()) return need;
    need.hasText = true;
    const SIZE line = m.Line(text, 0);
    if (type == BS_GROUPBOX) {
      // The caption sits in the frame's top edge, a little in from either corner.
      need.size = SIZE{line.cx + 2 * m.LineHeight() / 2, line.cy};
    } else if (type == BS_AUTORADIOBUTTON || type == BS_RADIOBUTTON || type == BS_CHECKBOX ||
               type == BS_AUTOCHECKBOX || type == BS_3STATE || type == BS_AUTO3STATE) {
      // The box, as tall as the text, and a gap before the text.
      need.size = SIZE{line.cx + m.LineHeight() + m.LineHeight() / 3, line.cy};
    } else {
      // Inside the button's raised edge, with room for the focus frame.
      need.size = SIZE{line.cx + 6, line.cy + 4};
    }
  } else if (cls == "Edit") {
    need.hasText = true;
    if ((style & ES_MULTILINE) != 0) {
      need.size = SIZE{0, m.LineHeight()};
    } else {
      const LRESULT margins = SendMessageA(control, EM_GETMARGINS, 0, 0);
      const SIZE line = m.Line(text, DT_NOPREFIX);
      need.size = SIZE{line.cx + LOWORD(margins) + HIWORD(margins), m.LineHeight()};
    }
  } else if (cls == "TCaptionLabel") {
    need.hasText = !text.empty();
    need.size = m.Line(text, DT_NOPREFIX);
  } else if (cls == "ListBox") {
    need.hasText = true;
    const LRESULT itemHeight = SendMessageA(control, LB_GETITEMHEIGHT, 0, 0);
    need.size = SIZE{0, m.LineHeight()};
    // Each row holds a line of the list's font.
    if (itemHeight < m.LineHeight()) need.size.cy = client.bottom + 1;
  }
  return need;
}

std::string Name(HWND control) {
  const std::string text = TextOf(control);
  return ClassOf(control) + (text.empty() ? "" : " \"" + text + "\"");
}

std::string RectText(const RECT& r) {
  char text[64];
  std::snprintf(text, sizeof(text), "%ld,%ld %ldx%ld", r.left, r.top, r.right - r.left,
                r.bottom - r.top);
  return text;
}

bool Contains(const RECT& outer, const RECT& inner) {
  return inner.left >= outer.left && inner.top >= outer.top && inner.right <= outer.right &&
         inner.bottom <= outer.bottom;
}

// The design nests one in the other: a group box around its buttons, the own scroll bar of a
// long list inside the list's border.
bool Nested(HWND a, const RECT& ra, HWND b, const RECT& rb) {
  const auto frames = [](HWND w) {
    return ClassOf(w) == "Button" && (GetWindowLongA(w, GWL_STYLE) & BS_TYPEMASK) == BS_GROUPBOX;
  };
  const auto list = [](HWND w) { return ClassOf(w) == "ListBox"; };
  const auto bar = [](HWND w) { return ClassOf(w) == "ScrollBar"; };
  if ((frames(a) || (list(a) && bar(b))) && Contains(ra, rb)) return true;
  if ((frames(b) || (list(b) && bar(a))) && Contains(rb, ra)) return true;
  return false;
}

void ProbeChildren(HWND parent, Report& report) {
  std::vector<std::pair<HWND, RECT>> shown;
  for (HWND child = GetWindow(parent, GW_CHILD); child != nullptr;
       child = GetWindow(child, GW_HWNDNEXT)) {
    if ((GetWindowLongA(child, GWL_STYLE) & WS_VISIBLE) == 0) continue;
    RECT r{};
    GetWindowRect(child, &r);
    MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&r), 2);
    if (r.right <= r.left || r.bottom <= r.top) continue;
    shown.emplace_back(child, r);
    RECT client{};
    GetClientRect(child, &client);
    const Need need = NeedOf(child, client);
    if (need.hasText) {
      ++report.texts;
      if (need.size.cx > client.right || need.size.cy > client.bottom) {
        char text[128];
        std::snprintf(text, sizeof(text), " needs %ldx%ld in %ldx%ld", need.size.cx, need.size.cy,
                      client.right, client.bottom);
        report.cut.push_back(Name(child) + text);
      }
    }
    ProbeChildren(child, report);
  }
  for (size_t i = 0; i < shown.size(); ++i) {
    for (size_t j = i + 1; j < shown.size(); ++j) {
      RECT both{};
      if (!IntersectRect(&both, &shown[i].second, &shown[j].second)) continue;
      if (Nested(shown[i].first, shown[i].second, shown[j].first, shown[j].second)) continue;
      report.overlaps.push_back(Name(shown[i].first) + " at " + RectText(shown[i].second) +
                                " and " + Name(shown[j].first) + " at " +
                                RectText(shown[j].second));
    }
  }
}

}  // namespace

std::string Report::Summary() const {
  char text[256];
  std::snprintf(text, sizeof(text), "%s texts=%d fit=%d cut=%d overlaps=%d outside=%d",
                window.c_str(), texts, texts - static_cast<int>(cut.size()),
                static_cast<int>(cut.size()), static_cast<int>(overlaps.size()),
                static_cast<int>(outside.size()));
  return text;
}

std::string Report::Details() const {
  std::string text;
  for (const auto* list : {&cut, &overlaps, &outside})
    for (const std::string& line : *list) text += "  " + line + "\n";
  return text;
}

Report Probe(const std::string& name, HWND window) {
  Report report;
  report.window = name;
  RECT r{};
  GetWindowRect(window, &r);
  const RECT screen{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
  if (!Contains(screen, r)) report.outside.push_back("window at " + RectText(r));
  ProbeChildren(window, report);
  return report;
}

}  // namespace layout
