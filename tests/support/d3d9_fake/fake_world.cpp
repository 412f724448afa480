// The call log, injected results, breaches and live objects of the fake.
#include "support/d3d9_fake/fake_world.h"

namespace orvix::test::d3d9 {

std::optional<HRESULT> FakeD3D9World::enter(const std::string& method,
                                            const std::string& arguments) {
  // Numbers start at 1 for each method, so byCallNumber keys do too. Counting goes on when
  // countingOnly drops the text.
  const uint64_t number = ++counts[method];
  if (!countingOnly) calls.push_back(method + "(" + arguments + ")");
  std::optional<HRESULT> answer;
  auto queue = queued.find(method);
  if (queue != queued.end() && !queue->second.empty()) {
    const HRESULT next = queue->second.front();
    // A queued D3D_OK is used up but injects nothing: with D3D_OK then D3DERR_INVALIDCALL queued,
    // the first call runs normally and the second fails.
    queue->second.pop_front();
    if (next != D3D_OK) answer = next;
  }
  auto numbered = byCallNumber.find({method, number});
  // A result set for this call number overrides the queued one, which is still consumed.
  if (numbered != byCallNumber.end()) answer = numbered->second;
  return answer;
}

void FakeD3D9World::violation(const std::string& text) { violations.push_back(text); }

const FakeCheckRule* FakeD3D9World::findRule(const std::string& method,
                                             const std::vector<uint32_t>& arguments) const {
  for (const FakeCheckRule& rule : checkRules) {
    if (rule.method != method) continue;
    bool matches = true;
    for (size_t i = 0; i < rule.arguments.size() && matches; ++i) {
      // An empty rule argument matches anything, even a missing one; arguments beyond the rule's
      // are ignored.
      matches = !rule.arguments[i] || (i < arguments.size() && *rule.arguments[i] == arguments[i]);
    }
    if (matches) return &rule;
  }
  return nullptr;
}

uint64_t FakeD3D9World::registerObject(const std::string& kind) {
  // Ids only grow, so a released object's id is not reused in the log.
  const uint64_t id = nextId++;
  live[id] = kind;
  return id;
}

void FakeD3D9World::unregisterObject(uint64_t id) { live.erase(id); }

std::string FakeObjectText(const void* object, const FakeObject* fake) {
  if (object == nullptr) return "null";
  if (fake == nullptr) return "foreign";
  return "#" + std::to_string(fake->fakeId());
}

}  // namespace orvix::test::d3d9
