#pragma once
// Our windows are drawn at 96 dots per inch: every position, size and font of a form is written
// once, as it is at 96. On a display of another DPI a window multiplies them by DPI / 96 here,
// and nowhere else. Portable: the layouts are worked out and tested without a screen, and the
// list controls and sign-on settings that size themselves use it too.

namespace base {

inline constexpr int kDesignDpi = 96;

// A rectangle as left, top, width and height.
struct Box {
  int left = 0, top = 0, width = 0, height = 0;
  constexpr int Right() const { return left + width; }
  constexpr int Bottom() const { return top + height; }
  bool operator==(const Box&) const = default;
};

class Dpi {
 public:
  constexpr Dpi() = default;
  // Values of zero or below (a display that reports none) count as the design's.
  constexpr explicit Dpi(int dpi) : dpi_(dpi > 0 ? dpi : kDesignDpi) {}
  constexpr int Value() const { return dpi_; }

  // A design length in pixels at this DPI, to the nearest pixel (halves away from zero).
  constexpr int operator()(int design) const { return Round(design * dpi_, kDesignDpi); }
  // A design rectangle: its edges are scaled, not its sizes, so controls that touch or keep
  // apart in the design touch or keep apart at every DPI.
  constexpr Box operator()(const Box& design) const {
    const int left = (*this)(design.left), top = (*this)(design.top);
    return Box{left, top, (*this)(design.Right()) - left, (*this)(design.Bottom()) - top};
  }
  // The character height of a font of this point size, as a negative font height.
  constexpr int FontHeight(int points) const { return -Round(points * dpi_, 72); }

  constexpr bool operator==(const Dpi&) const = default;

 private:
  static constexpr int Round(int numerator, int denominator) {
    const int half = denominator / 2;
    return numerator >= 0 ? (numerator + half) / denominator : -((-numerator + half) / denominator);
  }
  int dpi_ = kDesignDpi;
};

// What a window does for the display it is on.
class ScaledWindow {
 public:
  virtual ~ScaledWindow() = default;
  // Takes this outer rectangle on the screen.
  virtual void SetOuterBounds(const Box& outer) = 0;
  // Places its controls and makes its fonts for this DPI.
  virtual void LayOut(const Dpi& dpi) = 0;
};

// Keeps a window laid out for the DPI of the display it is on. When the window moves to a
// display of another DPI the system suggests the rectangle it should take there; the window
// takes it and lays itself out again.
class DpiFollower {
 public:
  explicit DpiFollower(ScaledWindow& window) : window_(window) {}
  const Dpi& Current() const { return dpi_; }
  void Start(Dpi dpi) {
    dpi_ = dpi;
    window_.LayOut(dpi_);
  }
  // The new DPI holds before the window resizes, so what the resize lays out is already at it.
  void Changed(Dpi dpi, const Box& suggested) {
    dpi_ = dpi;
    window_.SetOuterBounds(suggested);
    window_.LayOut(dpi_);
  }

 private:
  ScaledWindow& window_;
  Dpi dpi_;
};

}  // namespace base
