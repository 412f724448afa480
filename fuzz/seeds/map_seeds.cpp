// Seeds of the maps' targets: navigation-mesh files built by the tests'
// mesh generator (each with two points to search between), and a cut copy.
#include <cstring>
#include <string>

#include "seed_output.h"
#include "support/navmesh_writer.h"

namespace orvix::seeds {
namespace {

std::string withPoints(std::string bytes, const float (&points)[6]) {
  std::string tail(sizeof points, '\0');
  std::memcpy(tail.data(), points, sizeof points);
  return bytes + tail;
}

}  // namespace

void MapSeeds() {
  const std::string square = test::WriteNavMesh(test::FlatSquareFloors()).bytes;
  WriteSeed("fuzz_navmesh_file", "flat_square", withPoints(square, {3, 0, 3, 28, 0, 28}));
  WriteSeed("fuzz_navmesh_file", "l_corridor",
            withPoints(test::WriteNavMesh(test::LCorridorFloors()).bytes, {3, 0, 3, 27, 0, 28}));
  WriteSeed("fuzz_navmesh_file", "two_storeys",
            withPoints(test::WriteNavMesh(test::TwoStoreyFloors()).bytes, {5, 10, 5, 20, 0, 20}));
  WriteSeed("fuzz_navmesh_file", "islands",
            withPoints(test::WriteNavMesh(test::IslandFloors()).bytes, {3, 0, 5, 25, 0, 5}));
  WriteSeed("fuzz_navmesh_file", "cut_tile", square.substr(0, square.size() / 2));

  const std::string levels =
      R"(<root><level id="1" name="Town" range="1,2,3,4" No_Teleport="5" battlefield="3,4")"
      R"( region="r.xml"><loading stylename="a"/></level><level id="2" lvl="x"/>)"
      R"(<default purpose="1"/></root>)";
  const std::string regions =
      R"(<root><region index="1" boundingbox="0,0,0,100,10,100" name="Land" music="m">)"
      R"(<region index="2" boundingbox="0,0,0,10,10,10" map="m.png" contour_range="1,2,0,4")"
      R"( maprange="1e39,2,3,4" hideRegion="1"/></region></root>)";
  WriteSeed("fuzz_level_xml", "level_and_regions", levels + std::string(1, '\0') + regions);
  WriteSeed("fuzz_level_xml", "wide_box",
            R"(<root><level id="-3" region="r.xml"/></root>)" + std::string(1, '\0') +
                R"(<root><region index="4" boundingbox="-3e38,0,-3e38,3e38,1,3e38"/></root>)");
}

}  // namespace orvix::seeds
