// Reading a path file: a "type" element and "key" elements, all at the top
// level of the document.
#include <strings.h>
#include <tinyxml.h>

#include <algorithm>
#include <cctype>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <string>

#include "orvix/engine/path.h"
#include "orvix/kernel/logger.h"
#include "orvix/kernel/vfs/file_stream.h"
#include "orvix/kernel/xml_text.h"

namespace orvix::engine {

using orvix::math::Vector3f;

namespace {

bool sameName(const char* a, const char* b) { return strcasecmp(a, b) == 0; }

// Leading blanks and a sign, then the digits up to the first other
// character; 0 without digits. A number beyond the 32-bit range stops at its
// end instead of wrapping to a time on the other side of the track.
int32_t readTime(const char* text) {
  while (std::isspace(static_cast<unsigned char>(*text))) ++text;
  const bool negative = *text == '-';
  if (*text == '-' || *text == '+') ++text;
  int64_t value = 0;
  for (; std::isdigit(static_cast<unsigned char>(*text)); ++text) {
    value = value * 10 + (*text - '0');
    if (value > int64_t{INT32_MAX} + 1) value = int64_t{INT32_MAX} + 1;
  }
  if (negative) value = -value;
  return static_cast<int32_t>(std::clamp<int64_t>(value, INT32_MIN, INT32_MAX));
}

// A decimal number with an optional fraction and exponent. False for a
// value that is no finite float (an overflow, "inf", "nan"): such a key
// would make every value near it infinite or undefined.
bool readCoordinate(const char* text, float& out) {
  out = static_cast<float>(std::strtod(text, nullptr));
  return std::isfinite(out);
}

void logInvalidFile() { kernel::LogError("[Path::read]: This path file is invalid.\r\n"); }

void readType(const TiXmlElement& element, int32_t& interp, int32_t& timeMode) {
  const char* kind = element.Attribute("interp");
  if (sameName(kind, "linear")) interp = Path::INTERP_LINEAR;
  if (sameName(kind, "step")) interp = Path::INTERP_STEP;
  if (sameName(kind, "spline")) interp = Path::INTERP_SPLINE;
  const char* repeat = element.Attribute("repeat");
  if (repeat == nullptr) return;
  if (sameName(repeat, "loop")) timeMode = Path::TIME_LOOP;
  if (sameName(repeat, "clamp")) timeMode = Path::TIME_CLAMP;
  if (sameName(repeat, "identity")) timeMode = Path::TIME_IDENTITY;
}

}  // namespace

bool Path::read(kernel::FileStream* stream) {
  if (stream == nullptr) {
    kernel::LogError("[Path::read]: Invalid params.\r\n");
    return false;
  }
  keys_.clear();
  splineDirty_ = true;
  const uint32_t size = stream->size();
  const uint32_t at = std::min(stream->tell(), size);
  std::string text(size - at, '\0');
  text.resize(stream->read(text.data(), static_cast<uint32_t>(text.size())));
  TiXmlDocument document;
  kernel::ParseXmlText(document, text, "[Path::read]path file");
  if (kernel::XmlTextRefused(document)) return logInvalidFile(), false;
  if (document.FirstChildElement() == nullptr) return false;
  return readTrack(document.FirstChildElement());
}

bool Path::readTrack(const TiXmlElement* first) {
  for (const TiXmlElement* element = first; element != nullptr;
       element = element->NextSiblingElement()) {
    if (sameName(element->Value(), "type")) {
      if (element->Attribute("interp") == nullptr) return logInvalidFile(), false;
      readType(*element, interp_, timeMode_);
    } else if (sameName(element->Value(), "key")) {
      const char* time = element->Attribute("time");
      const char* x = element->Attribute("x");
      const char* y = element->Attribute("y");
      const char* z = element->Attribute("z");
      if (time == nullptr || x == nullptr || y == nullptr || z == nullptr)
        return logInvalidFile(), false;
      Vector3f value;
      if (!readCoordinate(x, value.x) || !readCoordinate(y, value.y) || !readCoordinate(z, value.z))
        return logInvalidFile(), false;
      insertKey(readTime(time), value);
    }
  }
  return true;
}

}  // namespace orvix::engine
