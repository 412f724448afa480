// The client's skill record: its name and the fields kept in the shared
// record's reserved bytes.
#include "client/data/skill_info_client.h"

#include <algorithm>
#include <cstring>

#include "field_bytes.h"

namespace cvdata {
namespace {

// Where the shared record keeps the fields it carries as plain bytes.
constexpr int kResourceAt = 0, kLimitKindAt = 2, kLimitParameterAt = 5;
constexpr int kLearnLimits = 3;

}  // namespace

void SkillInfoClient::setName(std::string_view text) {
  const size_t kept = std::min(text.size(), kNameBytes);
  std::memcpy(name, text.data(), kept);
  name[kept] = '\0';
}

uint16_t SkillInfoClient::resource() const { return LoadLittle<uint16_t>(reserved0 + kResourceAt); }

void SkillInfoClient::setResource(uint16_t resource) {
  StoreLittle(reserved0 + kResourceAt, resource);
}

uint8_t SkillInfoClient::learnLimitKind(int i) const {
  return i >= 0 && i < kLearnLimits ? reserved0[kLimitKindAt + i] : 0;
}

uint32_t SkillInfoClient::learnLimitParameter(int i) const {
  return i >= 0 && i < kLearnLimits ? LoadLittle<uint32_t>(reserved0 + kLimitParameterAt + 4 * i)
                                    : 0;
}

void SkillInfoClient::setLearnLimit(int i, uint8_t kind, uint32_t parameter) {
  if (i < 0 || i >= kLearnLimits) return;
  reserved0[kLimitKindAt + i] = kind;
  StoreLittle(reserved0 + kLimitParameterAt + 4 * i, parameter);
}

uint32_t SkillInfoClient::needWeapon() const { return LoadLittle<uint32_t>(reserved1); }

void SkillInfoClient::setNeedWeapon(uint32_t mask) { StoreLittle(reserved1, mask); }

}  // namespace cvdata
