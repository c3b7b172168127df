#pragma once
// Key codes the list controls act on; the values are the platform's virtual-key codes.

namespace listctrls::keys {

inline constexpr int kTakeFocusItem = 1;  // sent by the combo box: select the focus item
inline constexpr int kBack = 8;
inline constexpr int kTab = 9;
inline constexpr int kReturn = 13;
inline constexpr int kEscape = 27;
inline constexpr int kSpace = 32;
inline constexpr int kPrior = 33;
inline constexpr int kNext = 34;
inline constexpr int kEnd = 35;
inline constexpr int kHome = 36;
inline constexpr int kLeft = 37;
inline constexpr int kUp = 38;
inline constexpr int kRight = 39;
inline constexpr int kDown = 40;
inline constexpr int kF4 = 115;

}  // namespace listctrls::keys
