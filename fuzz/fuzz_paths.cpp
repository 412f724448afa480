// Path lists through runToPos and arrivals: each input is a count byte, the
// points (three floats each) and then one byte per step (run a new path,
// arrive, or clear). While the path is not empty the destination is its
// first point, and the end of a path comes after exactly as many arrivals
// as the path had points.
#include <cstdint>
#include <cstring>
#include <vector>

#include "char_fuzz_world.h"
#include "client/characters/client_char_base.h"

using client::characters::CClientCharBase;
using orvix::math::Vector3f;

namespace {

class PathChar : public CClientCharBase {
 public:
  PathChar() : CClientCharBase(client::characters::kCreateWorld) {}
  int ends = 0;
  bool onArriveDest() override {
    ++ends;
    return CClientCharBase::onArriveDest();
  }
  int32_t useAbility(int32_t, uint8_t, uint8_t, uint8_t) override { return 0; }
};

bool same(const Vector3f& a, const Vector3f& b) { return std::memcmp(&a, &b, sizeof a) == 0; }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  prepareCharacterFuzzing();
  if (size < 1) return 0;
  const size_t count = data[0] % 16;
  size_t at = 1;
  std::vector<Vector3f> path;
  for (size_t i = 0; i < count && at + 12 <= size; ++i, at += 12) {
    Vector3f p;
    std::memcpy(&p, data + at, 12);
    path.push_back(p);
  }
  PathChar c;
  size_t arrivals = 0;
  size_t length = 0;
  int endsBefore = 0;
  for (; at < size; ++at) {
    switch (data[at] % 3) {
      case 0:
        c.runToPos(path, data[at] >> 2);
        arrivals = 0;
        length = path.size();
        endsBefore = c.ends;
        break;
      case 1:
        if (c._vecPath.empty()) break;
        c.OnArriveDestPos();
        ++arrivals;
        if (c._vecPath.empty() != (c.ends == endsBefore + 1)) __builtin_trap();
        if (c._vecPath.empty() && arrivals != length) __builtin_trap();
        break;
      default: c.clearPath(); break;
    }
    if (!c._vecPath.empty() && !same(c._vDestination, c._vecPath.front())) __builtin_trap();
  }
  return 0;
}
