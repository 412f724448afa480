#pragma once
// One playable animation named by a character or model configuration file:
// its number, its animation file and two times, read from one XML element.
#include <cstdint>
#include <string>

class TiXmlElement;

namespace orvix::engine {

struct Action {
  int32_t id = 0;
  std::string animation;
  float time = 0.0f;
  float ktime = 0.0f;

  // Reads "id" (required: without it an Error line and false, the record
  // unchanged), "animation" (joined with the base directory when one is
  // given; a joined path over 259 characters is an Error line and keeps the
  // old value), "time" and "ktime" (ktime takes time's value when absent).
  bool load(const TiXmlElement* element, const char* baseDirectory);
};

}  // namespace orvix::engine
