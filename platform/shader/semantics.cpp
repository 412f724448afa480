// The semantic names and the program interface's locations.
#include "semantics.h"

#include <cctype>
#include <cstdlib>

namespace platform::shader {

namespace {

// Spellings are kept in upper case, the form ParseSemantic compares in; several may share a usage,
// as COLOR and SV_TARGET do.
struct SemanticName {
  const char* name;
  Usage usage;
};

// clang-format off
const SemanticName kSemanticNames[] = {
    {"POSITIONT", Usage::PositionT},      {"POSITION", Usage::Position},
    {"SV_POSITION", Usage::Position},     {"BLENDWEIGHT", Usage::BlendWeight},
    {"BLENDINDICES", Usage::BlendIndices}, {"NORMAL", Usage::Normal},
    {"PSIZE", Usage::PointSize},          {"TEXCOORD", Usage::TexCoord},
    {"TANGENT", Usage::Tangent},          {"BINORMAL", Usage::Binormal},
    {"TESSFACTOR", Usage::TessFactor},    {"COLOR", Usage::Color},
    {"SV_TARGET", Usage::Color},          {"FOG", Usage::Fog},
    {"DEPTH", Usage::Depth},              {"SV_DEPTH", Usage::Depth},
    {"SAMPLE", Usage::Sample},            {"VPOS", Usage::PixelPosition},
    {"VFACE", Usage::Face},               {"SV_ISFRONTFACE", Usage::Face},
};
// clang-format on

}  // namespace

// Splits the upper-cased text into a base name and its trailing digits: "color1" becomes "COLOR"
// and "1", giving Color with index 1. The semantic is written only on a match, so a refused name
// leaves it as it was.
bool ParseSemantic(const std::string& text, Semantic& semantic) {
  std::string upper;
  for (char c : text) upper += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  size_t digits = upper.size();
  while (digits > 0 && std::isdigit(static_cast<unsigned char>(upper[digits - 1]))) --digits;
  const std::string base = upper.substr(0, digits);
  const std::string number = upper.substr(digits);
  // At most two digits keep the index within 0 to 99, so atoi cannot overflow; "TEXCOORD003" is
  // refused too.
  if (number.size() > 2) return false;
  // The whole base must match, so POSITION and POSITIONT stay apart whatever the table's order.
  for (const SemanticName& entry : kSemanticNames)
    if (base == entry.name) {
      semantic.usage = entry.usage;
      semantic.index = number.empty() ? 0 : std::atoi(number.c_str());
      return true;
    }
  return false;
}

// The tests bound the index from above only and count on it not being negative, which holds for
// what ParseSemantic gives.
int AttributeLocation(const Semantic& s) {
  // The conventional aliasing of generic attributes with the fixed ones.
  switch (s.usage) {
    case Usage::Position:
    case Usage::PositionT: return s.index == 0 ? 0 : -1;
    case Usage::BlendWeight: return s.index == 0 ? 1 : -1;
    case Usage::Normal: return s.index == 0 ? 2 : (s.index == 1 ? 15 : -1);
    case Usage::Color: return s.index < 2 ? 3 + s.index : -1;
    case Usage::Fog: return s.index == 0 ? 5 : -1;
    case Usage::PointSize: return s.index == 0 ? 6 : -1;
    case Usage::BlendIndices: return s.index == 0 ? 7 : -1;
    // TEXCOORD0 to TEXCOORD5 take 8 to 13, just below Tangent's 14; TEXCOORD6 has no place.
    case Usage::TexCoord: return s.index < 6 ? 8 + s.index : -1;
    case Usage::Tangent: return s.index == 0 ? 14 : -1;
    case Usage::Binormal: return s.index == 0 ? 15 : -1;
    default: return -1;
  }
}

// Each semantic has a location of its own, from 0 to 26, so varyings never collide.
int VaryingLocation(const Semantic& s) {
  switch (s.usage) {
    case Usage::Color: return s.index < 2 ? s.index : -1;
    case Usage::TexCoord: return s.index < 16 ? 2 + s.index : -1;
    case Usage::Fog: return s.index == 0 ? 18 : -1;
    case Usage::Normal: return s.index < 2 ? 19 + s.index : -1;
    case Usage::Tangent: return s.index == 0 ? 21 : -1;
    case Usage::Binormal: return s.index == 0 ? 22 : -1;
    case Usage::BlendWeight: return s.index == 0 ? 23 : -1;
    case Usage::BlendIndices: return s.index == 0 ? 24 : -1;
    // POSITION1 and POSITION2 take 25 and 26; index 0 is no varying.
    case Usage::Position: return s.index >= 1 && s.index < 3 ? 24 + s.index : -1;
    default: return -1;
  }
}

}  // namespace platform::shader
