#pragma once
// Integer attributes of the character description files: a value that is
// not a number reads as 0, as atoi reads it.
#include <tinyxml.h>

#include <cstdint>
#include <cstdlib>

namespace orvix::engine {

// The attribute into out; false, out unchanged, when it is absent.
inline bool ReadIntAttribute(const TiXmlElement* element, const char* name, int32_t& out) {
  const char* text = element->Attribute(name);
  if (text == nullptr) return false;
  out = static_cast<int32_t>(std::atoi(text));
  return true;
}

// Present and not 0.
inline bool ReadFlagAttribute(const TiXmlElement* element, const char* name) {
  int32_t value = 0;
  return ReadIntAttribute(element, name, value) && value != 0;
}

}  // namespace orvix::engine
