// The display option table.
#include "client/config/user_settings.h"

#include <cstring>

namespace client::config {

// clang-format off
const std::array<DisplayOption, kDisplayOptionCount> kDisplayOptions = {{
    {"lod",               5,  10, 10.0f,  4.0f},
    {"opti_anim",         5,  10, 20.0f,  4.0f},
    {"rescache",          0,  5,  0.0f,   0.0f},
    {"cpu",               20, 20, 21.0f,  -1.0f, 20},
    {"viewdis",           5,  10, 150.0f, 15.0f},
    {"antialias",         0,  8,  0.0f,   1.0f},
    {"culldis",           16, 32, 16.0f,  2.0f},
    {"tex_detail",        1,  1,  1.0f,   -1.0f},
    {"roletex_detail",    1,  1,  1.0f,   -1.0f},
    {"effectdensity",     3,  5,  0.5f,   0.1f},
    {"renderquality",     1,  2,  0.0f,   1.0f},
    {"highqualityshadow", 0,  1,  0.0f,   1.0f},
    {"waterreflect",      0,  1,  0.0f,   1.0f},
    {"bloom",             0,  1,  0.0f,   1.0f},
    {"deadeffect",        0,  1,  0.0f,   1.0f},
    {"dof",               0,  1,  0.0f,   1.0f},
    {"camerapath",        0,  1,  0.0f,   1.0f},
    {"catoon",            1,  1,  0.0f,   1.0f},
    {"volumnlight",       0,  1,  0.0f,   1.0f},
    {"guiscale",          4,  10, 0.8f,   0.05f},
}};
// clang-format on

int displayOptionIndex(const char* name) {
  // strcmp must not be given a null pointer, so a null name is answered before the search.
  if (name == nullptr) return -1;
  // The comparison is exact and case-sensitive: "lod" gives 0, "guiscale" gives 19 and "LOD" is
  // not found. The result is the row's position, so reordering the table changes what callers get.
  // The table needs as many rows as kDisplayOptionCount, since a row left out would end up with a
  // null name here.
  for (int i = 0; i < kDisplayOptionCount; ++i)
    if (std::strcmp(kDisplayOptions[i].name, name) == 0) return i;
  // Not a valid index, so it has to be tested before kDisplayOptions is accessed with it.
  return -1;
}

}  // namespace client::config
