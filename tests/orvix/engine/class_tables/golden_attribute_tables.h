#pragma once
// The attribute tables of the object, scene node, general node and
// character classes as this system publishes them: for each table its base
// table and its own rows in index order (key, value type, how it is stored,
// default as text, hint). The registry test walks every registered class's
// chain against these rows; tables whose class is not registered yet are
// reported by name.
#include <cstdint>

#include "orvix/kernel/attrib_value.h"

namespace orvix::test {

enum class Stored { kScriptOnly, kReadOnly, kWithDefault, kMember, kAlways };

struct GoldenRow {
  const char* key;
  uint32_t type;
  Stored stored;
  const char* defaultText;  // "" for none or empty; components as "(a, b, c)"
  const char* hint;
};

struct GoldenTable {
  const char* table;
  const char* base;  // "" for the root
  const GoldenRow* rows;
  int count;
};

// clang-format off
inline constexpr GoldenRow kGoldenq5ObjectRows[] = {
    {"ClassName", orvix::kernel::ATTRIB_STRING, Stored::kReadOnly, "", ""},
    {"ObjectName", orvix::kernel::ATTRIB_STRING, Stored::kWithDefault, "", ""},
};
inline constexpr GoldenRow kGoldenNodeRows[] = {
    {"NodeColor", orvix::kernel::ATTRIB_VEC4, Stored::kWithDefault, "(1, 1, 1, 1)", "color"},
    {"DynaNodeColor", orvix::kernel::ATTRIB_VEC4_ARRAY, Stored::kWithDefault, "", "color"},
    {"DynaNodeColorTime", orvix::kernel::ATTRIB_FLOAT_ARRAY, Stored::kWithDefault, "", ""},
    {"Reflection", orvix::kernel::ATTRIB_INT, Stored::kWithDefault, "0", ""},
    {"Refraction", orvix::kernel::ATTRIB_INT, Stored::kWithDefault, "0", ""},
    {"CastShadow", orvix::kernel::ATTRIB_INT, Stored::kWithDefault, "0", ""},
    {"Projectable", orvix::kernel::ATTRIB_INT, Stored::kWithDefault, "0", ""},
    {"Show", orvix::kernel::ATTRIB_INT, Stored::kWithDefault, "1", ""},
    {"Backlighting", orvix::kernel::ATTRIB_INT, Stored::kWithDefault, "0", ""},
    {"UpdateSpeed", orvix::kernel::ATTRIB_FLOAT, Stored::kWithDefault, "1", ""},
    {"ForSky", orvix::kernel::ATTRIB_FLOAT, Stored::kWithDefault, "0", ""},
    {"CullDistance", orvix::kernel::ATTRIB_FLOAT, Stored::kWithDefault, "0", ""},
    {"Priority", orvix::kernel::ATTRIB_INT, Stored::kWithDefault, "0", ""},
    {"Desc", orvix::kernel::ATTRIB_STRING, Stored::kWithDefault, "", ""},
    {"script", orvix::kernel::ATTRIB_STRING, Stored::kWithDefault, "", "multiline"},
    {"ExInfo", orvix::kernel::ATTRIB_STRING, Stored::kWithDefault, "", ""},
};
inline constexpr GoldenRow kGoldenNtransformRows[] = {
    {"matrix", orvix::kernel::ATTRIB_MAT44, Stored::kWithDefault, "(1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1)", ""},
};
inline constexpr GoldenRow kGoldenViewRows[] = {
    {"clearcolor", orvix::kernel::ATTRIB_VEC4, Stored::kScriptOnly, "", ""},
};
inline constexpr GoldenRow kGoldenNbillboardRows[] = {
    {"type", orvix::kernel::ATTRIB_INT, Stored::kWithDefault, "0", ""},
};
inline constexpr GoldenRow kGoldenNbbimageRows[] = {
    {"RelativePosition", orvix::kernel::ATTRIB_VEC3, Stored::kWithDefault, "(0, 0, 0)", "RelativePosition"},
    {"Size", orvix::kernel::ATTRIB_VEC3, Stored::kWithDefault, "(0, 0, 0)", "Billboard Size"},
    {"Skins", orvix::kernel::ATTRIB_STRING_ARRAY, Stored::kWithDefault, "", "filename filter=skin file|*.skin;*.skinb"},
};
inline constexpr GoldenRow kGoldenNbarrierRows[] = {
    {"file", orvix::kernel::ATTRIB_STRING, Stored::kAlways, "",
     "filter=polygonsoup file|*.polygonsoup||filename"},
    {"airwall", orvix::kernel::ATTRIB_INT, Stored::kWithDefault, "0", ""},
};
inline constexpr GoldenRow kGoldenNlodRows[] = {
    {"file", orvix::kernel::ATTRIB_STRING, Stored::kAlways, "", ""},
};
inline constexpr GoldenRow kGoldenNpointlightRows[] = {
    {"Diffuse", orvix::kernel::ATTRIB_VEC3, Stored::kWithDefault, "(1, 1, 1)", "Diffuse color"},
    {"Specular", orvix::kernel::ATTRIB_VEC3, Stored::kWithDefault, "(1, 1, 1)", "Specular color"},
    {"Attenuation", orvix::kernel::ATTRIB_VEC3, Stored::kWithDefault, "(0.1, 0, 0)", "Attenuation Factors"},
    {"Range", orvix::kernel::ATTRIB_FLOAT, Stored::kWithDefault, "20", "Lighting Range"},
};
inline constexpr GoldenRow kGoldenNeditsectorRows[] = {
    {"file", orvix::kernel::ATTRIB_STRING, Stored::kWithDefault, "", ""},
    {"collidefile", orvix::kernel::ATTRIB_STRING, Stored::kWithDefault, "", ""},
};
inline constexpr GoldenRow kGoldenNeditportalRows[] = {
    {"SourceSectorName", orvix::kernel::ATTRIB_STRING, Stored::kWithDefault, "", "Source Sector Name"},
    {"DestSectorName", orvix::kernel::ATTRIB_STRING, Stored::kWithDefault, "", "Dest Sector Name"},
};
inline constexpr GoldenRow kGoldenNtransdynaRows[] = {
    {"Pause", orvix::kernel::ATTRIB_INT, Stored::kScriptOnly, "", ""},
    {"Reset", orvix::kernel::ATTRIB_INT, Stored::kScriptOnly, "", ""},
    {"StartTime", orvix::kernel::ATTRIB_FLOAT, Stored::kWithDefault, "0", ""},
    {"Duration", orvix::kernel::ATTRIB_FLOAT, Stored::kWithDefault, "0", ""},
    {"Scaling", orvix::kernel::ATTRIB_VEC3, Stored::kWithDefault, "(0, 0, 0)", ""},
    {"Translation", orvix::kernel::ATTRIB_VEC3, Stored::kWithDefault, "(0, 0, 0)", ""},
    {"Acceleration", orvix::kernel::ATTRIB_VEC3, Stored::kWithDefault, "(0, 0, 0)", ""},
    {"RotateAxis", orvix::kernel::ATTRIB_VEC3, Stored::kWithDefault, "(0, 0, 0)", ""},
    {"RotSpeed", orvix::kernel::ATTRIB_FLOAT, Stored::kWithDefault, "0", ""},
    {"RotateAbsAxis", orvix::kernel::ATTRIB_VEC3, Stored::kWithDefault, "(0, 0, 0)", ""},
    {"RotAbsSpeed", orvix::kernel::ATTRIB_FLOAT, Stored::kWithDefault, "0", ""},
    {"MoveTarget", orvix::kernel::ATTRIB_INT, Stored::kWithDefault, "0", ""},
    {"MoveTargetPos", orvix::kernel::ATTRIB_VEC3, Stored::kMember, "(0, 0, 0)", ""},
    {"MoveTargetAngle", orvix::kernel::ATTRIB_FLOAT, Stored::kMember, "0", ""},
    {"MoveTargetSpeed", orvix::kernel::ATTRIB_FLOAT, Stored::kMember, "1", ""},
    {"TargetMovingDir", orvix::kernel::ATTRIB_INT, Stored::kWithDefault, "0", ""},
    {"EffectOnCollided", orvix::kernel::ATTRIB_STRING, Stored::kMember, "", ""},
    {"EffectOnCollidedDuration", orvix::kernel::ATTRIB_FLOAT, Stored::kMember, "4", ""},
};
inline constexpr GoldenRow kGoldenCharacterRows[] = {
    {"bind", orvix::kernel::ATTRIB_STRING_ARRAY, Stored::kWithDefault, "", "boneBind"},
    {"bone", orvix::kernel::ATTRIB_STRING, Stored::kWithDefault, "", "multiline"},
    {"bboxall", orvix::kernel::ATTRIB_INT, Stored::kWithDefault, "0", ""},
    {"HairColor", orvix::kernel::ATTRIB_VEC4, Stored::kWithDefault, "(1, 1, 1, 1)", "color"},
    {"EyeColor", orvix::kernel::ATTRIB_VEC4, Stored::kWithDefault, "(1, 1, 1, 1)", "color"},
    {"SkinColor", orvix::kernel::ATTRIB_VEC4, Stored::kWithDefault, "(1, 1, 1, 1)", "color"},
    {"action", orvix::kernel::ATTRIB_STRING, Stored::kWithDefault, "", ""},
    {"cycle", orvix::kernel::ATTRIB_STRING, Stored::kWithDefault, "", ""},
    {"CycleRandomTime", orvix::kernel::ATTRIB_FLOAT, Stored::kWithDefault, "0", ""},
    {"ActionRandomTimeFrom", orvix::kernel::ATTRIB_FLOAT, Stored::kWithDefault, "0", ""},
    {"ActionRandomTimeTo", orvix::kernel::ATTRIB_FLOAT, Stored::kWithDefault, "0", ""},
};
inline constexpr GoldenRow kGoldenCharacterPlayerRows[] = {
    {"file", orvix::kernel::ATTRIB_STRING, Stored::kWithDefault, "", ""},
    {"Pifu", orvix::kernel::ATTRIB_INT, Stored::kWithDefault, "0", ""},
    {"Toufa", orvix::kernel::ATTRIB_INT, Stored::kWithDefault, "0", ""},
    {"Yanjing", orvix::kernel::ATTRIB_INT, Stored::kWithDefault, "0", ""},
    {"Lian", orvix::kernel::ATTRIB_INT, Stored::kWithDefault, "0", ""},
    {"Toushi", orvix::kernel::ATTRIB_INT, Stored::kWithDefault, "0", ""},
    {"Tou", orvix::kernel::ATTRIB_INT, Stored::kWithDefault, "0", ""},
    {"Mianju", orvix::kernel::ATTRIB_INT, Stored::kWithDefault, "0", ""},
    {"Shenti", orvix::kernel::ATTRIB_INT, Stored::kWithDefault, "0", ""},
    {"Shou", orvix::kernel::ATTRIB_INT, Stored::kWithDefault, "0", ""},
    {"Tui", orvix::kernel::ATTRIB_INT, Stored::kWithDefault, "0", ""},
    {"Jiao", orvix::kernel::ATTRIB_INT, Stored::kWithDefault, "0", ""},
    {"Pifeng", orvix::kernel::ATTRIB_INT, Stored::kWithDefault, "0", ""},
    {"Weapon", orvix::kernel::ATTRIB_INT, Stored::kWithDefault, "0", ""},
    {"WeaponLeft", orvix::kernel::ATTRIB_INT, Stored::kWithDefault, "0", ""},
    {"Offhand", orvix::kernel::ATTRIB_INT, Stored::kWithDefault, "0", ""},
    {"Shoulder", orvix::kernel::ATTRIB_INT, Stored::kWithDefault, "0", ""},
    {"Helm", orvix::kernel::ATTRIB_INT, Stored::kWithDefault, "0", ""},
    {"WeaponEffect", orvix::kernel::ATTRIB_INT, Stored::kWithDefault, "-1", ""},
    {"OffhandEffect", orvix::kernel::ATTRIB_INT, Stored::kWithDefault, "-1", ""},
    {"HelmEffect", orvix::kernel::ATTRIB_INT, Stored::kWithDefault, "-1", ""},
    {"InBattle", orvix::kernel::ATTRIB_INT, Stored::kWithDefault, "0", ""},
    {"ShowWeaponNdynatape", orvix::kernel::ATTRIB_INT, Stored::kWithDefault, "0", ""},
};
inline constexpr GoldenRow kGoldenNcharsimpleRows[] = {
    {"file", orvix::kernel::ATTRIB_STRING, Stored::kWithDefault, "",
     "filter=charsimple file|*.charsimple||filename"},
    {"curshow", orvix::kernel::ATTRIB_INT, Stored::kWithDefault, "0", "show."},
};
inline constexpr GoldenRow kGoldenNkeyframeRows[] = {
    {"file", orvix::kernel::ATTRIB_STRING, Stored::kWithDefault, "", ""},
    {"action", orvix::kernel::ATTRIB_STRING, Stored::kWithDefault, "", ""},
    {"cycle", orvix::kernel::ATTRIB_STRING, Stored::kWithDefault, "", ""},
    {"actionname", orvix::kernel::ATTRIB_STRING, Stored::kWithDefault, "", ""},
    {"cyclename", orvix::kernel::ATTRIB_STRING, Stored::kWithDefault, "", ""},
    {"CycleRandomTime", orvix::kernel::ATTRIB_FLOAT, Stored::kWithDefault, "0", ""},
    {"ActionRandomTimeFrom", orvix::kernel::ATTRIB_FLOAT, Stored::kWithDefault, "0", ""},
    {"ActionRandomTimeTo", orvix::kernel::ATTRIB_FLOAT, Stored::kWithDefault, "0", ""},
    {"Skins", orvix::kernel::ATTRIB_STRING, Stored::kWithDefault, "", ""},
    {"UseTexture1Flow", orvix::kernel::ATTRIB_INT, Stored::kWithDefault, "0", ""},
    {"Texture1FlowSpeed", orvix::kernel::ATTRIB_FLOAT, Stored::kWithDefault, "0.005", ""},
    {"Texture1FlowAngle", orvix::kernel::ATTRIB_FLOAT, Stored::kWithDefault, "0", ""},
};
inline constexpr GoldenRow kGoldenNluamodelRows[] = {
    {"file", orvix::kernel::ATTRIB_STRING, Stored::kWithDefault, "", ""},
    {"action", orvix::kernel::ATTRIB_STRING, Stored::kWithDefault, "", ""},
    {"cycle", orvix::kernel::ATTRIB_STRING, Stored::kWithDefault, "", ""},
    {"CycleRandomTime", orvix::kernel::ATTRIB_FLOAT, Stored::kWithDefault, "0", ""},
    {"ActionRandomTimeFrom", orvix::kernel::ATTRIB_FLOAT, Stored::kWithDefault, "0", ""},
    {"ActionRandomTimeTo", orvix::kernel::ATTRIB_FLOAT, Stored::kWithDefault, "0", ""},
};
inline constexpr GoldenTable kGoldenTables[] = {
    {"q5Object", "", kGoldenq5ObjectRows, 2},
    {"Node", "q5Object", kGoldenNodeRows, 16},
    {"Group", "Node", nullptr, 0},
    {"Ntransform", "Group", kGoldenNtransformRows, 1},
    {"View", "q5Object", kGoldenViewRows, 1},
    {"Nbillboard", "Ntransform", kGoldenNbillboardRows, 1},
    {"Nconstpos", "Ntransform", nullptr, 0},
    {"Nbbimage", "Node", kGoldenNbbimageRows, 3},
    {"Nbarrier", "Node", kGoldenNbarrierRows, 2},
    {"Nlod", "Node", kGoldenNlodRows, 1},
    {"Npointlight", "Node", kGoldenNpointlightRows, 4},
    {"Neditsector", "Group", kGoldenNeditsectorRows, 2},
    {"Neditportal", "Node", kGoldenNeditportalRows, 2},
    {"Ntransdyna", "Ntransform", kGoldenNtransdynaRows, 18},
    {"Character", "Node", kGoldenCharacterRows, 11},
    {"CharacterPlayer", "Character", kGoldenCharacterPlayerRows, 23},
    {"Ncharplayer", "CharacterPlayer", nullptr, 0},
    {"Ncharsimple", "Character", kGoldenNcharsimpleRows, 2},
    {"Nkeyframe", "Node", kGoldenNkeyframeRows, 12},
    {"Nluamodel", "Node", kGoldenNluamodelRows, 6},
};
// clang-format on

}  // namespace orvix::test
