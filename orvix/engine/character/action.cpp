#include "orvix/engine/character/action.h"

#include <tinyxml.h>

#include <cerrno>
#include <climits>
#include <cstdlib>

#include "orvix/kernel/flat_files.h"
#include "orvix/kernel/logger.h"

namespace orvix::engine {
namespace {

// The leading decimal digits with an optional sign; 0 without digits,
// clamped to the 32-bit range.
int32_t leadingInteger(const char* text) {
  char* end = nullptr;
  errno = 0;
  long value = std::strtol(text, &end, 10);
  if (end == text) return 0;
  if (value > INT32_MAX) return INT32_MAX;
  if (value < INT32_MIN) return INT32_MIN;
  return static_cast<int32_t>(value);
}

// A decimal number into value; absent or without digits leaves it.
void readNumber(const TiXmlElement* element, const char* name, float& value) {
  const char* text = element->Attribute(name);
  if (text == nullptr) return;
  char* end = nullptr;
  float read = std::strtof(text, &end);
  if (end != text) value = read;
}

// Room for the joined path: 259 characters and the terminator.
constexpr uint32_t kJoinedPathSize = 260;

}  // namespace

bool Action::load(const TiXmlElement* element, const char* baseDirectory) {
  if (element == nullptr) return false;
  const char* idText = element->Attribute("id");
  if (idText == nullptr) {
    kernel::LogError("[Action::load]attribute id not found.\n");
    return false;
  }
  id = leadingInteger(idText);

  if (const char* file = element->Attribute("animation")) {
    if (baseDirectory == nullptr) {
      animation = file;
    } else {
      char joined[kJoinedPathSize];
      if (CombinePath(file, baseDirectory, joined, sizeof joined) != nullptr)
        animation = joined;
      else
        kernel::LogError("[Action::load]animation path too long: %s/%s\n", baseDirectory, file);
    }
  }

  float value = 0.0f;
  readNumber(element, "time", value);
  time = value;
  readNumber(element, "ktime", value);
  ktime = value;
  return true;
}

}  // namespace orvix::engine
