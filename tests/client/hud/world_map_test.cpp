// The world map on a recording world: the opening pulse kept single, the
// pulses' growth and end, the player's dot moved and its coordinates only
// beyond the renew distance, the heading, the auto-move event, the picture
// fitted to the region's shape and the refusals of shapeless windows and
// regions, the NPC dots and the kinds without one, and the NPC tree.
#include <cmath>
#include <string>

#include "client/hud/maps/map_heading.h"
#include "client/hud/maps/path_dot_config.h"
#include "orvix/engine/gui/gui_prompt.h"
#include "world_map_fixture.h"

namespace hud_tests {
namespace {

using client::hud::CDlgMap;

// The mouse leaving one of the map's dots hides the tooltip and is taken.
void GUIEventLeave(CDlgMap* dialog, orvix::engine::GUI_dot* dot) {
  orvix::engine::GUIEvent leave;
  leave.type = orvix::engine::kEventMouseLeave;
  leave.widget = dot;
  EXPECT_EQ(dialog->ProcessMsg(&leave), 2);
  // The same event aimed at the dot map itself is not taken, so the answer 2 depends on the widget
  // being a dot.
  leave.widget = dialog->dotMap();
  EXPECT_EQ(dialog->ProcessMsg(&leave), 0);
}

TEST_F(WorldMapTest, TwoOpeningsKeepOnePulseAtScaleOne) {
  CDlgMap* dialog = map();
  dialog->Show(true, false);
  // The pulse's scale grows by 2 a second from 1, so half a second gives 1 + 2 * 0.5 = 2.
  dialog->update(0.5f);
  ASSERT_NE(dialog->GetMapDot(CDlgMap::kOpeningPulse), nullptr);
  EXPECT_FLOAT_EQ(dialog->GetMapDot(CDlgMap::kOpeningPulse)->getScale(), 2.0f);
  // Counted before the second opening: the pulse and the player's dot must be reused or replaced
  // under their ids, not added again.
  const size_t dots = dialog->dotMap()->dotCount();
  dialog->Show(true, false);
  EXPECT_EQ(dialog->dotMap()->dotCount(), dots);
  EXPECT_FLOAT_EQ(dialog->GetMapDot(CDlgMap::kOpeningPulse)->getScale(), 1.0f);
  EXPECT_EQ(dialog->pulseTime(), 0.0f);
  EXPECT_EQ(caption(dialog->coordLabel()), "100,200");
  // Each opening asks for the faction members' places, even when the map is already shown; the one
  // closing below stops them once.
  EXPECT_EQ(world.factionStarts, 2);
  EXPECT_NE(client::hud::CDlgSamllMap::existing(), nullptr) << "the opening makes the mini-map";
  dialog->Show(false, false);
  EXPECT_EQ(world.factionStops, 1);
}

TEST_F(WorldMapTest, PulsesGrowFadeAndEndAfterOneSecond) {
  CDlgMap* dialog = map();
  dialog->Show(true, false);
  dialog->showTargetHint(50, 60);
  // A quarter of a second gives scale 1 + 2 * 0.25 = 1.5 and leaves three quarters of the opacity:
  // 255 * 0.75 = 191.25, cut to 191.
  dialog->update(0.25f);
  for (int32_t id : {CDlgMap::kOpeningPulse, CDlgMap::kTargetPulse}) {
    const orvix::engine::GUI_dot* pulse = dialog->GetMapDot(id);
    ASSERT_NE(pulse, nullptr) << id;
    EXPECT_FLOAT_EQ(pulse->getScale(), 1.5f) << id;
    int32_t colour[4];
    ASSERT_TRUE(pulse->getWidgetColor(0, colour));
    EXPECT_EQ(colour[3], 191) << id;
  }
  // 0.25 + 0.75 is exactly 1 in floating point, so this checks that a pulse is already gone at one
  // second, not only after it.
  dialog->update(0.75f);
  EXPECT_EQ(dialog->GetMapDot(CDlgMap::kOpeningPulse), nullptr);
  EXPECT_EQ(dialog->GetMapDot(CDlgMap::kTargetPulse), nullptr);
  // The clocks run while hidden; nothing else does.
  dialog->Show(false, false);
  dialog->update(2.0f);
  // The clock is not reset when its pulse ends: 0.25 + 0.75 + 2 = 3.
  EXPECT_EQ(dialog->targetPulseTime(), 3.0f);
}

TEST_F(WorldMapTest, AStandingPlayerKeepsDotAndText) {
  CDlgMap* dialog = map();
  dialog->setDotRenewDiff(5);
  dialog->Show(true, false);
  dialog->update(0.01f);
  const orvix::engine::GUI_dot* dot = dialog->GetMapDot(CDlgMap::kPlayerDot);
  ASSERT_NE(dot, nullptr);
  EXPECT_EQ(dot->getWorldX(), 100.0f);
  struct Step {
    float x, z;
    const char* text;
    float dotX;
  };
  // The steps build on each other, and the distance is measured from the place last drawn, not
  // from the last step. 104 is 4 from the drawn 100 and changes nothing; 106 is 6 from it and
  // moves the dot, though only 2 from the step before. In the last step z alone, 200 to 194,
  // renews the text.
  const Step steps[] = {
      {104, 203, "100,200", 100},  // within 5 on both axes
      {106, 200, "106,200", 106},
      {106, 194, "106,194", 106},
  };
  for (const Step& step : steps) {
    world.player._vPosition = {step.x, 0, step.z};
    dialog->update(0.01f);
    EXPECT_EQ(caption(dialog->coordLabel()), step.text) << step.x << "," << step.z;
    EXPECT_EQ(dialog->GetMapDot(CDlgMap::kPlayerDot)->getWorldX(), step.dotX);
  }
  // With a distance of 0 even half a unit, 106 to 106.5, moves the dot.
  dialog->setDotRenewDiff(0);
  world.player._vPosition = {106.5f, 0, 194};
  dialog->update(0.01f);
  EXPECT_EQ(dialog->GetMapDot(CDlgMap::kPlayerDot)->getWorldX(), 106.5f);
}

TEST_F(WorldMapTest, ThePlayersDotTurnsByTheHeading) {
  CDlgMap* dialog = map();
  dialog->Show(true, false);
  dialog->setUserDirAngle(-1, -1);
  dialog->update(0.01f);
  EXPECT_FLOAT_EQ(dialog->GetMapDot(CDlgMap::kPlayerDot)->getAngle(),
                  client::hud::MapHeading(-1, -1));
  EXPECT_EQ(dialog->GetMapDot(CDlgMap::kPlayerDot)->getWidth(), 12);
  dialog->RemoveChar(&world.player);
  // The player must leave the world as well as the map, so that the next update has nobody to
  // place a dot for.
  world.present = false;
  dialog->update(0.01f);
  EXPECT_EQ(dialog->GetMapDot(CDlgMap::kPlayerDot), nullptr);
}

TEST_F(WorldMapTest, AutoMoveStatePostsEvent23WhenRaised) {
  CDlgMap* dialog = map();
  dialog->setAutoMoveState(1, 77, true);
  dialog->setAutoMoveState(0, 0, false);
  EXPECT_EQ(dialog->getAutoMoveState(), 0);
  // Only the first call posts; its first two arguments become the event's data1 and data2.
  ASSERT_EQ(world.events.size(), 1u);
  EXPECT_EQ(world.events[0], (PostedEvent{23, 1, 77}));
}

TEST_F(WorldMapTest, TheRegionFillsTheViewAndItsPictureTheWindowByItsShape) {
  CDlgMap* dialog = map();
  struct Case {
    int32_t region;
    float centre[2];
    std::array<int32_t, 4> picture;  // in the window of 400 x 300
    const char* name;
  };
  // Region 1 is 2000 x 500: the scale is 400 / 2000 = 0.2, the height 500 * 0.2 = 100 and the top
  // (300 - 100) / 2 = 100. Region 2 is 300 x 900: the scale is 300 / 900, the width 100 and the
  // left (400 - 100) / 2 = 150.
  const Case cases[] = {
      // 4 : 1 in 4 : 3: full width, a third of the height, centred.
      {1, {1000, 250}, {0, 100, 400, 100}, "Plain"},
      // 1 : 3: full height, centred across.
      {2, {150, 450}, {150, 0, 100, 300}, "Tower"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    dialog->setMap("", world.levelRegion(7, c.region));
    dialog->setMapCamera(7, c.region);
    EXPECT_EQ(dialog->dotMap()->getEffectiveX(), c.centre[0]);
    EXPECT_EQ(dialog->dotMap()->getEffectiveY(), c.centre[1]);
    const orvix::engine::Widget* picture = dialog->fineMap();
    const std::array<int32_t, 4> rect = {picture->getX(), picture->getY(), picture->getWidth(),
                                         picture->getHeight()};
    // One pixel of tolerance allows for rounding the fitted rectangle to whole numbers.
    for (int i = 0; i < 4; ++i) EXPECT_NEAR(rect[i], c.picture[i], 1) << i;
    EXPECT_EQ(caption(dialog->nameLabel()), c.name);
    EXPECT_EQ(picture->getImageName(), "plain.png");  // the nearest region with a map
    EXPECT_EQ(picture->getImageRect(0)[2], -1.0f);
  }
  // Each of the two cases asks for the route to be refreshed once, since a new view changes where
  // its dots belong.
  EXPECT_EQ(world.pathRefreshes, 2);
}

TEST_F(WorldMapTest, ShapelessWindowsAndRegionsLeaveCameraAndPicture) {
  CDlgMap* dialog = map();
  // Region 2 sets a known camera, picture and name first, against which the refused calls are
  // compared.
  dialog->setMap("", world.levelRegion(7, 2));
  dialog->setMapCamera(7, 2);
  const float centre = dialog->dotMap()->getEffectiveX();
  const int32_t width = dialog->fineMap()->getWidth();
  dialog->setMapCamera(7, 3);  // no depth
  // Region 1 has a proper shape, so the refusal of the next call can come only from the window's
  // rectangle. The rectangle outlives the dialog, and TearDown sets it back to zeros.
  client::hud::WorldMapWindowRect()[3] = 0;
  dialog->setMapCamera(7, 1);
  dialog->setMapCamera(8, 1);  // no such level
  dialog->setMapCamera(7, 9);  // no such region
  EXPECT_EQ(dialog->dotMap()->getEffectiveX(), centre);
  EXPECT_EQ(dialog->fineMap()->getWidth(), width);
  EXPECT_EQ(caption(dialog->nameLabel()), "Tower");
  // Region 3 and the flattened window give one line each. The missing level and region are turned
  // away without this message, although the window is still flat.
  EXPECT_EQ(errorLines({"[CDlgMap::setMapCamera]", "has no shape"}), 2);
}

TEST_F(WorldMapTest, NpcDotsSkipTheKindsTheMapDoesNotShow) {
  CDlgMap* dialog = map();
  int32_t id = 100;
  // The six types take the ids 100 to 105 and the flagged NPC takes 106, so `id` ends at 107, the
  // shown one's.
  for (int32_t type : {101, 104, 107, 4, 212, 214}) world.addNpc(id++, type, "hidden", 0);
  world.addNpc(id++, 3, "flagged", 0x4);
  for (int32_t npc = 100; npc < id; ++npc) {
    // A kind without a dot still answers true; false is kept for an id without a record, such as
    // 999 below.
    EXPECT_TRUE(dialog->updateNPCDot(npc, true, 8, 10, 10)) << npc;
    EXPECT_EQ(dialog->GetMapDot(npc), nullptr) << npc;
  }
  // Flag bits 0x1 and 0x2 do not hide an NPC, while 0x4 did above. Type 100 also sits just below
  // the hidden 101.
  world.addNpc(id, 100, "shown", 0x3);
  // The number picks the string NPCDESC_4, which becomes the tooltip's second line.
  world.npcs[id].nDescType = 4;
  EXPECT_TRUE(dialog->updateNPCDot(id, true, 8, -1, 10));
  const orvix::engine::GUI_dot* dot = dialog->GetMapDot(id);
  ASSERT_NE(dot, nullptr);
  EXPECT_EQ(dot->getWorldX(), 30.0f);  // the record's place for a negative x
  EXPECT_EQ(dot->getWidth(), 8);
  EXPECT_EQ(dot->getPrompt(), "shown\nSells bread");
  // Hiding a dot that exists moves it and marks it unwanted but does not delete it, so `dot` may
  // still be read.
  EXPECT_TRUE(dialog->updateNPCDot(id, false, 8, 50, 60));
  EXPECT_EQ(dot->getWorldX(), 50.0f);
  EXPECT_FALSE(dot->isWanted());
  EXPECT_FALSE(dialog->updateNPCDot(999, true, 8, 1, 1));
  // Hiding an NPC that has no dot succeeds without making one.
  EXPECT_TRUE(dialog->updateNPCDot(22, false, 8, 1, 1));
  EXPECT_EQ(dialog->GetMapDot(22), nullptr);
}

TEST_F(WorldMapTest, CharacterDotsTakeTheirIdsAndThePlayerTheTurnedOne) {
  CDlgMap* dialog = map();
  LocalPlayer other;
  other.Name = "Friend";
  other.MPID.key = 4242;
  other._vPosition = {7, 0, 8};
  const orvix::engine::GUI_dot* dot = dialog->AddChar(&other);
  ASSERT_NE(dot, nullptr);
  // Another character's dot takes MPID.key as its id, whereas the local player gets the fixed
  // kPlayerDot, which the pulses' and heading's tests look up.
  EXPECT_EQ(dot->getId(), 4242);
  EXPECT_EQ(dot->getWidth(), 10);
  EXPECT_EQ(dot->getPrompt(), "Friend");
  EXPECT_EQ(dialog->AddChar(&world.player)->getId(), CDlgMap::kPlayerDot);
  dialog->RemoveChar(&other);
  EXPECT_EQ(dialog->GetMapDot(4242), nullptr);
  // Only the player's dot is left by now, so a count of 0 shows that ClearChar removes that one
  // too.
  dialog->ClearChar();
  EXPECT_EQ(dialog->dotMap()->dotCount(), 0u);
}

TEST_F(WorldMapTest, NpcsOfOneFolderShareItsNode) {
  CDlgMap* dialog = map();
  dialog->insertNPCToTree(21);
  // Types 3 and 5 both belong to folder 1, so the second NPC must find the node made for the
  // first.
  dialog->insertNPCToTree(22);
  dialog->insertNPCToTree(23);  // type 40 is in no folder
  dialog->insertNPCToTree(99);  // no record
  orvix::engine::GUI_tree* tree = dialog->npcTree();
  ASSERT_EQ(dialog->folderNodes().size(), 1u);
  const orvix::engine::TreeHandle folder = dialog->folderNodes().at(1);
  EXPECT_EQ(tree->getChildCount(orvix::engine::kNoTreeNode), 1);
  EXPECT_EQ(tree->getChildCount(folder), 2);
  EXPECT_EQ(caption(tree->getLabel(folder)), "Shops");
  EXPECT_EQ(dialog->nodeToNpc().size(), 2u);
  // Here the caller names the folder, so NPC 23 gets a place although its type has none. Folder 5
  // is not in npctree.xml and adds no node, which leaves folders 1 and 2.
  dialog->addNPCListCustom(2, 23);
  dialog->addNPCListCustom(5, 23);  // a folder without a caption
  EXPECT_EQ(dialog->folderNodes().size(), 2u);
  EXPECT_EQ(dialog->getNPCTypeFolder(9), 2);
  // 0 means no folder: type 6 is hidden itself, and type 11 is shown but sits in a hidden folder.
  EXPECT_EQ(dialog->getNPCTypeFolder(6), 0);
  EXPECT_EQ(dialog->getNPCTypeFolder(11), 0);
  dialog->clearNPCTree();
  EXPECT_TRUE(dialog->folderNodes().empty());
  EXPECT_EQ(tree->getChildCount(orvix::engine::kNoTreeNode), 0);
  // Clearing drops the nodes but keeps which type belongs to which folder, so the tree can be
  // filled again.
  EXPECT_EQ(dialog->getNPCTypeFolder(9), 2);
}

TEST_F(WorldMapTest, TheRouteIsDrawnAgainFromTheFirstRouteId) {
  writeData("pathdot.xml", "<root><pathinfo id=\"0\" length=\"10\"/></root>");
  // The configuration is remembered between uses, so it is forgotten here for the new pathdot.xml
  // to be read, and again at the end so that later tests do not get this one.
  client::hud::PathDotConfig::forget();
  CDlgMap* dialog = map();
  dialog->dotMap()->setMap("", 0, 0, 800, 600);
  dialog->dotMap()->setCamera(200, 150, 400, 300);  // one world unit a pixel
  // The route runs from the player at (100, 200) to (140, 200): 40 units at 10 a dot make 4 dots.
  // Their ids count down from kFirstRouteDot, so the last is kFirstRouteDot - 3.
  dialog->setPathDots({{140, 0, 200}});
  EXPECT_EQ(dialog->getPathDot().getDotCount(), 4);
  EXPECT_NE(dialog->GetMapDot(CDlgMap::kFirstRouteDot - 3), nullptr);
  // Now 20 units make 2 dots. The old ones must go before new ones are placed, or the ids would
  // clash and stale dots would remain.
  dialog->setPathDots({{120, 0, 200}});
  EXPECT_EQ(dialog->getPathDot().getDotCount(), 2);
  EXPECT_EQ(dialog->GetMapDot(CDlgMap::kFirstRouteDot - 3), nullptr);
  EXPECT_EQ(errorLines({"need remove dots first"}), 0);
  client::hud::PathDotConfig::forget();
}

TEST_F(WorldMapTest, DotTooltipsFollowTheirDot) {
  CDlgMap* dialog = map();
  orvix::engine::GUI_dot* named = dialog->AddMapDot(5, 10, 10, 6, 6, "npc_bank", "Well");
  orvix::engine::GUI_dot* silent = dialog->AddMapDot(6, 20, 20, 6, 6, "npc_bank", "");
  ASSERT_NE(named, nullptr);
  ASSERT_NE(silent, nullptr);
  struct Case {
    orvix::engine::Widget* hovered;
    bool shown;
    size_t lines;
  };
  const Case cases[] = {{named, true, 1}, {silent, false, 0}, {dialog->dotMap(), false, 0}};
  for (const Case& c : cases) {
    dialog->setPromptTarget(c.hovered, 0, 0);
    // A fresh prompt for each case keeps the lines of one from being counted in the next.
    orvix::engine::SuPrompt content;
    // The widget passed is the dot map each time; the target set before decides the answer, and a
    // dot with an empty text shows nothing.
    EXPECT_EQ(dialog->OnPrompt(dialog->dotMap(), &content), c.shown);
    EXPECT_EQ(content.lines.size(), c.lines);
  }
  int32_t rect[4];
  named->getScreenRect(rect);
  dialog->setPromptTarget(named, 0, 0);
  orvix::engine::SuPrompt content;
  dialog->OnPrompt(dialog->dotMap(), &content);
  // The tooltip's rectangle is the dot's own on the screen, not that of the dot map.
  for (int i = 0; i < 4; ++i) EXPECT_EQ(content.rect[i], rect[i]) << i;
  GUIEventLeave(dialog, named);
}

}  // namespace
}  // namespace hud_tests
