// The sample's interface layouts and default settings against the screens
// that read them: login.xml names every control the login screen binds, as
// the kind of control it binds it as; select_operate.xml holds the role
// list's five rows; the styles those layouts use name pictures of the set;
// configdef.xml reads as the user settings' defaults; the loudspeaker's and
// the channel filter's layouts name what their dialogs bind, and the
// filter's shipped choice lists the chat log's five tabs.
#include <gtest/gtest.h>
#include <tinyxml.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "client/config/config_document.h"
#include "client/config/user_config.h"
#include "client/hud/common/channel_config.h"
#include "client/hud/common/channel_config_file.h"
#include "orvix/kernel/xml_text.h"
#include "sample_tree.h"

namespace orvix::sample {
namespace {

namespace fs = std::filesystem;

// Every control of a layout by its id, with its element name.
void collectControls(const TiXmlElement& element, std::map<std::string, std::string>& out) {
  if (const char* id = element.Attribute("id")) out[id] = element.Value();
  for (const TiXmlElement* child = element.FirstChildElement(); child != nullptr;
       child = child->NextSiblingElement())
    collectControls(*child, out);
}

std::map<std::string, std::string> layoutControls(const test::SampleTree& tree,
                                                  const std::string& name) {
  std::map<std::string, std::string> controls;
  TiXmlDocument document;
  const std::string text = tree.served("/data/gui/" + name);
  document.Parse(text.c_str());
  EXPECT_FALSE(document.Error()) << name << ": " << document.ErrorDesc();
  const TiXmlElement* root = document.FirstChildElement("window");
  EXPECT_NE(root, nullptr) << name;
  if (root != nullptr) collectControls(*root, controls);
  return controls;
}

// The id of the control each control of a layout stands in.
void collectParents(const TiXmlElement& element, const std::string& parent,
                    std::map<std::string, std::string>& out) {
  const char* id = element.Attribute("id");
  if (id != nullptr) out[id] = parent;
  for (const TiXmlElement* child = element.FirstChildElement(); child != nullptr;
       child = child->NextSiblingElement())
    collectParents(*child, id != nullptr ? id : parent, out);
}

std::map<std::string, std::string> layoutParents(const test::SampleTree& tree,
                                                 const std::string& name) {
  std::map<std::string, std::string> parents;
  TiXmlDocument document;
  document.Parse(tree.served("/data/gui/" + name).c_str());
  if (const TiXmlElement* root = document.FirstChildElement("window"))
    collectParents(*root, "", parents);
  return parents;
}

TEST(ClientSampleLayouts, TheLoginLayoutNamesTheControlsTheLoginScreenBinds) {
  test::SampleTree tree;
  ASSERT_TRUE(tree.ok()) << tree.error();
  const auto controls = layoutControls(tree, "login.xml");
  // What the login screen looks up, and as what; the other buttons of its
  // table (register, password recovery, web site, credits, soft keyboard)
  // are left out of the sample and found missing, which the screen allows.
  const std::map<std::string, std::string> bound = {
      {"login.window.frame", "window"}, {"login.edit.account", "edit"},
      {"login.edit.password", "edit"},  {"login.checkbox.saveid", "checkbox"},
      {"login.button.login", "button"}, {"login.button.exit", "button"},
      {"login.label.version", "label"}, {"login.loading", "label"},
  };
  for (const auto& [id, type] : bound) {
    const auto found = controls.find(id);
    ASSERT_NE(found, controls.end()) << id;
    EXPECT_EQ(found->second, type) << id;
  }
  // Nothing of the old names is left.
  for (const auto& [id, type] : controls)
    EXPECT_EQ(id.rfind("login", 0), 0u) << id << " (" << type << ")";
}

TEST(ClientSampleLayouts, TheRoleListHasFiveRowsOfBoxNameAndLevel) {
  test::SampleTree tree;
  ASSERT_TRUE(tree.ok()) << tree.error();
  const auto controls = layoutControls(tree, "select_operate.xml");
  for (int row = 0; row < 5; ++row) {
    const std::string n = std::to_string(row);
    EXPECT_EQ(controls.at("select_operate.window" + n), "window") << row;
    EXPECT_EQ(controls.at("select_operate.select" + n), "checkbox") << row;
    EXPECT_EQ(controls.at("select_operate.labelname" + n), "label") << row;
    EXPECT_EQ(controls.at("select_operate.labellvl" + n), "label") << row;
  }
}

// The selection's button bar and delete confirmation name the controls
// their dialogs bind, as those kinds; the confirmation's edit holds the
// text to type.
TEST(ClientSampleLayouts, TheSelectionDialogsNameTheControlsTheyBind) {
  test::SampleTree tree;
  ASSERT_TRUE(tree.ok()) << tree.error();
  const struct {
    const char* layout;
    std::map<std::string, std::string> bound;
  } layouts[] = {
      {"select_roleshow.xml",
       {{"select_roleshow.button.entergame", "button"},
        {"select_roleshow.button.returnlogin", "button"},
        {"select_roleshow.button.createrole", "button"},
        {"select_roleshow.button.deleterole", "button"},
        {"select_roleshow.button.rotateleft", "button"},
        {"select_roleshow.button.rotateright", "button"},
        {"select_roleshow.widget.fatigue.info", "label"},
        {"select_roleshow.widget.fatigue.pkinfo", "label"},
        {"select_roleshow.checkbox.fatigue.pksure", "checkbox"}}},
      {"select_delchar_confirm.xml",
       {{"select_delchar_confirm.edit", "edit"},
        {"select_delchar_confirm.ok", "button"},
        {"select_delchar_confirm.cancel", "button"}}},
  };
  for (const auto& layout : layouts) {
    const auto controls = layoutControls(tree, layout.layout);
    for (const auto& [id, type] : layout.bound) {
      const auto found = controls.find(id);
      ASSERT_NE(found, controls.end()) << layout.layout << ": " << id;
      EXPECT_EQ(found->second, type) << id;
    }
  }
  const std::string confirm = tree.served("/data/gui/select_delchar_confirm.xml");
  EXPECT_NE(confirm.find("id=\"select_delchar_confirm.edit\" caption=\"DELETE\""),
            std::string::npos);
}

TEST(ClientSampleLayouts, TheLayoutsStylesNamePicturesOfTheSet) {
  test::SampleTree tree;
  ASSERT_TRUE(tree.ok()) << tree.error();
  TiXmlDocument styles;
  const std::string text = tree.served("/data/config/guistyle.xml");
  styles.Parse(text.c_str());
  ASSERT_FALSE(styles.Error()) << styles.ErrorDesc();
  std::map<std::string, std::string> windowImages;
  for (const TiXmlElement* gui = styles.RootElement()->FirstChildElement("gui"); gui != nullptr;
       gui = gui->NextSiblingElement("gui")) {
    if (std::string(gui->Attribute("guiname")) != "window") continue;
    for (const TiXmlElement* style = gui->FirstChildElement("style"); style != nullptr;
         style = style->NextSiblingElement("style"))
      if (const TiXmlElement* image = style->FirstChildElement("image"))
        windowImages[style->Attribute("name")] = image->Attribute("file");
  }
  // The login frame, the role rows, the button bar and the delete
  // confirmation.
  for (const char* name : {"frame", "row", "bar", "confirm"}) {
    ASSERT_EQ(windowImages.count(name), 1u) << name;
    const std::string& file = windowImages[name];
    ASSERT_EQ(file.rfind("/skingui/", 0), 0u) << file;
    EXPECT_TRUE(fs::is_regular_file(tree.data() / "data/skin/image/gui" / file.substr(9))) << file;
  }
}

TEST(ClientSampleLayouts, TheDefaultSettingsReadAsTheUserSettings) {
  test::SampleTree tree;
  ASSERT_TRUE(tree.ok()) << tree.error();
  // Every sound value comes from the file (music and effects on at full
  // volume); no account is remembered.
  std::map<int, int> sound;
  std::string account = "none read";
  client::config::UserConfig config;
  config.setSections({{"gameconfig",
                       [&account](const TiXmlElement& section) {
                         const TiXmlElement* child = section.FirstChildElement("account");
                         account = child != nullptr && child->Attribute("value")
                                       ? child->Attribute("value")
                                       : "";
                       },
                       nullptr},
                      {"soundconfig",
                       [&sound](const TiXmlElement& section) {
                         for (const TiXmlElement* e = section.FirstChildElement("sound"); e;
                              e = e->NextSiblingElement("sound")) {
                           int id = -1, value = -1;
                           ASSERT_TRUE(client::config::parseInteger(e->Attribute("id"), id));
                           ASSERT_TRUE(client::config::parseInteger(e->Attribute("value"), value));
                           sound[id] = value;
                         }
                       },
                       nullptr}});
  TiXmlDocument document;
  ASSERT_TRUE(orvix::kernel::ParseXmlText(document, tree.served("/data/config/configdef.xml"),
                                          "configdef.xml"));
  ASSERT_TRUE(config.readSections(document));
  EXPECT_EQ(account, "");
  EXPECT_EQ(sound, (std::map<int, int>{{0, 1}, {1, 1}, {2, 10}, {3, 10}}));
}

// The skill book's layout names every control the book binds, as the kind
// of control it binds it as; its window style has a close button.
TEST(ClientSampleLayouts, TheSkillBookLayoutNamesTheTwelveRowsAndThePageControls) {
  test::SampleTree tree;
  ASSERT_TRUE(tree.ok()) << tree.error();
  const auto controls = layoutControls(tree, "skill.xml");
  std::map<std::string, std::string> bound = {
      {"skill", "window"},
      {"skill.button.prevpage", "button"},
      {"skill.button.nextpage", "button"},
      {"skill.label.page", "label"},
      {"skill.label.prepage", "label"},
      {"skill.label.nextpage", "label"},
  };
  for (int row = 0; row < 12; ++row) {
    const std::string n = std::to_string(row);
    bound["skill.cell." + n] = "cell";
    bound["skill.editlog." + n + ".name"] = "editlog";
    bound["skill.button." + n + ".up"] = "button";
    bound["skill.button." + n + ".down"] = "button";
  }
  for (int tab = 0; tab < 3; ++tab) bound["skill.checkbox." + std::to_string(tab)] = "checkbox";
  for (const auto& [id, type] : bound) {
    const auto found = controls.find(id);
    ASSERT_NE(found, controls.end()) << id;
    EXPECT_EQ(found->second, type) << id;
  }
  EXPECT_EQ(controls.size(), bound.size()) << "nothing else";
  const std::string styles = tree.served("/data/config/guistyle.xml");
  const size_t closable = styles.find("<style name=\"closable\">");
  ASSERT_NE(closable, std::string::npos);
  EXPECT_LT(styles.find("<closebutton rect=", closable), styles.find("</style>", closable));
  EXPECT_NE(tree.served("/data/gui/skill.xml").find("style=\"closable\" closebutton=\"1\""),
            std::string::npos);
}

// The quest log's layout names every control the log binds, as the kind
// of control it binds it as, the reward cells inside their windows.
TEST(ClientSampleLayouts, TheQuestLogLayoutNamesTheListTabsButtonsAndRewards) {
  test::SampleTree tree;
  ASSERT_TRUE(tree.ok()) << tree.error();
  const auto controls = layoutControls(tree, "questmanage.xml");
  const std::map<std::string, std::string> bound = {
      {"questmanage", "window"},
      {"questmanage.listbox.quest", "listbox"},
      {"questmanage.window.doc", "window"},
      {"questmanage.editlog.doc", "editlog"},
      {"questmanager.editlog.encourageinfo", "editlog"},
      {"questmanager.window.choose", "window"},
      {"questmanager.window.get", "window"},
      {"questmanager.window.pet", "window"},
      {"questmanager.window.encourage", "window"},
      {"questmanage.cell.choose", "cell"},
      {"questmanage.cell.get", "cell"},
      {"questmanage.cell.pet", "cell"},
      {"questmange.statictext.count", "label"},
      {"questmange.btn.deletequest", "button"},
      {"questmanage.btn.tracktask", "button"},
      {"questmanage.btn.autotrack", "checkbox"},
      {"questmanage.checkbox.showcurregion", "checkbox"},
      {"questmanage.checkbox.all", "checkbox"},
      {"questmanage.checkbox.plotmain", "checkbox"},
      {"questmanage.checkbox.plotline", "checkbox"},
      {"questmanage.checkbox.classes", "checkbox"},
      {"questmanage.checkbox.guide", "checkbox"},
      {"questmanage.checkbox.everyday", "checkbox"},
      {"questmanage.checkbox.alreadyaccept", "checkbox"},
      {"questmanage.checkbox.canaccept", "checkbox"},
  };
  EXPECT_EQ(controls, bound);
  // The description's window holds its text and the rewards' window, which
  // the log places under the text; the reward text and the three sections
  // stack inside that one.
  const auto parents = layoutParents(tree, "questmanage.xml");
  const std::map<std::string, std::string> nested = {
      {"questmanage.editlog.doc", "questmanage.window.doc"},
      {"questmanager.window.encourage", "questmanage.window.doc"},
      {"questmanager.editlog.encourageinfo", "questmanager.window.encourage"},
      {"questmanager.window.choose", "questmanager.window.encourage"},
      {"questmanager.window.get", "questmanager.window.encourage"},
      {"questmanager.window.pet", "questmanager.window.encourage"},
  };
  for (const auto& [id, parent] : nested) {
    const auto found = parents.find(id);
    EXPECT_TRUE(found != parents.end() && found->second == parent) << id << " not in " << parent;
  }
  EXPECT_NE(tree.served("/data/gui/questmanage.xml").find("style=\"closable\" closebutton=\"1\""),
            std::string::npos);
}

// The loudspeaker's two layouts and the channel filter's name every control
// their dialogs bind, as the kinds they bind them as; the loudspeaker's
// box holds at most 254 bytes. The filter's shipped file gives each of the
// chat log's five tabs kinds that have a box, and every box a tab.
TEST(ClientSampleLayouts, TheLoudspeakerAndTheChannelFilterNameTheirControlsAndTabs) {
  test::SampleTree tree;
  ASSERT_TRUE(tree.ok()) << tree.error();
  std::map<std::string, std::string> filter = {
      {"channel_config", "window"},
      {"channel_config.lable.title", "label"},
      {"channel_config.button.OK", "button"},
      {"channel_config.button.default", "button"},
  };
  for (const client::hud::DlgChannelConfig::KindBox& box :
       client::hud::DlgChannelConfig::kKindBoxes)
    filter[box.control] = "checkbox";
  const struct {
    const char* layout;
    std::map<std::string, std::string> bound;
  } layouts[] = {
      {"buglechat.xml",
       {{"bugle_chat.button.face", "button"},
        {"bugle_chat.button.OK", "button"},
        {"bugle_chat.button.cancel", "button"},
        {"bugle_chat.edit.input", "edit"}}},
      {"buglechatlog.xml", {{"bugle_chatlog.edit.chatlog", "editlog"}}},
      {"channelconfig.xml", filter},
  };
  for (const auto& layout : layouts) {
    const auto controls = layoutControls(tree, layout.layout);
    for (const auto& [id, type] : layout.bound) {
      const auto found = controls.find(id);
      ASSERT_NE(found, controls.end()) << layout.layout << ": " << id;
      EXPECT_EQ(found->second, type) << id;
    }
  }
  EXPECT_NE(tree.served("/data/gui/buglechat.xml").find("maxbytes=\"254\""), std::string::npos);

  TiXmlDocument document;
  orvix::kernel::ParseXmlText(document, tree.served("/data/config/default_channel_config.xml"),
                              "default_channel_config.xml");
  client::hud::ChannelConfig defaults;
  ASSERT_TRUE(client::hud::ReadChannelConfig(document, defaults));
  std::map<int32_t, bool> boxed;
  for (const auto& box : client::hud::DlgChannelConfig::kKindBoxes) boxed[box.kind] = false;
  std::vector<int32_t> tabs;
  for (const auto& [tab, switches] : defaults) {
    tabs.push_back(tab);
    EXPECT_FALSE(switches.empty()) << "tab " << tab;
    for (const auto& [kind, shown] : switches) {
      ASSERT_TRUE(boxed.contains(kind)) << "tab " << tab << " kind " << kind;
      boxed[kind] = true;
    }
  }
  EXPECT_EQ(tabs, (std::vector<int32_t>{0, 1, 2, 3, 4}));
  for (const auto& [kind, listed] : boxed) EXPECT_TRUE(listed) << "kind " << kind;
}

// The equipment layout names what the character panel binds, as those
// kinds: the group's five tabs, the fourteen cells and two set boxes, the
// six lines, the eight attribute texts, the character's view window and
// the turn and title buttons; the view's window stands in the panel's.
TEST(ClientSampleLayouts, TheEquipmentLayoutNamesTheControlsThePanelBinds) {
  test::SampleTree tree;
  ASSERT_TRUE(tree.ok()) << tree.error();
  const auto controls = layoutControls(tree, "equip.xml");
  std::map<std::string, std::string> bound = {
      {"equip.checkbox.equip0", "checkbox"}, {"equip.checkbox.equip1", "checkbox"},
      {"equip.window.char_view", "window"},  {"equip.button.turn_left", "button"},
      {"equip.button.turn_right", "button"}, {"equip.button.title", "button"},
  };
  for (int tab = 0; tab < 5; ++tab) bound["equip.checkbox." + std::to_string(tab)] = "checkbox";
  for (const char* cell : {"helm", "mask", "body", "hand", "leg", "back", "foot", "weapon",
                           "offhand", "necklace", "ring", "ride", "holy1", "holy2"})
    bound[std::string("equip.cell.") + cell] = "cell";
  for (const char* line : {"name", "lvl", "class", "race", "ID", "title"})
    bound[std::string("equip.label.") + line] = "label";
  for (const char* text : {"str", "agi", "int", "atk", "def", "vel", "hit", "dodge"})
    bound[std::string("equip.statictext.") + text] = "label";
  for (const auto& [id, type] : bound) {
    const auto found = controls.find(id);
    ASSERT_NE(found, controls.end()) << id;
    EXPECT_EQ(found->second, type) << id;
  }
  EXPECT_EQ(controls.size(), bound.size() + 1) << "the panel's window and its controls only";
  EXPECT_EQ(layoutParents(tree, "equip.xml").at("equip.window.char_view"), "equip");
}

// The NPC shop's layout is served with the controls the shop binds, as the
// kind it binds each as; the template entry's parts stand in its window
// and the prices in their own.
TEST(ClientSampleLayouts, TheShopLayoutNamesTheControlsTheShopBinds) {
  test::SampleTree tree;
  ASSERT_TRUE(tree.ok()) << tree.error();
  const auto controls = layoutControls(tree, "npctrade.xml");
  std::map<std::string, std::string> bound = {{"npctrade.statictext.title", "label"},
                                              {"npctrade.window.templete", "window"},
                                              {"npctrade.cell.item.templete", "cell"},
                                              {"npctrade.label.item.templete", "label"},
                                              {"npctrade.label.condition.templete", "label"},
                                              {"npctrade.editlog.gold.templete", "editlog"},
                                              {"npctrade.window.price.templete", "window"},
                                              {"npctrade.label.cover.templete", "label"},
                                              {"npctrade.window.loading", "window"},
                                              {"npctrade.cell.restore", "cell"},
                                              {"npctrade.button.buy", "button"},
                                              {"npctrade.button.restore", "button"},
                                              {"npctrade.button.prepage", "button"},
                                              {"npctrade.button.nextpage", "button"},
                                              {"npctrade.button.pages", "label"},
                                              {"npctrade.button.fix", "button"},
                                              {"npctrade.button.allfix", "button"}};
  for (int i = 1; i <= 4; ++i) {
    bound["npctrade.cell.price.templete." + std::to_string(i)] = "cell";
    bound["npctrade.label.price.templete." + std::to_string(i)] = "label";
  }
  for (const auto& [id, kind] : bound) {
    ASSERT_EQ(controls.count(id), 1u) << id;
    EXPECT_EQ(controls.at(id), kind) << id;
  }
  const auto parents = layoutParents(tree, "npctrade.xml");
  EXPECT_EQ(parents.at("npctrade.cell.item.templete"), "npctrade.window.templete");
  EXPECT_EQ(parents.at("npctrade.cell.price.templete.1"), "npctrade.window.price.templete");
  EXPECT_EQ(parents.at("npctrade.window.price.templete"), "npctrade.window.templete");
  EXPECT_EQ(parents.at("npctrade.button.allfix"), "npctrade");
}

// The friends window's layout is served with the twenty controls the
// window binds, as the kind it binds each as, all in the window itself;
// the five columns stand side by side at one height, each wider than the
// 4 pixels the window takes off for its rows. The summon question's
// layout has its two buttons and its box.
TEST(ClientSampleLayouts, TheFriendsWindowAndTheSummonQuestionNameTheirControls) {
  test::SampleTree tree;
  ASSERT_TRUE(tree.ok()) << tree.error();
  const std::map<std::string, std::string> bound = {
      {"friend.listbox.name", "listbox"},        {"friend.listbox.job", "listbox"},
      {"friend.listbox.lvl", "listbox"},         {"friend.listbox.favortoother", "listbox"},
      {"friend.listbox.sex", "listbox"},         {"friend.checkbox.friend", "checkbox"},
      {"friend.checkbox.temporary", "checkbox"}, {"friend.checkbox.blacklist", "checkbox"},
      {"friend.checkbox.enemylist", "checkbox"}, {"friend.button.addfri", "button"},
      {"friend.button.delfri", "button"},        {"friend.button.sendfri", "button"},
      {"friend.button.summon", "button"},        {"friend.button.teleport", "button"},
      {"friend.button.masssent", "button"},      {"friend.tatictext.favor", "statictext"},
      {"friend.checkbox.pal", "checkbox"},       {"friend.checkbox.family", "checkbox"},
      {"friend.checkbox.master", "checkbox"},    {"soce_friend_scrollbar_scr1", "scrollbar"}};
  ASSERT_EQ(bound.size(), 20u);
  const auto controls = layoutControls(tree, "soce_friend.xml");
  const auto parents = layoutParents(tree, "soce_friend.xml");
  for (const auto& [id, kind] : bound) {
    ASSERT_EQ(controls.count(id), 1u) << id;
    EXPECT_EQ(controls.at(id), kind) << id;
    EXPECT_EQ(parents.at(id), "soce_friend") << id;
  }
  // Each column's rectangle (x, y, width, height), left to right.
  TiXmlDocument document;
  document.Parse(tree.served("/data/gui/soce_friend.xml").c_str());
  ASSERT_NE(document.FirstChildElement("window"), nullptr);
  std::map<std::string, std::vector<int>> rects;
  for (const TiXmlElement* e = document.FirstChildElement("window")->FirstChildElement("listbox");
       e != nullptr; e = e->NextSiblingElement("listbox")) {
    int x = 0, y = 0, w = 0, h = 0;
    const TiXmlElement* rect = e->FirstChildElement("rect");
    ASSERT_NE(rect, nullptr);
    ASSERT_EQ(std::sscanf(rect->Attribute("value"), "%d,%d,%d,%d", &x, &y, &w, &h), 4);
    rects[e->Attribute("id")] = {x, y, w, h};
  }
  const char* columns[] = {"friend.listbox.sex", "friend.listbox.name", "friend.listbox.job",
                           "friend.listbox.lvl", "friend.listbox.favortoother"};
  for (size_t k = 0; k < std::size(columns); ++k) {
    SCOPED_TRACE(columns[k]);
    const std::vector<int>& r = rects.at(columns[k]);
    EXPECT_GT(r[2], 4);
    EXPECT_EQ(r[1], rects.at(columns[0])[1]);
    EXPECT_EQ(r[3], rects.at(columns[0])[3]);
    if (k > 0) {
      EXPECT_GE(r[0], rects.at(columns[k - 1])[0] + rects.at(columns[k - 1])[2]);
    }
  }

  const auto box = layoutControls(tree, "summon_msgbox.xml");
  for (const auto& [id, kind] :
       std::map<std::string, std::string>{{"summon_msgbox.button.ok", "button"},
                                          {"summon_msgbox.button.cancel", "button"},
                                          {"summon_msgbox.checkbox.1", "checkbox"}}) {
    ASSERT_EQ(box.count(id), 1u) << id;
    EXPECT_EQ(box.at(id), kind) << id;
  }
}

}  // namespace
}  // namespace orvix::sample
