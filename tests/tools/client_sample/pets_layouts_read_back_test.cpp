// The sample's pet page, pet skill panel and home stores against the
// windows that bind them: pet.xml, petskill.xml, home_bank.xml and
// home_treasure_box.xml serve every control their window binds, as the
// kind it binds it as, each in the window itself, each window whole on
// the road's 640 x 480 screen; on the pet page each row's icon and texts
// lie on the row's window, the mask covers the six rows and the other
// controls stand apart; the first two rows carry the normal and the
// highlighted image, which the set serves; the home's pet store stands
// beside the pet page it shows with; the texts the four windows ask the
// string table for are served.
#include <gtest/gtest.h>
#include <tinyxml.h>

#include <cstdio>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "sample_tree.h"
#include "served_layout.h"

namespace orvix::sample {
namespace {

// The format must hold exactly one int conversion, which the row fills: "petlist.win%02d" with 3
// gives "petlist.win03", while a plain %d as in "pet.checkbox.%d" adds no leading zero. snprintf
// cuts a result longer than 63 characters instead of overrunning the buffer, and the returned
// string is a copy, so it outlives the buffer.
std::string rowName(const char* format, int row) {
  char name[64];
  std::snprintf(name, sizeof name, format, row);
  return name;
}

// Builds the map from control id to the kind the window binds it as. Ids are keys, so writing one
// twice would leave a single entry and the total would fall short of the 90 given in the first
// test. The row tests below look the same ids up again, so a changed id has to change there too.
BoundLayout petPage() {
  BoundLayout page{"pet.xml", "pet", {}};
  auto& b = page.bound;
  for (int tab = 0; tab < 5; ++tab) b[rowName("pet.checkbox.%d", tab)] = "checkbox";
  // Rows count from 1 with two digits, unlike the tabs and the point buttons, which count from 0.
  // Each row adds eight entries: its window, its icon and three pairs of texts, 48 over the six
  // rows.
  for (int row = 1; row <= 6; ++row) {
    b[rowName("petlist.win%02d", row)] = "window";
    b[rowName("pet.cell.petlist.icon%02d", row)] = "cell";
    for (const char* text : {"name", "lvl", "faith"}) {
      // The format is put together first and filled afterwards: "name" gives
      // "pet.statictext.petlist.name%02d", and row 2 turns that into
      // "pet.statictext.petlist.name02". The temporary string lives until the call is over, so its
      // c_str() stays valid for rowName.
      b[rowName((std::string("pet.statictext.petlist.") + text + "%02d").c_str(), row)] =
          "statictext";
      b[rowName((std::string("pet.petlist.lbl") + text + "%02d").c_str(), row)] = "statictext";
    }
  }
  for (const char* id : {"pet.statictext.petnumber", "pet.static.exp", "pet.statictext.addPoint",
                         "pet.statictext.quality", "pet.statictext.starlevel",
                         "pet.statictext.fuse", "pet.statictext.totalrate"})
    b[id] = "statictext";
  for (const char* name : {"str", "vit", "agi", "int", "sta"}) {
    // Each name gives two ids, the second with a Z at its end, such as "pet.statictext.str" and
    // "pet.statictext.strZ".
    b[std::string("pet.statictext.") + name] = "statictext";
    b[std::string("pet.statictext.") + name + "Z"] = "statictext";
  }
  for (int a = 0; a < 5; ++a) {
    b[rowName("pet.button.add%d", a)] = "button";
    b[rowName("pet.button.sub%d", a)] = "button";
  }
  for (const char* id : {"pet.button.namechange", "pet.button.show", "pet.button.discard",
                         "pet.button.addpointok", "pet.button.feedpet"})
    b[id] = "button";
  b["pet.detailwindow.stage"] = "window";
  // Its kind "window" also keeps the mask out of the pairwise overlap check, which it could not
  // pass while covering the rows' controls.
  b["petlist.window.mask"] = "window";
  b["pet.edit.petname"] = "edit";
  b["pet.checkbox.battle"] = "checkbox";
  b["pet.cell.skill"] = "cell";
  return page;
}

BoundLayout skillPanel() {
  BoundLayout panel{"petskill.xml",
                    "petskill",
                    {{"petskill.cell.left", "cell"}, {"petskill.cell.right", "cell"}}};
  for (int e = 0; e < 10; ++e) {
    // The number stands between two dots, so entry 3 gives "petskill.label.3.name" and
    // "petskill.button.3.left". Ten entries of four controls and the two cells make 42.
    const std::string n = "." + std::to_string(e) + ".";
    panel.bound["petskill.label" + n + "name"] = "label";
    panel.bound["petskill.label" + n + "level"] = "label";
    panel.bound["petskill.button" + n + "left"] = "button";
    panel.bound["petskill.button" + n + "right"] = "button";
  }
  return panel;
}

BoundLayout homeItems() {
  BoundLayout store{"home_bank.xml", "home_bank", {{"home_bank.cell.item", "cell"}}};
  for (int page = 0; page < 3; ++page)
    store.bound["home_bank.checkbox." + std::to_string(page)] = "checkbox";
  return store;
}

BoundLayout homePets() {
  BoundLayout store{"home_treasure_box.xml", "home_treasure_box", {}};
  const std::string p = "home_treasure_box.";
  for (const char* cell : {"cell.petlist", "cell.boxlist"}) store.bound[p + cell] = "cell";
  for (const char* bar : {"progressbar.petexp", "progressbar.boxenergy"})
    store.bound[p + bar] = "progressbar";
  for (const char* label : {"petexplabel", "boxenergy", "petname", "petlvl", "petfaith"})
    store.bound[p + label] = "label";
  return store;
}

TEST(ClientSamplePetLayouts, TheFourWindowsServeTheControlsTheyBindOnTheSmallScreen) {
  // The number beside each layout equals the entries its builder makes, so adding or dropping a
  // control means changing both. For the pet page: 5 tabs, 48 row controls, 7 single texts, 10
  // texts for the five names, 10 add and sub buttons, 5 other buttons and 5 single controls make
  // 90.
  expectLayoutsServed({{petPage(), 90}, {skillPanel(), 42}, {homeItems(), 4}, {homePets(), 9}});
}

// The pet page's rows: each row's icon and texts on its window, the rows
// one under the other, the mask over all six; every control that is not
// a window stands apart from the others.
TEST(ClientSamplePetLayouts, ThePetPagesRowsHoldTheirControlsAndTheRestStandApart) {
  test::SampleTree tree;
  ASSERT_TRUE(tree.ok()) << tree.error();
  const BoundLayout page = petPage();
  const auto controls = servedControls(tree, page.file);
  // A fatal failure inside the helper would only leave the helper; the macro ends this test as
  // well, before the at() lookups below depend on the controls being there.
  ASSERT_NO_FATAL_FAILURE(expectServed(controls, page));
  const std::vector<int>& mask = controls.at("petlist.window.mask").rect;
  for (int row = 1; row <= 6; ++row) {
    SCOPED_TRACE(row);
    const std::vector<int>& window = controls.at(rowName("petlist.win%02d", row)).rect;
    EXPECT_TRUE(inside(window, mask));
    // The first row has no row above it, so the lookup of row - 1 starts with the second.
    if (row > 1)
      EXPECT_GE(window[1], [&] {
        const std::vector<int>& above = controls.at(rowName("petlist.win%02d", row - 1)).rect;
        // Top plus height is the lower edge of the row above. With a top of 40 and a height of 20
        // the next row may start at 60, touching it, but not at 59.
        return above[1] + above[3];
      }());
    for (const char* format :
         {"pet.cell.petlist.icon%02d", "pet.statictext.petlist.name%02d",
          "pet.statictext.petlist.lvl%02d", "pet.statictext.petlist.faith%02d",
          "pet.petlist.lblname%02d", "pet.petlist.lbllvl%02d", "pet.petlist.lblfaith%02d"})
      EXPECT_TRUE(inside(controls.at(rowName(format, row)).rect, window)) << format;
  }
  // The inner loop starts after the outer entry, so each pair is compared once and no control with
  // itself. Eight of the 90 entries are windows, the six rows, the stage and the mask, which
  // leaves 82 controls and 3321 pairs.
  for (auto a = page.bound.begin(); a != page.bound.end(); ++a) {
    if (a->second == "window") continue;
    for (auto b = std::next(a); b != page.bound.end(); ++b)
      if (b->second != "window")
        EXPECT_FALSE(overlap(controls.at(a->first).rect, controls.at(b->first).rect))
            << a->first << " and " << b->first;
  }
}

// The image a row window's layout gives it.
std::string rowImage(const test::SampleTree& tree, const char* row) {
  TiXmlDocument document;
  document.Parse(tree.served("/data/gui/pet.xml").c_str());
  const TiXmlElement* root = document.FirstChildElement("window");
  // Only direct children of the root window are searched, so a row nested deeper would not be
  // found. A missing root gives a null child and the loop does not run.
  for (const TiXmlElement* child = root != nullptr ? root->FirstChildElement() : nullptr;
       child != nullptr; child = child->NextSiblingElement()) {
    const char* id = child->Attribute("id");
    // The null test has to come first, as a std::string cannot be built from a null pointer.
    if (id == nullptr || std::string(id) != row) continue;
    const TiXmlElement* image = child->FirstChildElement("image");
    const char* texture = image != nullptr ? image->Attribute("texture") : nullptr;
    // A row without an image or a texture gives the same empty string as a row that is not found.
    // The text is copied into the returned string before the document that owns it is destroyed.
    return texture != nullptr ? texture : "";
  }
  return "";
}

TEST(ClientSamplePetLayouts, TheFirstTwoRowsCarryTheNormalAndTheHighlightedImage) {
  test::SampleTree tree;
  ASSERT_TRUE(tree.ok()) << tree.error();
  const std::string normal = rowImage(tree, "petlist.win01");
  const std::string lit = rowImage(tree, "petlist.win02");
  EXPECT_EQ(normal, "/data/skin/image/gui/pet_row.png");
  EXPECT_EQ(lit, "/data/skin/image/gui/pet_row_lit.png");
  for (const std::string& image : {normal, lit, rowImage(tree, "petlist.window.mask")}) {
    const std::string png = tree.served(image);
    // The size check also keeps substr(1, 3) within the string. A PNG file opens with an
    // eight-byte signature whose second to fourth bytes are the letters PNG.
    ASSERT_GT(png.size(), 8u) << image;
    EXPECT_EQ(png.substr(1, 3), "PNG") << image;
  }
  // Two names for the same picture would pass the checks above, so the bytes themselves have to
  // differ.
  EXPECT_NE(tree.served(normal), tree.served(lit));
}

TEST(ClientSamplePetLayouts, TheHomesPetStoreStandsBesideThePetPage) {
  test::SampleTree tree;
  ASSERT_TRUE(tree.ok()) << tree.error();
  const auto page = servedControls(tree, "pet.xml");
  const auto store = servedControls(tree, "home_treasure_box.xml");
  // Each window is listed under its own id beside its controls; the counts make sure both are
  // there before at() reads their rectangles.
  ASSERT_EQ(page.count("pet"), 1u);
  ASSERT_EQ(store.count("home_treasure_box"), 1u);
  EXPECT_FALSE(overlap(page.at("pet").rect, store.at("home_treasure_box").rect));
}

// The keys the pet page, its actions and tooltips and the home's stores
// give the string table.
TEST(ClientSamplePetLayouts, TheStringTableServesTheTextsThePetWindowsAskFor) {
  test::SampleTree tree;
  ASSERT_TRUE(tree.ok()) << tree.error();
  TiXmlDocument document;
  document.Parse(tree.served("/data/config/stringres.xml").c_str());
  // Stops on a parse error before the root element is used.
  ASSERT_FALSE(document.Error());
  // Entries lacking either attribute are left out, so such a key counts as missing below. If an id
  // occurs twice, the later text replaces the earlier one.
  std::map<std::string, std::string> texts;
  for (const TiXmlElement* s = document.RootElement()->FirstChildElement("string"); s != nullptr;
       s = s->NextSiblingElement("string"))
    if (s->Attribute("id") != nullptr && s->Attribute("str") != nullptr)
      texts[s->Attribute("id")] = s->Attribute("str");
  for (const char* key : {"PET_BUTTON_SHOW_FALSE",
                          "PET_BUTTON_SHOW_TRUE",
                          "PET_SHOW_NAME",
                          "PET_SHOW_NO_CHANGENAME",
                          "PET_SHOW_LEVEL",
                          "PET_SHOW_RACE",
                          "PET_SHOW_HP",
                          "PET_SHOW_MP",
                          "PET_SHOW_STARLEVEL",
                          "PET_SHOW_STR",
                          "PET_SHOW_VIT",
                          "PET_SHOW_AGI",
                          "PET_SHOW_INT",
                          "PET_SHOW_STA",
                          "PET_SHOW_POINT",
                          "PET_SHOW_REBIRTH",
                          "PET_SHOW_EVOLUTION",
                          "PET_SHOW_FUSE",
                          "PET_SHOW_CANNOTCOMPOUND",
                          "PET_SHOW_SKILL",
                          "PET_SHOW_SKILL_SPACE_NUM",
                          "PET_SHOW_LEVLENEED",
                          "STRING_SALEPET_PRICE",
                          "STRING_ITEM_REMAIN_TIME_DAILY",
                          "STRING_ITEM_REMAIN_TIME_ONLINE",
                          "NAME",
                          "NAME_LEN_VALID",
                          "STRING_NOT_PET",
                          "PET_FAITH_FULL",
                          "NO_FEED_ITEM",
                          "FORGET_PET_SKILL_SURE",
                          "STRING_LEARN_PETSKILL_MSG",
                          "PET_FOLLOW_ERROR_LEVEL",
                          "STRING_PET_FAITH_LOW",
                          "SHOWPET_IN_STALL",
                          "NPC_FOLLOW_CAN_NOT_SET_BATTLE",
                          "NPC_FOLLOW_CAN_NOT_SET_SHOW",
                          "TRADE_PET_BUSY",
                          "TRADE_PET_ON_TRADE_SLOT",
                          "STRING_PET_PROBID_ABANDON",
                          "ERROR_COMPOSITE_PETREBIRTHMISMATCH",
                          "MAIL_DISABLE_SEND_ITEM",
                          "STRING_MAILSEND_PET_USING",
                          "STRING_STALL_PET_USING",
                          "STRING_STALL_PET_SHOW",
                          "STRING_STALL_PET_INFO_ERROR",
                          "STRING_STALL_STATE_CANNOT_CHANGE",
                          "STRING_STALL_FULL",
                          "STRING_STALL_INPUT",
                          "STRING_PET_GET",
                          "STRING_PET_LOSE",
                          "PET_LEVEL_UP",
                          "PET_GET_EXTRA_POINT",
                          "STRING_PET_DLG_UNLOCK",
                          "STRING_BANK_FULL",
                          "STRING_STAR0"}) {
    // A missing key ends the test at once, since at() could not look it up; an empty text is only
    // recorded and the remaining keys are still checked.
    ASSERT_EQ(texts.count(key), 1u) << key;
    EXPECT_FALSE(texts.at(key).empty()) << key;
  }
}

}  // namespace
}  // namespace orvix::sample
