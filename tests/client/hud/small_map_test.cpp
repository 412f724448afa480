// The mini-map: the view of 160 at start with its zoom steps, the tile
// slots of a view (one tile, a tile corner, the low corner of the world),
// the tile pictures with the default and a refused folder, the view's
// jumps after the player, the mall's 2000 ms, the mail button's blink, the
// NPC filter's ring and its dots, the characters' dots, the destination
// pulse, the clicks and the visible rectangle.
#include "client/hud/maps/small_map.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "client/hud/maps/map_world.h"
#include "client/hud/maps/path_dot_config.h"
#include "client/hud/maps/small_map_tiles.h"
#include "orvix/engine/gui/gui_event.h"
#include "orvix/engine/material/skin2.h"
#include "small_map_fixture.h"
#include "support/capture_appender.h"
#include "support/gui_script_support.h"
#include "support/recording_collector.h"

namespace hud_tests {
namespace {

using client::hud::GUIVSmallMap;
using client::hud::MapCharacter;
using client::hud::MiniMapTileSlot;

// ---- the view ----

TEST_F(SmallMapTest, TheViewStartsAt160AndZoomsInSinglePrecisionSteps) {
  // The view's size is 128 times the scale, so the starting scale of 1.25 gives 160.
  EXPECT_FLOAT_EQ(map->viewWidth(), 160.0f);
  EXPECT_FLOAT_EQ(map->viewDepth(), 160.0f);
  map->zoomIn();
  EXPECT_EQ(map->viewScale(), 1.5625f);
  map->zoomIn();
  // A full step would reach 1.5625 * 1.25 = 1.953125, a little over the limit, so the scale is
  // clamped here and a further step changes nothing.
  EXPECT_EQ(map->viewScale(), CDlgSamllMap::kLargestScale);
  map->zoomIn();
  EXPECT_EQ(map->viewScale(), CDlgSamllMap::kLargestScale);
  // From the clamped 1.9531 the steps down lie a hair below the others.
  for (float want : {1.5625f, 1.25f, 1.0f, 0.8f}) {
    map->zoomOut();
    EXPECT_NEAR(map->viewScale(), want, 1e-4f);
  }
  map->zoomOut();
  // Five steps down from 1.9531 come to about 0.639992, which is too far from 0.64 for this
  // comparison. It holds because the lower limit lifts the scale back to 0.64.
  EXPECT_FLOAT_EQ(map->viewScale(), 0.64f);
  map->zoomOut();
  EXPECT_EQ(map->viewScale(), CDlgSamllMap::kSmallestScale);
  // The camera follows with the scaled size.
  EXPECT_FLOAT_EQ(map->dotMap()->getViewWidth(), 128.0f * CDlgSamllMap::kSmallestScale);
}

TEST_F(SmallMapTest, ThreeZoomOutStepsFromTheStartEndAtTheSmallest) {
  // The steps run 1.25, 1.0, 0.8, 0.64, and 128 * 0.64 is the 81.92 expected below.
  map->zoomOut();
  map->zoomOut();
  map->zoomOut();
  EXPECT_FLOAT_EQ(map->viewScale(), 0.64f);
  EXPECT_NEAR(map->viewWidth(), 81.92f, 1e-4f);
}

// The player (7) at x, z: a move up to the renew distance leaves the view;
// a longer one on either axis centres it, moves his dot and the tiles.
TEST_F(SmallMapTest, TheViewFollowsThePlayerInJumpsOfTheRenewDistance) {
  world.renewDiff = 10.0f;
  // The player's own dot has to be on the map before the view jumps, because the test later reads
  // the position that the jump gives to dot 7.
  map->addChar(MapCharacter{1, 7, 128.0f, 128.0f, "me"});
  map->update(0.1f);
  EXPECT_FLOAT_EQ(map->lastUserX(), 128.0f);
  EXPECT_EQ(map->coordLabel()->getCaption(), "128,128");
  // A move of 8 stays under the distance of 10, so the view's centre remains at 128 while the
  // label already shows 136.
  world.playerX = 136.0f;
  map->update(0.1f);
  EXPECT_FLOAT_EQ(map->lastUserX(), 128.0f);
  EXPECT_EQ(map->coordLabel()->getCaption(), "136,128") << "the coordinates follow every frame";
  // Now z has moved by 11. That one axis is enough to centre both, so x jumps to 136 as well
  // although it is still only 8 away.
  world.playerZ = 117.0f;
  map->update(0.1f);
  EXPECT_FLOAT_EQ(map->lastUserX(), 136.0f);
  EXPECT_FLOAT_EQ(map->lastUserZ(), 117.0f);
  EXPECT_FLOAT_EQ(map->dotMap()->getDot(7)->getWorldX(), 136.0f);
  EXPECT_FLOAT_EQ(map->dotMap()->getDot(7)->getWorldY(), 117.0f);
  // Hidden, the view stays.
  map->Show(false, false);
  // The player is now 264 from the view's centre, far over the renew distance, so it is the hidden
  // window alone that holds the view back.
  world.playerX = 400.0f;
  map->update(0.1f);
  EXPECT_FLOAT_EQ(map->lastUserX(), 136.0f);
}

// ---- the tiles ----

struct TileCase {
  const char* what;
  // The centre of the view in world units, and the scale that gives its side as 128 * scale.
  float x, z, scale;
  // Per slot: needed, crop, share, tile.
  struct Slot {
    // Slot 0 holds the tile at the view's low x and low z, slot 1 the next tile in x, slot 2 the
    // next in z, and slot 3 the next in both. A slot that is not needed has no expected values.
    bool needed = false;
    // The crop runs from u0, v0 to u1, v1 as fractions of the tile. The shares across and down are
    // the fractions of the view that the slot covers.
    float u0 = 0, v0 = 0, u1 = 0, v1 = 0, across = 0, down = 0;
    int32_t i = 0, j = 0;
  } slots[4];
};

// Tiles are 256 wide and counted from -5120. In the first case the view runs from 48 to 208, so
// (48 + 5120) / 256 = 20.1875 gives tile 20 with the crop starting at 0.1875, and the right edge
// gives 20.8125. In the last case the left edge of -5190 lies 70 below the corner: the index is
// floored to -1, the crop starts at 1 - 70 / 256 = 0.7265625, and the share is 70 / 160 = 0.4375.
const TileCase kTileCases[] = {
    {"inside one tile",
     128.0f,
     128.0f,
     1.25f,
     {{true, 0.1875f, 0.1875f, 0.8125f, 0.8125f, 1.0f, 1.0f, 20, 20}, {false}, {false}, {false}}},
    {"across a tile corner",
     0.0f,
     0.0f,
     1.25f,
     {{true, 0.6875f, 0.6875f, 1.0f, 1.0f, 0.5f, 0.5f, 19, 19},
      {true, 0.0f, 0.6875f, 0.3125f, 1.0f, 0.5f, 0.5f, 20, 19},
      {true, 0.6875f, 0.0f, 1.0f, 0.3125f, 0.5f, 0.5f, 19, 20},
      {true, 0.0f, 0.0f, 0.3125f, 0.3125f, 0.5f, 0.5f, 20, 20}}},
    {"across the right edge only, zoomed out",
     240.0f,
     128.0f,
     1.9531f,
     {{true, 0.4492245f, 0.0117245f, 1.0f, 0.9882745f, 0.5640014f, 1.0f, 20, 20},
      {true, 0.0f, 0.0117245f, 0.4257745f, 0.9882745f, 0.4359986f, 1.0f, 21, 20},
      {false},
      {false}}},
    // Left of the world's low corner the tile index is -1, not 0.
    {"below the world's low corner",
     -5110.0f,
     -5000.0f,
     1.25f,
     {{true, 0.7265625f, 0.1562500f, 1.0f, 0.78125f, 0.4375f, 1.0f, -1, 0},
      {true, 0.0f, 0.15625f, 0.3515625f, 0.78125f, 0.5625f, 1.0f, 0, 0},
      {false},
      {false}}},
};

TEST(MiniMapTilesTest, AViewGivesTheFourSlotsCropsSharesAndTiles) {
  for (const TileCase& c : kTileCases) {
    SCOPED_TRACE(c.what);
    std::array<MiniMapTileSlot, 4> slots;
    const float size = 128.0f * c.scale;
    ASSERT_TRUE(client::hud::ComputeMiniMapTiles(c.x, c.z, size, size, slots));
    float across = 0.0f, down = 0.0f;
    for (int k = 0; k < 4; ++k) {
      SCOPED_TRACE(k);
      const auto& want = c.slots[k];
      const MiniMapTileSlot& got = slots[static_cast<size_t>(k)];
      // This check ends the test on a mismatch, because the numbers below mean nothing when the
      // slot is wrongly on or off.
      ASSERT_EQ(got.needed, want.needed);
      if (!want.needed) continue;
      EXPECT_NEAR(got.texMin[0], want.u0, 1e-5f);
      EXPECT_NEAR(got.texMin[1], want.v0, 1e-5f);
      EXPECT_NEAR(got.texMax[0], want.u1, 1e-5f);
      EXPECT_NEAR(got.texMax[1], want.v1, 1e-5f);
      EXPECT_NEAR(got.share[0], want.across, 1e-5f);
      EXPECT_NEAR(got.share[1], want.down, 1e-5f);
      EXPECT_EQ(got.tileX, want.i);
      EXPECT_EQ(got.tileZ, want.j);
      // The crops lie inside their tiles.
      EXPECT_GE(got.texMin[0], 0.0f);
      EXPECT_LE(got.texMax[0], 1.0f);
      // Slots 0 and 1 lie side by side and slots 0 and 2 one below the other, so each pair has to
      // fill the view exactly. A sum under 1 would leave a gap and one above 1 an overlap.
      if (k == 0 || k == 1) across += got.share[0];
      if (k == 0 || k == 2) down += got.share[1];
    }
    if (slots[1].needed) {
      EXPECT_NEAR(across, 1.0f, 1e-6f);
    }
    if (slots[2].needed) {
      EXPECT_NEAR(down, 1.0f, 1e-6f);
    }
  }
}

TEST(MiniMapTilesTest, AViewThatIsNotFiniteOrHasNoSizeIsRefused) {
  orvix::test::CaptureAppender log;
  std::array<MiniMapTileSlot, 4> slots;
  // In turn: a centre that is not a number, an infinite one, a width of zero, a negative depth,
  // and a centre that is finite but too far out. Near 2e9 neighbouring floats lie 128 apart, so a
  // view 10 wide has no distinct edges there.
  for (const auto& v : std::vector<std::array<float, 4>>{{NAN, 0, 10, 10},
                                                         {0, INFINITY, 10, 10},
                                                         {0, 0, 0, 10},
                                                         {0, 0, 10, -1},
                                                         {2e9f, 0, 10, 10}})
    EXPECT_FALSE(client::hud::ComputeMiniMapTiles(v[0], v[1], v[2], v[3], slots));
  // Five refused views leave five error lines, one for each call.
  EXPECT_EQ(log.errorMessages().size(), 5u);
}

TEST_F(SmallMapTest, TheTileNodeTakesTheSlotsAndPicturesOfTheView) {
  for (const TileCase& c : kTileCases) {
    SCOPED_TRACE(c.what);
    while (map->viewScale() < c.scale) map->zoomIn();
    while (map->viewScale() > c.scale + 1e-3f) map->zoomOut();
    // The two loops above bring the zoom to the case's scale. The 1e-3 in the second one matters
    // after the zoomed-out case: the scale returns to about 1.24998 and must count as 1.25, not
    // cause another step.
    world.playerX = c.x;
    world.playerZ = c.z;
    map->update(0.0f);
    GUIVSmallMap* node = map->tileNode();
    ASSERT_NE(node, nullptr);
    for (int k = 0; k < 4; ++k) {
      SCOPED_TRACE(k);
      const auto& want = c.slots[k];
      const GUIVSmallMap::TileSlot& got = node->tileSlot(k);
      EXPECT_EQ(got.enabled, want.needed);
      if (!want.needed) continue;
      // Zoomed back out the scale is a hair off 1.25.
      EXPECT_NEAR(got.texMin[0], want.u0, 1e-4f);
      EXPECT_NEAR(got.texMax[1], want.v1, 1e-4f);
      EXPECT_NEAR(got.share[0], want.across, 1e-4f);
      // The indices go into the name as they are, sign included, so the last case asks for
      // "-1_0.png" in slot 0.
      EXPECT_EQ(got.picture, "/minimap/meadow/" + std::to_string(want.i) + "_" +
                                 std::to_string(want.j) + ".png");
    }
  }
}

// A thousand moves of the view inside one tile change crops only: the
// tile's material is made once and no other slot gets one.
TEST_F(SmallMapTest, ViewMovesInsideOneTileLoadNoFurtherTexture) {
  orvix::test::RecordingCollector collector(640, 480);
  // This fixture's manager runs without the toolkit's node calls: the node
  // is bound to the dot map as the manager binds it in the client.
  map->tileNode()->setWidget(map->dotMap());
  orvix::engine::Skin2::registerClass();
  for (int move = 0; move < 1000; ++move) {
    // x runs from 90 to 169.92 and z from 170 down to 90.08. With 80 to either side the view stays
    // between 10 and 249.92, inside the tile that spans 0 to 256.
    world.playerX = 90.0f + 0.08f * static_cast<float>(move);
    world.playerZ = 170.0f - 0.08f * static_cast<float>(move);
    map->update(0.016f);
    // The collector keeps what it is given, so it is emptied before each draw; otherwise the count
    // of one batch per move would fail at the second move.
    collector.batches.clear();
    map->tileNode()->collectRenderDatas(nullptr, &collector);
    ASSERT_EQ(collector.of(map->tileNode()).size(), 1u) << move;
  }
  EXPECT_EQ(map->tileNode()->tileSlot(0).materialBuilds, 1u);
  for (int k = 1; k < 4; ++k) EXPECT_EQ(map->tileNode()->tileSlot(k).materialBuilds, 0u) << k;
  // The last x is 90 + 0.08 * 999 = 169.92. A view that missed even one step of 0.08 would be off
  // by about 0.0003 here, more than the tolerance, so this also shows that the crop followed to
  // the end.
  EXPECT_NEAR(map->tileNode()->tileSlot(0).texMin[0], (169.92f - 80.0f) / 256.0f, 1e-4f);
}

TEST_F(SmallMapTest, ARegionWithoutFolderShowsTheDefaultTileInEveryNeededSlot) {
  world.tileFolder = "";
  // At 0, 0 the view lies across a tile corner, which makes all four slots needed.
  world.playerX = world.playerZ = 0.0f;
  map->update(0.0f);
  for (int k = 0; k < 4; ++k)
    EXPECT_EQ(map->tileNode()->tileSlot(k).picture, client::hud::kMiniMapDefaultTile) << k;
}

TEST_F(SmallMapTest, AFolderThatLeavesTheTileFolderIsRefusedWithOneErrorLine) {
  // The four forms are a leading "..", a ".." further inside, an absolute path, and a name with a
  // single backslash, which the source has to write twice.
  for (const char* folder : {"../meadow", "a/../../b", "/etc", "mea\\dow"}) {
    SCOPED_TRACE(folder);
    world.tileFolder = folder;
    // Error lines add up over the loop, so each folder is measured against the count taken just
    // before its own call.
    const int before = errorLines({"updateDotmapSkin", folder});
    map->updateDotmapSkin();
    EXPECT_EQ(errorLines({"updateDotmapSkin", folder}), before + 1);
    EXPECT_EQ(map->tileNode()->tileSlot(0).picture, client::hud::kMiniMapDefaultTile);
  }
  world.tileFolder = "meadow";
  // A good folder brings the region's pictures back with this call alone; the view does not have
  // to move first.
  map->updateDotmapSkin();
  EXPECT_EQ(map->tileNode()->tileSlot(0).picture, "/minimap/meadow/19_19.png");
}

TEST_F(SmallMapTest, WithoutAPlayerOrARegionTheTilesStayAsTheyWere) {
  world.hasRegion = false;
  map->updateDotmapSkin();
  // The picture stays empty and is not the default tile: a missing region means no update at all,
  // unlike a region that has no folder.
  EXPECT_TRUE(map->tileNode()->tileSlot(0).picture.empty());
  world.hasRegion = true;
  world.hasPlayer = false;
  // The region is back and the player is gone, so each of the two conditions is tested on its own.
  map->updateDotmapSkin();
  EXPECT_TRUE(map->tileNode()->tileSlot(0).picture.empty());
}

TEST_F(SmallMapTest, TheTileNodeDrawsTheDotMap) {
  EXPECT_EQ(map->dotMap()->getNode(), map->tileNode());
}

// ---- the mall ----

TEST_F(SmallMapTest, TwoMallClicksWithin2000MsSendOneRequestAndShowTheHint) {
  orvix::engine::Widget* mall = map->itemMallButton();
  ASSERT_NE(mall, nullptr);
  EXPECT_EQ(click(mall), 2);
  // At 1999 ms the click is still too early. It returns 2 like an accepted one but shows the hint
  // in place of sending a second request.
  now += 1999;
  EXPECT_EQ(click(mall), 2);
  EXPECT_EQ(world.count("656"), 1);
  EXPECT_EQ(world.count("hint REQUESTPLAYERINFO_TIME"), 1);
  // The refused click does not restart the interval.
  now += 1;
  // The clock is now exactly 2000 ms past the first click and 1 ms past the refused one, so this
  // click passes only if the refused one left the start time alone. With the mall open it hides
  // the mall and sends nothing, which is why the request count stays at 1.
  world.mallOpen = true;
  click(mall);
  EXPECT_EQ(world.count("656"), 1);
  EXPECT_EQ(world.count("hide mall"), 1);
  EXPECT_EQ(world.count("hint REQUESTPLAYERINFO_TIME"), 1);
}

TEST_F(SmallMapTest, TheFirstMallClickIsNeverRefused) {
  // The clock reads less than 2000. If the last click simply counted as made at time 0, this first
  // one would be refused.
  now = 5;
  click(map->itemMallButton());
  EXPECT_EQ(world.count("656"), 1);
  EXPECT_EQ(world.count("hint REQUESTPLAYERINFO_TIME"), 0);
}

// ---- mail ----

TEST_F(SmallMapTest, TheMailButtonAlternatesEverySecondUntilTheMailIsRead) {
  orvix::engine::Widget* mail = map->newMailButton();
  ASSERT_NE(mail, nullptr);
  map->setNewMailCount(2);
  EXPECT_EQ(mail->getPrompt(), "new mail");
  // The phase counts down from 2: "mail_button" from 2 to 1, the other
  // below 1, and at 0 it starts again.
  std::string seen;
  for (int step = 0; step < 16; ++step) {
    // Sixteen steps of 0.25 s make two full rounds of 2 s. Quarters are exact in binary, so the
    // phase meets 1 and 0 without rounding.
    map->update(0.25f);
    seen += styleOf(mail) == "mail_button" ? "1" : (styleOf(mail) == "mail_button2" ? "2" : "?");
  }
  // The phase goes 1.75, 1.5, 1.25, 1.0 for four times "1", where 1.0 itself still belongs to the
  // first style, then 0.75, 0.5, 0.25 for three times "2". At 0 it restarts and gives "1" again.
  EXPECT_EQ(seen, "1111222111112221");
  map->readOneMail();
  EXPECT_EQ(map->newMailCount(), 1);
  // The second read takes the count from 1 to 0, which also puts back the plain style and the
  // prompt for no mail.
  map->readOneMail();
  EXPECT_EQ(styleOf(mail), "mail_button");
  EXPECT_EQ(mail->getPrompt(), "no mail");
  // Two seconds cover a whole round of the blink, so a phase that still ran would show the other
  // style in one of these steps.
  for (int step = 0; step < 4; ++step) {
    map->update(0.5f);
    EXPECT_EQ(styleOf(mail), "mail_button");
  }
}

TEST_F(SmallMapTest, SetNewMailCountZeroStopsTheBlinkAndClearAllEmptiesTheMap) {
  orvix::engine::Widget* mail = map->newMailButton();
  map->setNewMailCount(3);
  // From 2 the phase falls to 0.5, so the count is set to zero while the button wears its second
  // style and has to be switched back.
  map->update(1.5f);
  EXPECT_EQ(styleOf(mail), "mail_button2");
  map->setNewMailCount(0);
  EXPECT_EQ(styleOf(mail), "mail_button");
  map->update(1.5f);
  EXPECT_EQ(styleOf(mail), "mail_button");
  map->addChar(MapCharacter{1, 7, 128.0f, 128.0f, "me"});
  // A dot and a mail count are both in place, so the checks after clearAll cannot pass on a map
  // that was empty already.
  map->setNewMailCount(4);
  map->clearAll();
  EXPECT_EQ(map->dotMap()->dotCount(), 0u);
  EXPECT_EQ(map->newMailCount(), 0);
  EXPECT_EQ(mail->getPrompt(), "no mail");
}

TEST_F(SmallMapTest, TheMailTooltipCountsTheNewMail) {
  orvix::engine::SuPrompt content;
  EXPECT_TRUE(map->OnPrompt(map->newMailButton(), &content));
  ASSERT_FALSE(content.lines.empty());
  EXPECT_EQ(content.lines.back().text, u"none");
  map->setNewMailCount(3);
  // A fresh prompt is used for the second call, so that its last line cannot come from the first
  // one.
  orvix::engine::SuPrompt counted;
  EXPECT_TRUE(map->OnPrompt(map->newMailButton(), &counted));
  EXPECT_EQ(counted.lines.back().text, u"3 new");
  // The click on the mail button is taken and answered with a hint.
  EXPECT_EQ(click(map->newMailButton()), 2);
  EXPECT_EQ(world.count("hint MAIL_AT_NPC"), 1);
}

// ---- the NPC filter ----

TEST_F(SmallMapTest, TheFilterStepsThroughTheGatheringProfessionsAndBackToNone) {
  // 201 and 7 stand in the list but are no gathering types, so the steps pass over them: 103, 105,
  // then 0 for no filter, and 103 again.
  world.professionList = {201, 103, 105, 7};
  std::vector<int32_t> seen;
  for (int step = 0; step < 4; ++step) {
    EXPECT_EQ(click(control("smallmap.btn.npcchange")), 2);
    seen.push_back(map->getNPCTypeFilter());
  }
  EXPECT_EQ(seen, (std::vector<int32_t>{103, 105, 0, 103}));
  EXPECT_EQ(map->npcTypeLabel()->getCaption(), "collect");
  map->cycleNPCTypeFilter();
  EXPECT_EQ(map->npcTypeLabel()->getCaption(), "harvest");
}

TEST_F(SmallMapTest, AFilterNoLongerInTheListGoesBackToNone) {
  world.professionList = {103, 105};
  // 104 is not in the list, so there is no place to step on from and the filter falls back to 0
  // and not to the first entry.
  map->setNPCTypeFilter(104);
  map->cycleNPCTypeFilter();
  EXPECT_EQ(map->getNPCTypeFilter(), 0);
  EXPECT_EQ(map->npcTypeLabel()->getCaption(), "all");
  // With an empty list there is nothing to step to: 105 goes back to 0, and a further step leaves
  // it there.
  world.professionList = {};
  map->setNPCTypeFilter(105);
  map->cycleNPCTypeFilter();
  EXPECT_EQ(map->getNPCTypeFilter(), 0);
  map->cycleNPCTypeFilter();
  EXPECT_EQ(map->getNPCTypeFilter(), 0);
}

TEST_F(SmallMapTest, TheFilterShowsItsGatheringDotsAndQuestGiversTheirState) {
  world.professionList = {103, 105};
  map->addChar(MapCharacter{3, 31, 130.0f, 130.0f, "herbs", 103, 1031});
  map->addChar(MapCharacter{3, 32, 131.0f, 131.0f, "field", 105, 1051});
  map->addChar(MapCharacter{3, 33, 132.0f, 132.0f, "elder", 2, 21});
  map->addChar(MapCharacter{3, 34, 133.0f, 133.0f, "guard", 14, 141});
  // Each entry gives the character's id, its type and its quest state. The ids match the dots
  // added above, which is how a state finds its dot.
  world.npcs = {{31, 103, 0}, {32, 105, 0}, {33, 2, 6}, {34, 14, 3}};
  // Setting the filter reworks the dots already on the map: the dot of the other gathering type
  // stays there but is no longer wanted.
  map->setNPCTypeFilter(103);
  EXPECT_TRUE(map->dotMap()->getDot(31)->isWanted());
  EXPECT_FALSE(map->dotMap()->getDot(32)->isWanted());
  EXPECT_EQ(styleOf(map->dotMap()->getDot(33)), "npc_quest_complete");
  EXPECT_EQ(styleOf(map->dotMap()->getDot(34)), "npc_bank") << "state 3 leaves the image";
  // Entry 2 is the elder with id 33. His new state reaches the dot through the next
  // setNPCTypeFilter call, which changes the style from complete to accept.
  world.npcs[2].questState = 8;
  map->setNPCTypeFilter(105);
  EXPECT_FALSE(map->dotMap()->getDot(31)->isWanted());
  EXPECT_TRUE(map->dotMap()->getDot(32)->isWanted());
  EXPECT_EQ(styleOf(map->dotMap()->getDot(33)), "npc_quest_accept_re");
}

// ---- characters ----

TEST_F(SmallMapTest, CharactersGetDotsByTheirKindTypeAndFilter) {
  // With 104 as the one profession, the herb gets a dot without a filter, while the ore of type
  // 101 gets none even with the filter set to 101.
  world.professionList = {104};
  struct Case {
    MapCharacter character;
    int32_t filter;
    bool dot;
    int32_t size;
    const char* image;  // the world's image call, or null
  };
  // The smith shows that some types need their own filter: no dot at 0, a dot at 4. Of the three
  // bosses, the one with the flag set and a last value of 4 gets a dot; 3 is too low, and 9 does
  // not help without the flag. Kind 5 gets none.
  const Case cases[] = {
      {{1, 7, 128, 128, "me"}, 0, true, 12, nullptr},
      {{3, 20, 128, 128, "banker", 5, 501}, 0, true, 10, "image 501 5 0"},
      {{3, 21, 128, 128, "smith", 4, 401}, 0, false, 0, nullptr},
      {{3, 21, 128, 128, "smith", 4, 401}, 4, true, 10, "image 401 4 0"},
      {{3, 22, 128, 128, "flag", 212, 2121}, 214, false, 0, nullptr},
      {{3, 23, 128, 128, "herb", 104, 1041}, 0, true, 10, "image 1041 104 0"},
      {{3, 24, 128, 128, "ore", 101, 1011}, 101, false, 0, nullptr},
      {{3, 25, 128, 128, "boss", 211, 2111, true, 4}, 0, true, 10, "image 2111 211 4"},
      {{3, 26, 128, 128, "boss", 211, 2112, true, 3}, 0, false, 0, nullptr},
      {{3, 27, 128, 128, "boss", 211, 2113, false, 9}, 0, false, 0, nullptr},
      {{5, 28, 128, 128, "wolf"}, 0, false, 0, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.character.name + " " + std::to_string(c.character.id));
    // The filter comes first because addChar decides by it, and the calls are cleared after it, so
    // that the last recorded call can only stem from addChar.
    map->setNPCTypeFilter(c.filter);
    world.calls.clear();
    orvix::engine::GUI_dot* dot = map->addChar(c.character);
    EXPECT_EQ(dot != nullptr, c.dot);
    EXPECT_EQ(world.calls.empty() ? std::string() : world.calls.back(),
              c.image != nullptr ? c.image : "");
    if (dot == nullptr) continue;
    EXPECT_EQ(dot->getId(), c.character.id);
    EXPECT_EQ(dot->getWidth(), c.size);
    EXPECT_EQ(dot->getPrompt(), c.character.name);
    EXPECT_EQ(styleOf(dot), c.character.kind == 1 ? "user_r" : "npc_bank");
    // The dot is taken off again, so that each case starts without the dots of the earlier ones.
    map->removeChar(c.character.id);
    EXPECT_EQ(map->dotMap()->getDot(c.character.id), nullptr);
  }
}

// ---- the route ----

// The player at the mini-map's centre for the route (the fixture sets
// the maps' world back).
class RoutePlayer : public client::hud::MapWorld {
 public:
  bool localPlayerPosition(float& x, float& z) override {
    x = 128.0f;
    z = 128.0f;
    return true;
  }
};
// The object lives as long as the program because SetMapWorld receives its address.
RoutePlayer routePlayer;

// The route from id -10 down on the mini-map's dot map; a new route takes
// the place of the old one, and the route's end clears it.
TEST_F(SmallMapTest, TheRouteIsDrawnFromMinusTenAndReplacedWhole) {
  writeData("pathdot.xml",
            "<root><pathinfo id=\"0\" length=\"10\" width=\"4\" height=\"4\" destwidth=\"8\""
            " destheight=\"6\" style=\"route\" deststyle=\"goal\"/></root>");
  // Settings read earlier would otherwise stay in use; forgetting them makes the route take the
  // file written above.
  client::hud::PathDotConfig::forget();
  client::hud::SetMapWorld(&routePlayer);
  map->update(0.0f);
  // The goal lies 32 from the player at x 128, which with a length of 10 is far enough for more
  // than one dot.
  map->setPathDots({{160.0f, 0.0f, 128.0f}});
  EXPECT_EQ(map->getPathDot().getFirstId(), CDlgSamllMap::kFirstRouteDot);
  const int32_t drawn = map->getPathDot().getDotCount();
  EXPECT_GT(drawn, 1);
  // The first id belongs to the goal and not to the dot nearest the player, so its x is the
  // route's end at 160.
  orvix::engine::GUI_dot* goal = map->dotMap()->getDot(CDlgSamllMap::kFirstRouteDot);
  ASSERT_NE(goal, nullptr);
  EXPECT_FLOAT_EQ(goal->getWorldX(), 160.0f);
  map->setPathDots({{128.0f, 0.0f, 150.0f}});
  // The dot map's y is the world's z, the third number of the route point.
  EXPECT_FLOAT_EQ(map->dotMap()->getDot(CDlgSamllMap::kFirstRouteDot)->getWorldY(), 150.0f);
  // The old route was not removed by the test. No such error line means that setPathDots cleared
  // it before drawing the new one.
  EXPECT_EQ(errorLines({"need remove dots first"}), 0);
  map->getPathDot().removeDots();
  EXPECT_EQ(map->dotMap()->getDot(CDlgSamllMap::kFirstRouteDot), nullptr);
  // The count also finds dots with other ids, so a shorter route that left dots of the longer one
  // behind would show here.
  EXPECT_EQ(map->dotMap()->dotCount(), 0u);
}

// ---- the pulse, the clicks, the rectangle ----

TEST_F(SmallMapTest, TheDestinationPulseGrowsFadesAndGoesAfterOneSecond) {
  map->showTargetHint(130.0f, 126.0f);
  orvix::engine::GUI_dot* pulse = map->dotMap()->getDot(CDlgSamllMap::kTargetDot);
  ASSERT_NE(pulse, nullptr);
  EXPECT_EQ(styleOf(pulse), "userhint");
  EXPECT_EQ(pulse->getWidth(), 12);
  map->update(0.25f);
  EXPECT_FLOAT_EQ(pulse->getScale(), 1.5f);
  int32_t colour[4];
  ASSERT_TRUE(pulse->getWidgetColor(0, colour));
  // After a quarter of the second, three quarters of the opacity remain: 255 * 0.75 = 191.25, cut
  // to 191.
  EXPECT_EQ(colour[3], 191);
  map->update(0.75f);
  // The steps add up to exactly 1 s, at which the dot is removed. The test asks the map by id and
  // does not touch the earlier pointer, whose dot is no longer on the map.
  EXPECT_EQ(map->dotMap()->getDot(CDlgSamllMap::kTargetDot), nullptr);
  // The pulse's time runs on while the mini-map is hidden.
  map->showTargetHint(130.0f, 126.0f);
  map->Show(false, false);
  map->update(0.6f);
  EXPECT_FLOAT_EQ(map->targetPulseTime(), 0.6f);
}

TEST_F(SmallMapTest, ButtonsAndTheMapAnswerTheirClicks) {
  // The position is packed into one number, with x in the low 16 bits and y above them, so this is
  // a click at 30, 40.
  EXPECT_EQ(click(map->dotMap(), (40u << 16) | 30u), 2);
  EXPECT_EQ(world.count("walk 30,40 on map"), 1);
  // The walk's own result is handed back as the answer to the click.
  world.walkResult = 0;
  EXPECT_EQ(click(map->dotMap(), 0), 0);
  world.hasPlayer = false;
  // The walk result is still 0 here, so the 2 shows that no walk is asked for when there is no
  // player.
  EXPECT_EQ(click(map->dotMap(), 0), 2) << "without a player the click is taken";
  EXPECT_EQ(click(control("smallmap.btn.map")), 2);
  world.worldMapOpen = true;
  click(control("smallmap.btn.map"));
  EXPECT_EQ(world.count("show world map"), 1);
  EXPECT_EQ(world.count("hide world map"), 1);
  // The test compares with the state before the click, so it does not depend on whether the window
  // starts folded.
  const bool folded = map->shrinkWindow()->isVisible();
  EXPECT_EQ(click(control("smallmap.btn.shrinksmall")), 2);
  EXPECT_NE(map->shrinkWindow()->isVisible(), folded);
  EXPECT_EQ(click(control("smallmap.btn.zoomin")), 2);
  EXPECT_EQ(map->viewScale(), 1.5625f);
  EXPECT_EQ(click(control("smallmap.btn.zoomout")), 2);
  EXPECT_EQ(map->viewScale(), 1.25f);
  // A control without a click action leaves the click to others and answers 0.
  EXPECT_EQ(click(map->npcTypeLabel()), 0);
}

TEST_F(SmallMapTest, TheBattlefieldButtonCallsItsScriptAndWorksWithoutIt) {
  orvix::test::RunGuiScript(
      "calls = 0 Battlefield = { showFalseBattlefieldDlg = function() calls = calls + 1 end }");
  EXPECT_EQ(click(control("smallmap.btn.battlefield")), 2);
  EXPECT_EQ(orvix::test::GuiScriptValue("calls"), "1");
  // An error raised inside the script must not reach the click's caller, which still gets 2.
  orvix::test::RunGuiScript(
      "Battlefield = { showFalseBattlefieldDlg = function() error('x') end }");
  EXPECT_EQ(click(control("smallmap.btn.battlefield")), 2);
  // Now the whole table is gone, so even looking up the function fails, and the button still takes
  // its click. The counter is cleared as well, to leave no globals behind.
  orvix::test::RunGuiScript("Battlefield = nil calls = nil");
  EXPECT_EQ(click(control("smallmap.btn.battlefield")), 2);
}

// A map whose area reaches below 0 lets the view's left or top go
// negative: reported as 0 with the full width or depth on the far side.
TEST_F(SmallMapTest, TheVisibleRectangleReportsTheFullSizeAfterAClamp) {
  // The area runs from -4096 to 4096 on both axes, so a player below 0 is still on the map.
  map->setMapRect("meadow", "", -4096.0f, -4096.0f, 8192.0f, 8192.0f);
  EXPECT_EQ(map->mapNameLabel()->getCaption(), "meadow");
  struct Case {
    float x, z;
    std::array<int32_t, 4> rect;
  };
  // In the first case 1000.5 - 80 = 920.5 is cut to 920. In the second the left edge of -3080
  // becomes 0 and the right one 160, not the true -2920. The third does the same for z, where the
  // top would be -90.5.
  for (const Case& c :
       {Case{1000.5f, 2000.0f, {920, 1920, 1080, 2080}},
        Case{-3000.0f, 1000.0f, {0, 920, 160, 1080}}, Case{1000.0f, -10.5f, {920, 0, 1080, 160}}}) {
    world.playerX = c.x;
    world.playerZ = c.z;
    map->update(0.0f);
    int32_t rect[4];
    map->GetSmallMapRect(rect);
    // The values are copied into a std::array so that all four compare at once. The extra
    // parentheses keep the commas from splitting the macro's arguments.
    EXPECT_EQ((std::array<int32_t, 4>{rect[0], rect[1], rect[2], rect[3]}), c.rect) << c.x;
  }
}

TEST_F(SmallMapTest, TheMapNameTakesItsColourAndTooltip) {
  map->setMapName("harbour", 0x12A0FF, "the old harbour");
  orvix::engine::Widget* name = map->mapNameLabel();
  EXPECT_EQ(name->getCaption(), "harbour");
  EXPECT_EQ(name->getPrompt(), "the old harbour");
  int32_t colour[4];
  // The colour is given as 0xRRGGBB without opacity: 0x12A0FF splits into 0x12, 0xA0 and 0xFF, and
  // the fourth value is filled in as 255.
  ASSERT_TRUE(name->getTextColorSlot(0, colour));
  EXPECT_EQ((std::array<int32_t, 4>{colour[0], colour[1], colour[2], colour[3]}),
            (std::array<int32_t, 4>{0x12, 0xA0, 0xFF, 255}));
  // A rectangle of about no size leaves the dot map's area.
  const float before = map->dotMap()->getMapArea()[2];
  // A width of 5e-8 counts as none even though the height is 100. The name is still taken, while
  // the dot map keeps the area it had.
  map->setMapRect("tiny", "", 0.0f, 0.0f, 5e-8f, 100.0f);
  EXPECT_EQ(name->getCaption(), "tiny");
  EXPECT_FLOAT_EQ(map->dotMap()->getMapArea()[2], before);
}

}  // namespace
}  // namespace hud_tests
