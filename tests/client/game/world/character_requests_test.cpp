// The characters' requests go out through the game object's connection,
// to be wrapped in a relay in the world: a mercenary's AI state.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "client/characters/client_char_mercenary.h"
#include "entry_fixture.h"

namespace cvgame::world::test {
namespace {

using client::characters::CClientCharMercenary;

TEST_F(WorldEntryTest, AMercenarysAiStateGoesOutThroughTheConnectionInARelay) {
  CClientCharMercenary mercenary;
  connection_.requests.clear();
  mercenary.setAIState(4, true);
  mercenary.setAIState(4, true);   // unchanged: nothing more
  mercenary.setAIState(6, false);  // stored only
  ASSERT_EQ(connection_.requests.size(), 1u);
  EXPECT_EQ(connection_.requests[0].bytes, (std::vector<uint8_t>{0x9e, 0x04, 4}));
  EXPECT_TRUE(connection_.requests[0].wrap);
  EXPECT_EQ(mercenary.getAIState(), 6);
}

}  // namespace
}  // namespace cvgame::world::test
