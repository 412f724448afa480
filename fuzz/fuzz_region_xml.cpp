// Region XML with "polygonsoup" and "matrix" through the collision regions'
// init and point test, with models from an in-memory store (a closed box
// under "box.soup", an open wall under "wall.soup"). Every region that
// loaded keeps a finite box, a distance answered with true is a number, and
// every matrix text that reads writes back to the same floats.
#include <tinyxml.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>

#include "orvix/engine/collision_library.h"
#include "orvix/engine/environment/region_collision.h"
#include "orvix/kernel/attrib_text.h"
#include "orvix/kernel/attrib_value.h"
#include "orvix/kernel/flat_objects.h"
#include "orvix/kernel/kernel_server.h"
#include "orvix/kernel/res_loader.h"
#include "orvix/kernel/xml_text.h"
#include "quiet_log.h"
#include "support/standin_core_drawable.h"

namespace {

using orvix::engine::CRegionCollision;

// Makes the manager build CRegionCollision objects, so the XML goes through their init and point
// test instead of the base region's.
class Manager : public orvix::kernel::CRegionManager {
 public:
  orvix::kernel::CRegion* createRegion(orvix::kernel::CRegion* parent) override {
    // A region created without a parent hangs below the root. The unique_ptr passes ownership to
    // the manager, and callers get a plain pointer.
    return adopt(std::make_unique<CRegionCollision>(this, parent != nullptr ? parent : &root()));
  }
};

// Traps instead of using assert, so the checks also hold in builds with NDEBUG.
void check(bool condition) {
  if (!condition) __builtin_trap();
}

void setUp() {
  keepKernelLogPrivate();
  q5Kernel_GetKernelServer()->Initialize();
  orvix::engine::startCollisionLibrary();
  orvix::test::registerStandInCoreDrawable();
  // With asynchronous loading off, a region's model is not still on its way when its points are
  // tested.
  orvix::kernel::ResLoader::instance().setAsyncLoad(false);
  orvix::test::StandInMesh box;
  box.positions = {{-1, -1, -1}, {1, -1, -1}, {1, 1, -1}, {-1, 1, -1},
                   {-1, -1, 1},  {1, -1, 1},  {1, 1, 1},  {-1, 1, 1}};
  // Two triangles per face, all wound with the normal outward: 0, 2, 1 on the z = -1 face gives a
  // normal along -z.
  box.indices = {0, 2, 1, 0, 3, 2, 4, 5, 6, 4, 6, 7, 0, 1, 5, 0, 5, 4,
                 2, 3, 7, 2, 7, 6, 1, 2, 6, 1, 6, 5, 0, 4, 7, 0, 7, 3};
  orvix::test::defineStandInModel("box.soup", {box});
  orvix::test::defineStandInModel("wall.soup", {orvix::test::standInWall(4, 2)});
}

// Refused text is a valid outcome and ends the check; only text that reads must survive the round
// trip.
void checkMatrixText(const char* text) {
  orvix::kernel::AttribValue value{orvix::kernel::AttribMat44()};
  if (!orvix::kernel::AttribScalarFromText(text, value)) return;
  const auto* read = value.get<orvix::kernel::AttribMat44>();
  check(read != nullptr);
  orvix::kernel::AttribValue again{orvix::kernel::AttribMat44()};
  check(
      orvix::kernel::AttribScalarFromText(orvix::kernel::AttribScalarToText(value).c_str(), again));
  // Compares bits, not values: 0 coming back as -0 would fail here, although == calls them equal.
  check(std::memcmp(again.get<orvix::kernel::AttribMat44>()->m, read->m, sizeof read->m) == 0);
}

void checkRegion(const orvix::kernel::CRegion& region) {
  check(region.hasFiniteBox());
  const float* c = region.centre();
  const float* h = region.halfExtent();
  // The centre, a point inside, one on the box's edge, and the origin. With centre 10 and half
  // extent 4 on each axis, the second is (12, 9, 13) and the third (6, 14, 10).
  const float points[][3] = {{c[0], c[1], c[2]},
                             {c[0] + h[0] * 0.5f, c[1] - h[1] * 0.25f, c[2] + h[2] * 0.75f},
                             {c[0] - h[0], c[1] + h[1], c[2]},
                             {0, 0, 0}};
  for (const auto& p : points) {
    float distance = 0;
    // When the answer is false, the distance is not judged.
    if (region.getDistance(p, &distance)) check(!std::isnan(distance));
  }
  // The point tests must leave the box finite too.
  check(region.hasFiniteBox());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // The static's initializer runs setUp once per process, before the first input is parsed.
  static const bool ready = (setUp(), true);
  (void)ready;
  const std::string text(reinterpret_cast<const char*>(data), size);
  TiXmlDocument document;
  orvix::kernel::ParseXmlText(document, text, "the fuzz input");
  TiXmlElement* root = document.RootElement();
  if (root == nullptr) return 0;
  // Visits only the root's direct children; a matrix on a deeper region gets no round trip here.
  for (TiXmlElement* e = root->FirstChildElement("region"); e != nullptr;
       e = e->NextSiblingElement("region"))
    if (const char* matrix = e->Attribute("matrix")) checkMatrixText(matrix);
  // A new manager for each input, so no region carries over to the next.
  Manager manager;
  manager.initRegions(root);
  for (const auto& [index, region] : manager.regions()) checkRegion(*region);
  return 0;
}
