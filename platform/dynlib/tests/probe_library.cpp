// Test library: two entries of one stem with different decorations.
#include "platform/dynlib/ExportTable.h"

namespace {

int probe2(int a, int b) { return a + b; }
int probe3(int a, int b, int c) { return 1000 + a + b + c; }

const platform::dynlib::ExportEntry kExports[] = {
    SUITE_EXPORT("_Probe@8", &probe2),
    SUITE_EXPORT("_Probe@12", &probe3),
};

}  // namespace

extern "C" __attribute__((visibility("default"))) const platform::dynlib::ExportEntry* suite_export_table(
    std::size_t* count) {
  *count = sizeof kExports / sizeof kExports[0];
  return kExports;
}
