// The local player's walk to a clicked map point: the point through the
// map's conversion at the player's height, the tolerance 1000, and the
// maps told only when the walk started.
#include <string>
#include <vector>

#include "client/characters/client_char_user.h"
#include "movement_fixture.h"

namespace cvchars::test {
namespace {

using client::characters::CClientCharUser;

// A local player whose moveToPos records its request and answers as told.
class MapWalkUser : public CClientCharUser {
 public:
  MapWalkUser() : CClientCharUser(0) {}
  int32_t moveToPos(const Vector3f& target, bool flag, float tolerance) override {
    char text[128];
    std::snprintf(text, sizeof text, "moveToPos %s %d %g", vecText(target).c_str(), flag,
                  tolerance);
    log.push_back(text);
    return answer;
  }
  int32_t answer = 1;
  std::vector<std::string> log;
};

class MapWalkTest : public MovementTest {};

TEST_F(MapWalkTest, TheClickedPointIsWalkedToAndTheMapsShowIt) {
  // The map's conversion: a pixel is two world units across, three down.
  const CClientCharUser::MapToWorld toWorld = [](float& x, float& z) {
    x = 2.0f * x + 1.0f;
    z = 3.0f * z - 1.0f;
  };
  struct Case {
    int32_t walk;    // what moveToPos answers
    int32_t answer;  // what the map gets
    bool mapsTold;
  };
  for (const Case& c : {Case{1, 2, true}, Case{0, 0, false}, Case{2, 0, false}}) {
    MapWalkUser user;
    user._vPosition = Vector3f(4, 7.5f, -2);
    user.answer = c.walk;
    world_.log.clear();
    EXPECT_EQ(user.moveToMapPoint(10, 20, toWorld), c.answer) << c.walk;
    EXPECT_EQ(user.log, (std::vector<std::string>{"moveToPos (21 7.5 59) 1 1000"})) << c.walk;
    const std::vector<std::string> told = {"map walk (4 7.5 -2) to (21 7.5 59)"};
    EXPECT_EQ(world_.log, c.mapsTold ? told : std::vector<std::string>{}) << c.walk;
  }
}

TEST_F(MapWalkTest, WithoutAConversionNothingWalks) {
  MapWalkUser user;
  EXPECT_EQ(user.moveToMapPoint(10, 20, {}), 0);
  EXPECT_TRUE(user.log.empty());
  EXPECT_TRUE(world_.log.empty());
}

TEST_F(MapWalkTest, APointOffTheMeshAndGroundIsRefusedThroughTheRealWalk) {
  // The real moveToPos on a level whose mesh does not hold the point and
  // with no ground below it: no way, and the maps hear nothing.
  class RealWalkUser : public CClientCharUser {
   public:
    RealWalkUser() : CClientCharUser(0) {}
  } user;
  world_.onMesh = false;
  world_.log.clear();
  EXPECT_EQ(user.moveToMapPoint(5, 5, [](float&, float&) {}), 0);
  EXPECT_TRUE(world_.log.empty());
  // On the mesh with a route: the walk starts and the maps show it.
  world_.onMesh = true;
  world_.route = {Vector3f(5, 0, 5)};
  EXPECT_EQ(user.moveToMapPoint(5, 5, [](float&, float&) {}), 2);
  ASSERT_EQ(world_.log.size(), 2u);
  EXPECT_EQ(world_.log[1], "map walk (0 0 0) to (5 0 5)");
  EXPECT_EQ(user._vDestination, Vector3f(5, 0, 5));
}

}  // namespace
}  // namespace cvchars::test
