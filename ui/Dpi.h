#pragma once
// The windows' names for the portable scaling of the 96-DPI designs (base/Dpi.h).

#include "base/Dpi.h"

namespace ui {

using base::Box;
using base::Dpi;
using base::DpiFollower;
using base::kDesignDpi;
using base::ScaledWindow;

}  // namespace ui
