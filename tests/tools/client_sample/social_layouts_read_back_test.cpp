// The sample's guild, wedding and crafting layouts against the windows
// that bind them: guild.xml, guildmanage.xml, weddingTimeTable.xml,
// weddingGuest.xml, manufacture.xml, disenchant.xml and the two teachers'
// are served with every control their window binds, as the kind it binds
// it as, each in the window itself; the columns of each table stand side
// by side at one height, each wider than the item its window sizes for
// it; the crafting windows fit the road's small screen, their controls
// apart; so do the emote book, the action grid and the appearance change,
// and the speech bubble serves its frame, text and pointer.
#include <gtest/gtest.h>
#include <tinyxml.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "sample_tree.h"
#include "served_layout.h"

namespace orvix::sample {
namespace {

// A table's column: the list's id and the item width its window gives it.
struct Column {
  const char* id;
  int itemWidth;
};

struct SocialLayout {
  const char* file;
  const char* window;
  std::map<std::string, std::string> bound;
  std::vector<Column> columns;  // left to right
};

std::vector<SocialLayout> socialLayouts() {
  SocialLayout guild{"guild.xml",
                     "guild",
                     {{"guild.button.manage", "button"},
                      {"guild.button.add", "button"},
                      {"guild.button.del", "button"},
                      {"guild.button.advance", "button"},
                      {"guild.button.reduce", "button"},
                      {"guild.static.guildname", "label"},
                      {"guild.edit.announce", "edit"},
                      {"guild.statictext.announce", "statictext"},
                      {"guild.listbox.name", "listbox"},
                      {"guild.listbox.level", "listbox"},
                      {"guild.listbox.profession", "listbox"},
                      {"guild.listbox.position", "listbox"},
                      {"guild.statictext.name", "statictext"},
                      {"guild.statictext.level", "statictext"},
                      {"guild.statictext.profession", "statictext"},
                      {"guild.statictext.position", "statictext"},
                      {"guild.checkbox.showoffline", "checkbox"}},
                     // Names of 30 characters, levels, class names, rank
                     // names of 21: wide enough to read each.
                     {{"guild.listbox.name", 120},
                      {"guild.listbox.level", 30},
                      {"guild.listbox.profession", 60},
                      {"guild.listbox.position", 100}}};
  SocialLayout manage{"guildmanage.xml",
                      "guildmanage",
                      {{"guildmanage.button.ok", "button"},
                       {"guildmanage.button.cancel", "button"},
                       {"guildmanage.label.guildname", "label"},
                       {"guildmanage.static.guildnametext", "label"},
                       {"guildmanage.edit.guildannounce", "edit"},
                       {"guildmanage.static.guildannounceBG", "label"}},
                      {}};
  for (int rank = 0; rank <= 5; ++rank) {
    manage.bound["guildmanage.button.rankname" + std::to_string(rank)] = "button";
    manage.bound["guildmanage.edit.rankname" + std::to_string(rank)] = "edit";
  }
  SocialLayout table{"weddingTimeTable.xml",
                     "weddingtimetable",
                     {{"weddingtimetable.listbox.time", "listbox"},
                      {"weddingtimetable.listbox.bridegroom", "listbox"},
                      {"weddingtimetable.listbox.bride", "listbox"},
                      {"weddingtimetable.listbox.state", "listbox"},
                      {"weddingtimetable.listbox.guestmax", "listbox"},
                      {"weddingtimetable.button.apply", "button"},
                      {"weddingtimetable.button.changeguest", "button"},
                      {"weddingtimetable.button.addguestnum", "button"},
                      {"weddingtimetable.button.delapply", "button"}},
                     {{"weddingtimetable.listbox.time", 154},
                      {"weddingtimetable.listbox.bridegroom", 80},
                      {"weddingtimetable.listbox.bride", 80},
                      {"weddingtimetable.listbox.state", 60},
                      {"weddingtimetable.listbox.guestmax", 47}}};
  SocialLayout guests{"weddingGuest.xml",
                      "weddingguest",
                      {{"weddingguest.listbox.name", "listbox"},
                       {"weddingguest.listbox.gift", "listbox"},
                       {"weddingguest.button.name", "button"},
                       {"weddingguest.button.gift", "button"},
                       {"weddingguest.button.addfriend", "button"},
                       {"weddingguest.button.applyguild", "button"},
                       {"weddingguest.button.apply", "button"},
                       {"weddingguest.button.renew", "button"}},
                      {{"weddingguest.listbox.name", 110}, {"weddingguest.listbox.gift", 60}}};
  return {guild, manage, table, guests};
}

// Every bound control is served as the kind its window binds it as, in
// the window itself and whole inside it; nothing else carries an id.
void expectBoundControls(const std::map<std::string, ServedControl>& controls,
                         const SocialLayout& layout) {
  ASSERT_EQ(controls.count(layout.window), 1u);
  EXPECT_EQ(controls.at(layout.window).kind, "window");
  for (const auto& [id, kind] : layout.bound) {
    ASSERT_EQ(controls.count(id), 1u) << id;
    EXPECT_EQ(controls.at(id).kind, kind) << id;
    EXPECT_EQ(controls.at(id).parent, layout.window) << id;
  }
  // Nothing besides the bound controls and the window carries an id.
  EXPECT_EQ(controls.size(), layout.bound.size() + 1);
  // The window holds every control whole.
  const std::vector<int>& frame = controls.at(layout.window).rect;
  ASSERT_EQ(frame.size(), 4u);
  for (const auto& [id, kind] : layout.bound) {
    const std::vector<int>& r = controls.at(id).rect;
    ASSERT_EQ(r.size(), 4u) << id;
    EXPECT_GE(r[0], 0) << id;
    EXPECT_GE(r[1], 0) << id;
    EXPECT_LE(r[0] + r[2], frame[2]) << id;
    EXPECT_LE(r[1] + r[3], frame[3]) << id;
  }
}

TEST(ClientSampleSocialLayouts, TheGuildAndWeddingWindowsNameTheirControlsAndColumns) {
  test::SampleTree tree;
  ASSERT_TRUE(tree.ok()) << tree.error();
  const std::vector<SocialLayout> layouts = socialLayouts();
  const size_t counts[] = {17, 18, 9, 8};
  ASSERT_EQ(layouts.size(), std::size(counts));
  for (size_t n = 0; n < layouts.size(); ++n) {
    const SocialLayout& layout = layouts[n];
    SCOPED_TRACE(layout.file);
    EXPECT_EQ(layout.bound.size(), counts[n]);
    const auto controls = servedControls(tree, layout.file);
    expectBoundControls(controls, layout);
    if (::testing::Test::HasFatalFailure()) return;
    for (size_t k = 0; k < layout.columns.size(); ++k) {
      const Column& column = layout.columns[k];
      SCOPED_TRACE(column.id);
      const std::vector<int>& r = controls.at(column.id).rect;
      const std::vector<int>& first = controls.at(layout.columns[0].id).rect;
      EXPECT_GT(r[2], column.itemWidth);
      EXPECT_EQ(r[1], first[1]);
      EXPECT_EQ(r[3], first[3]);
      if (k > 0) {
        const std::vector<int>& left = controls.at(layout.columns[k - 1].id).rect;
        EXPECT_GE(r[0], left[0] + left[2]);
      }
    }
  }
}

// The crafting windows: the manufacture window, the disenchant window and
// the two teachers, with the controls each binds.
std::vector<SocialLayout> craftingLayouts() {
  SocialLayout make{"manufacture.xml",
                    "manufacture",
                    {{"manufacture.cell.profession", "cell"},
                     {"manufacture.label.professionname", "label"},
                     {"manufacture.statictext.professionlevel", "statictext"},
                     {"manufacture.progressbar.exp", "progressbar"},
                     {"manufacture.listbox.recipe", "listbox"},
                     {"manufacture.cell.product", "cell"},
                     {"manufacture.editlog.productname", "editlog"},
                     {"manufacture.edit.productcount", "edit"},
                     {"manufacture.button.make", "button"},
                     {"manufacture.button.makeall", "button"}},
                    {}};
  for (int i = 0; i < 7; ++i)
    make.bound["manufacture.checkbox.reciperare" + std::to_string(i)] = "checkbox";
  for (int i = 0; i < 6; ++i) {
    make.bound["manufacture.checkbox.recipeclasses" + std::to_string(i)] = "checkbox";
    make.bound["manufacture.cell.material" + std::to_string(i)] = "cell";
    make.bound["manufacture.editlog.materialname" + std::to_string(i)] = "editlog";
  }
  SocialLayout disenchant{"disenchant.xml",
                          "disenchant",
                          {{"disenchant.cell.equip", "cell"},
                           {"disenchant.cell.Product", "cell"},
                           {"disenchant.cell.Tool1", "cell"},
                           {"disenchant.cell.Tool2", "cell"},
                           {"disenchant.statictext.pos", "statictext"},
                           {"disenchant.button.ok", "button"}},
                          {}};
  for (int i = 1; i <= 4; ++i) {
    const std::string n = std::to_string(i);
    disenchant.bound["disenchant.cell.Material" + n] = "cell";
    disenchant.bound["disenchant.label.MaterialName" + n] = "label";
    disenchant.bound["disenchant.label.MaterialCount" + n] = "label";
  }
  auto teacher = [](const std::string& window, const std::string& what) {
    const std::string p = window + ".";
    return SocialLayout{"",
                        "",
                        {{p + "statictext.hello", "statictext"},
                         {p + "checkbox.all", "checkbox"},
                         {p + "checkbox.can", "checkbox"},
                         {p + "listbox.name", "listbox"},
                         {p + "cell." + what, "cell"},
                         {p + "statictext." + what + "name", "statictext"},
                         {p + "edit." + what + "note", "edit"},
                         {p + "button.study", "button"}},
                        {}};
  };
  SocialLayout recipes = teacher("soce_teachrecipes", "recipe");
  recipes.file = "soce_teachrecipes.xml";
  recipes.window = "soce_teachrecipes";
  SocialLayout skills = teacher("soce_teachskills", "skill");
  skills.file = "soce_teachskills.xml";
  skills.window = "soce_teachskills";
  skills.bound["soce_teachskills.statictext.skilllevel"] = "statictext";
  skills.bound["soce_teachskills.checkbox.break"] = "checkbox";
  skills.bound["soce_teachskills.button.break"] = "button";
  skills.bound["soce_teachskills.button.quit"] = "button";
  return {make, disenchant, recipes, skills};
}

// Each crafting window serves its bound controls, fits the road's 640 x
// 480 screen whole, and no two of its controls cover each other, but for
// the skill teacher's learn and forget buttons, of which one shows at a
// time.
TEST(ClientSampleSocialLayouts, TheCraftingWindowsNameTheirControlsAndFitTheSmallScreen) {
  test::SampleTree tree;
  ASSERT_TRUE(tree.ok()) << tree.error();
  const std::vector<SocialLayout> layouts = craftingLayouts();
  const size_t counts[] = {35, 18, 8, 12};
  ASSERT_EQ(layouts.size(), std::size(counts));
  for (size_t n = 0; n < layouts.size(); ++n) {
    const SocialLayout& layout = layouts[n];
    SCOPED_TRACE(layout.file);
    EXPECT_EQ(layout.bound.size(), counts[n]);
    const auto controls = servedControls(tree, layout.file);
    expectBoundControls(controls, layout);
    if (::testing::Test::HasFatalFailure()) return;
    const std::vector<int>& frame = controls.at(layout.window).rect;
    EXPECT_GE(frame[0], 0);
    EXPECT_GE(frame[1], 0);
    EXPECT_LE(frame[0] + frame[2], 640);
    EXPECT_LE(frame[1] + frame[3], 480);
    for (auto a = layout.bound.begin(); a != layout.bound.end(); ++a)
      for (auto b = std::next(a); b != layout.bound.end(); ++b) {
        const bool oneShows = a->first == "soce_teachskills.button.break" &&
                              b->first == "soce_teachskills.button.study";
        if (!oneShows)
          EXPECT_FALSE(overlap(controls.at(a->first).rect, controls.at(b->first).rect))
              << a->first << " and " << b->first;
      }
  }
}

// The speech bubble, the emote book, the action grid and the appearance
// change, with the controls each binds; whether its controls stand apart
// (the bubble's text lies on its frame).
struct EmoteLayout {
  SocialLayout layout;
  bool apart;
};

std::vector<EmoteLayout> emoteLayouts() {
  SocialLayout bubble{"chat_bleb.xml",
                      "chat_bleb",
                      {{"chat_bleb.window.window", "window"},
                       {"char_bleb.editlog.msg", "editlog"},
                       {"chat_bleb.window.tail", "window"}},
                      {}};
  SocialLayout book{"emote.xml",
                    "emote",
                    {{"emote.button.prevpage", "button"},
                     {"emote.button.nextpage", "button"},
                     {"emote.label.page", "label"},
                     {"emote.label.prevpage", "label"},
                     {"emote.label.nextpage", "label"}},
                    {}};
  for (int i = 0; i < 16; ++i) {
    book.bound["emote.cell." + std::to_string(i)] = "cell";
    book.bound["emote.editlog." + std::to_string(i) + ".name"] = "editlog";
  }
  for (int i = 0; i < 3; ++i) book.bound["emote.checkbox." + std::to_string(i)] = "checkbox";
  SocialLayout grid{"face.xml", "face", {{"face.cell.action", "cell"}}, {}};
  SocialLayout look{"shellchange.xml",
                    "shellchange",
                    {{"shellchange.statictext.hairstyledesc", "statictext"},
                     {"shellchange.statictext.haircolordesc", "statictext"},
                     {"shellchange.window.Shell3D", "window"}},
                    {}};
  for (const char* button : {"turnleft", "turnright", "hairstyleprev", "hairstylenext",
                             "haircolorprev", "haircolornext", "ok", "cancel"})
    look.bound[std::string("shellchange.button.") + button] = "button";
  return {{bubble, false}, {book, true}, {grid, true}, {look, true}};
}

// Each of them serves its bound controls, fits the road's 640 x 480 screen
// whole, and but for the bubble no two of its controls cover each other;
// the bubble's text stands at the place the bubble gives it.
TEST(ClientSampleSocialLayouts, TheEmoteWindowsNameTheirControlsAndFitTheSmallScreen) {
  test::SampleTree tree;
  ASSERT_TRUE(tree.ok()) << tree.error();
  const std::vector<EmoteLayout> layouts = emoteLayouts();
  const size_t counts[] = {3, 40, 1, 11};
  ASSERT_EQ(layouts.size(), std::size(counts));
  for (size_t n = 0; n < layouts.size(); ++n) {
    const SocialLayout& layout = layouts[n].layout;
    SCOPED_TRACE(layout.file);
    EXPECT_EQ(layout.bound.size(), counts[n]);
    const auto controls = servedControls(tree, layout.file);
    expectBoundControls(controls, layout);
    if (::testing::Test::HasFatalFailure()) return;
    const std::vector<int>& frame = controls.at(layout.window).rect;
    EXPECT_GE(frame[0], 0);
    EXPECT_GE(frame[1], 0);
    EXPECT_LE(frame[0] + frame[2], 640);
    EXPECT_LE(frame[1] + frame[3], 480);
    if (!layouts[n].apart) continue;
    for (auto a = layout.bound.begin(); a != layout.bound.end(); ++a)
      for (auto b = std::next(a); b != layout.bound.end(); ++b)
        EXPECT_FALSE(overlap(controls.at(a->first).rect, controls.at(b->first).rect))
            << a->first << " and " << b->first;
  }
  EXPECT_EQ(servedControls(tree, "chat_bleb.xml").at("char_bleb.editlog.msg").rect,
            (std::vector<int>{5, 5, 290, 100}));
}

// The guild window's list shows at least twelve rows of the 16 pixels
// the window gives each, and the time table's all twelve slots of 25,
// each row one pixel below the one before (the list's spacing).
TEST(ClientSampleSocialLayouts, TheGuildListAndTheTimeTableShowTwelveRows) {
  test::SampleTree tree;
  ASSERT_TRUE(tree.ok()) << tree.error();
  const struct {
    const char* file;
    const char* list;
    int rowHeight;
  } cases[] = {{"guild.xml", "guild.listbox.name", 16},
               {"weddingTimeTable.xml", "weddingtimetable.listbox.time", 25}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.list);
    const auto controls = servedControls(tree, c.file);
    ASSERT_EQ(controls.count(c.list), 1u);
    ASSERT_EQ(controls.at(c.list).rect.size(), 4u);
    constexpr int kRowSpacing = 1;
    EXPECT_GE(controls.at(c.list).rect[3], 12 * c.rowHeight + 11 * kRowSpacing);
  }
}

}  // namespace
}  // namespace orvix::sample
