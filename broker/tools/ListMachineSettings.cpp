// Prints the values the programs read under HKEY_LOCAL_MACHINE, one a line, tab-separated:
// policy key, value name, kind, default (empty when none), minimum, maximum. The test of the
// administrative template compares the template with this list.

#include <cstdio>

#include "broker/MachineSettings.h"

int main() {
  for (const broker::MachineSetting* s : broker::kMachineSettings) {
    const char* kind = s->kind == broker::SettingKind::Number   ? "number"
                       : s->kind == broker::SettingKind::Switch ? "switch"
                                                                : "text";
    std::printf("%s\t%s\t%s\t%s\t%d\t%d\n", broker::PolicyKeyOf(s->key).c_str(), s->name, kind,
                s->fallback != nullptr ? s->fallback : "", s->minimum, s->maximum);
  }
  return 0;
}
