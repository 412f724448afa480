// The stand-in's record of the maps' bare requests: the mall's open
// request of the mini-map (656) and the faction members' positions that
// the world map starts (1355) and stops (1357), each the 16-bit id alone.
#include "request_fields.h"

namespace orvix::testpeer {

namespace {

constexpr uint16_t kMallOpen = 656;
constexpr uint16_t kFactionPositions = 1355;
constexpr uint16_t kFactionPositionsEnd = 1357;

}  // namespace

std::string MapRequestFields(uint16_t inner, const std::vector<uint8_t>& message) {
  const char* request = inner == kMallOpen              ? "mallOpen"
                        : inner == kFactionPositions    ? "factionPositions"
                        : inner == kFactionPositionsEnd ? "factionPositionsEnd"
                                                        : nullptr;
  // Anything after the id is not the request.
  if (request == nullptr || message.size() != 2) return {};
  return std::string(",\"fields\":{\"request\":\"") + request + "\"}";
}

}  // namespace orvix::testpeer
