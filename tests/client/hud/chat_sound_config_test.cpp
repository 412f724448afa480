// The chat shortcut and sound pages on their layouts: texts read from a
// "gb2312" section into strings of their own (a long one cut with a line),
// "default" then "back" keeping the texts; the sound page's live and kept
// settings with recording sinks, its bars disabled while off, the music
// default, "back" after muting, and the volumes written at least 1.
#include <tinyxml.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "client/data/string_res.h"
#include "client/hud/settings/chat_config.h"
#include "client/hud/settings/sound_config.h"
#include "hud_dialog_fixture.h"
#include "orvix/engine/gui/gui_basic_controls.h"
#include "orvix/engine/gui/gui_edit.h"
#include "orvix/engine/gui/gui_event.h"
#include "orvix/engine/gui/gui_scrollbar.h"
#include "orvix/kernel/codepage.h"
#include "recording_sound.h"
#include "support/capture_appender.h"

namespace hud_tests {
namespace {

using client::hud::CDlgSystem_ChatConfig;
using client::hud::CDlgSystem_SoundConfig;
using orvix::engine::GUI_checkbox;
using orvix::engine::GUI_edit;
using orvix::engine::GUI_scrollbar;

// Builds the chat page's layout: ten edits, chatconfig.edit.key0 to key9, and three buttons. The
// tests look the controls up by these exact names, so a name changed here makes findCtrl miss.
std::string ChatConfigLayout() {
  LayoutControl window{"window", "chatconfig", {20, 20, 400, 300}, {}, "", "default"};
  // Edit i belongs to chat id i, and the rows are 22 apart: key0 is at y 10, key3 at 76 and key9
  // at 208, still inside the 300 high window.
  for (int i = 0; i < 10; ++i)
    window.children.push_back({"edit",
                               "chatconfig.edit.key" + std::to_string(i),
                               {10, 10 + 22 * i, 300, 20},
                               {},
                               "",
                               ""});
  // The buttons share one rectangle. That does no harm here, because clickOn hands the widget to
  // the page instead of pointing at a position.
  for (const char* name : {"save", "default", "back"})
    window.children.push_back(
        {"button", std::string("chatconfig.button.") + name, {320, 10, 60, 20}, {}, "", ""});
  return orvix::test::WriteAttributeLayout({window});
}

// Builds the sound page's layout: two checkboxes, two bars and three buttons. The music checkbox
// is spelled "muis" here and in the lookups of the tests below, and the two must stay the same.
std::string SoundConfigLayout() {
  LayoutControl window{"window", "soundconfig", {20, 20, 300, 200}, {}, "", "default"};
  window.children.push_back(
      {"checkbox", "soundconfig.checkbox.muis", {10, 10, 16, 16}, {}, "", ""});
  window.children.push_back(
      {"checkbox", "soundconfig.checkbox.sound", {10, 40, 16, 16}, {}, "", ""});
  window.children.push_back(
      {"scrollbar", "soundconfig.scrollbar.music", {40, 10, 200, 16}, {}, "", ""});
  window.children.push_back(
      {"scrollbar", "soundconfig.scrollbar.sound", {40, 40, 200, 16}, {}, "", ""});
  for (const char* name : {"save", "default", "back"})
    window.children.push_back(
        {"button", std::string("soundconfig.button.") + name, {10, 150, 60, 20}, {}, "", ""});
  return orvix::test::WriteAttributeLayout({window});
}

// Puts the widget straight into a click event and passes it to the page, with no mouse position or
// hit test involved. The result is the page's own answer; the tests expect 2 for the boxes and
// buttons they check.
int32_t clickOn(orvix::engine::CDlgBase* page, orvix::engine::Widget* widget) {
  orvix::engine::GUIEvent event;
  event.type = orvix::engine::kEventClick;
  event.widget = widget;
  return page->ProcessMsg(&event);
}

// Both pages are reached through static getters and hold static hooks, so what one test leaves
// behind would be met by the next. SetUp and TearDown therefore come in matching pairs.
class ChatSoundConfigTest : public HudDialogTest {
 protected:
  // The base runs first, since writeLayout comes from it. Both layouts are written before a test
  // first calls Instance, so the pages find their windows when they are built.
  void SetUp() override {
    HudDialogTest::SetUp();
    // Code page 65001 is UTF-8. The expected texts in the tests are UTF-8 bytes, so another
    // internal code page would make the converted texts differ.
    orvix::kernel::SetInternalCodePage(65001);
    writeLayout("systemChatConfig.xml", ChatConfigLayout());
    writeLayout("systemSoundConfig.xml", SoundConfigLayout());
    // The hook captures this fixture and the sink below is the address of a member, so both must
    // be taken back before the fixture goes away.
    CDlgSystem_ChatConfig::setSaveUserConfig([this] { ++saves_; });
    CDlgSystem_SoundConfig::setSinks(&sound_);
  }
  // The pages go first, while the save hook and the sinks are still set; then both are cleared so
  // that no static keeps a pointer to this fixture; the base comes last.
  void TearDown() override {
    CDlgSystem_ChatConfig::destroy();
    CDlgSystem_SoundConfig::destroy();
    CDlgSystem_ChatConfig::setSaveUserConfig(nullptr);
    CDlgSystem_SoundConfig::setSinks(nullptr);
    HudDialogTest::TearDown();
  }

  // Gives null when the control is missing or is not an edit. The callers use the result
  // unchecked, so i must be 0 to 9, the keys the layout holds.
  GUI_edit* edit(CDlgSystem_ChatConfig* page, int i) {
    return dynamic_cast<GUI_edit*>(
        page->findCtrl(("chatconfig.edit.key" + std::to_string(i)).c_str()));
  }
  // The sound page read from four values.
  CDlgSystem_SoundConfig* soundPage(int musicOn, int soundOn, int music, int sound) {
    // Reads the values through readConfig, as from a saved section, so they pass the same
    // clamping. The page comes back shown, with an empty call list.
    CDlgSystem_SoundConfig* page = CDlgSystem_SoundConfig::Instance();
    TiXmlElement element("soundconfig");
    // The position in this array is the id written to the element: 0 music on, 1 sound on, 2 music
    // volume, 3 sound volume. Reordering it would give the values to the wrong settings.
    const int values[] = {musicOn, soundOn, music, sound};
    for (int id = 0; id < 4; ++id) {
      TiXmlElement child("sound");
      child.SetAttribute("id", id);
      child.SetAttribute("value", values[id]);
      element.InsertEndChild(child);
    }
    page->readConfig(&element);
    page->Show(true, false);
    // Reading and showing may already have reached the sinks. Dropping those calls lets a test
    // compare the whole list with what its own clicks caused.
    sound_.calls.clear();
    return page;
  }
  // Adds the "soundconfig." prefix, so "scrollbar.music" finds soundconfig.scrollbar.music.
  orvix::engine::Widget* soundControl(CDlgSystem_SoundConfig* page, const char* name) {
    return page->findCtrl((std::string("soundconfig.") + name).c_str());
  }

  // Counts the runs of the save hook. It tells a button that saves from one that merely closes the
  // page.
  int saves_ = 0;
  // Records each sink call as a short text such as "music 6", so both the order and the values can
  // be compared.
  RecordingSound sound_;
};

// Covers what a section may hold besides plain entries: a missing id, a missing value, an id out
// of range and text in a two-byte encoding.
TEST_F(ChatSoundConfigTest, ChatTextsComeFromTheDocumentsEncoding) {
  // "中文" in GBK, in UTF-8 once read; ids missing take the previous one.
  const std::string gbk = "\xD6\xD0\xCE\xC4";
  // The second chat has no id and so takes 2 from the one before it, replacing the Chinese text
  // with "again". Id 12 is outside 0 to 9, and id 4 has no value.
  const std::string text =
      "<?xml version=\"1.0\" encoding=\"gb2312\" ?><root><chatconfig>"
      "<chat id=\"2\" value=\"" +
      gbk +
      "\" /><chat value=\"again\" />"
      "<chat id=\"12\" value=\"outside\" /><chat id=\"4\" />"
      "<chat id=\"5\" value=\"plain\" /></chatconfig></root>";
  TiXmlDocument document;
  // The legacy setting makes TinyXML leave the bytes as they are, so the conversion from the
  // declared encoding is left to readConfig.
  document.Parse(text.c_str(), nullptr, TIXML_ENCODING_LEGACY);
  CDlgSystem_ChatConfig* page = CDlgSystem_ChatConfig::Instance();
  page->readConfig(document.RootElement()->FirstChildElement("chatconfig"));
  EXPECT_EQ(page->getChatText(2), "again");
  EXPECT_EQ(page->getChatText(5), "plain");
  EXPECT_EQ(page->getChatText(4), "");
  // Asking for an id out of range gives an empty text, the same answer as for id 4, which was read
  // without a value.
  EXPECT_EQ(page->getChatText(12), "");
  // The page has not been shown yet, so this caption shows that reading alone already fills the
  // edits.
  EXPECT_EQ(edit(page, 5)->getCaption(), "plain");

  // In the first document the Chinese text was overwritten, so a second one with a single entry
  // checks the conversion itself. Here the section is the root element.
  TiXmlDocument first;
  first.Parse(("<?xml version=\"1.0\" encoding=\"gb2312\" ?><chatconfig><chat id=\"0\" value=\"" +
               gbk + "\" /></chatconfig>")
                  .c_str(),
              nullptr, TIXML_ENCODING_LEGACY);
  page->readConfig(first.RootElement());
  // Each two-byte GBK character becomes three UTF-8 bytes: D6 D0 turns into E4 B8 AD, and CE C4
  // into E6 96 87.
  EXPECT_EQ(page->getChatText(0), "\xE4\xB8\xAD\xE6\x96\x87");

  // A text past 1024 characters is cut at a whole character, with a line.
  orvix::test::CaptureAppender log;
  std::string long_text;
  for (int i = 0; i < 600; ++i) long_text += gbk;  // 1200 characters
  TiXmlDocument longDocument;
  longDocument.Parse(
      ("<?xml version=\"1.0\" encoding=\"gb2312\" ?><chatconfig><chat id=\"1\" value=\"" +
       long_text + "\" /></chatconfig>")
          .c_str(),
      nullptr, TIXML_ENCODING_LEGACY);
  page->readConfig(longDocument.RootElement());
  // The limit counts characters, not bytes: of the 1200 characters 1024 stay, which is 3072 bytes
  // in UTF-8. A limit of 1024 bytes would leave 341 whole characters.
  EXPECT_EQ(page->getChatText(1).size(), 1024u * 3) << "1024 three-byte characters";
  EXPECT_TRUE(log.contains("chat 1 longer than 1024 characters, cut."));
}

// Bytes that are not UTF-8 in a UTF-8 section become replacement
// characters, so the next save writes back what the page shows.
TEST_F(ChatSoundConfigTest, ChatTextsInvalidInTheirEncodingComeOutValid) {
  TiXmlDocument document;
  document.Parse(
      "<?xml version=\"1.0\" encoding=\"utf-8\" ?><chatconfig><chat id=\"1\" "
      "value=\"a \xD8 b\" /></chatconfig>",
      nullptr, TIXML_ENCODING_LEGACY);
  CDlgSystem_ChatConfig* page = CDlgSystem_ChatConfig::Instance();
  page->readConfig(document.RootElement());
  // D8 opens a two-byte sequence in UTF-8, but the space after it cannot continue one. So D8 alone
  // becomes EF BF BD, while the space and the "b" are kept.
  EXPECT_EQ(page->getChatText(1), "a \xEF\xBF\xBD b");
}

// Follows the difference between the captions in the edits and the stored texts: "default" changes
// the captions, "save" copies captions into the texts, and showing the page copies the texts back.
TEST_F(ChatSoundConfigTest, ChatDefaultShowsTheTableTextsAndBackKeepsTheTexts) {
  CDlgSystem_ChatConfig* page = CDlgSystem_ChatConfig::Instance();
  TiXmlElement element("chatconfig");
  TiXmlElement chat("chat");
  chat.SetAttribute("id", 3);
  chat.SetAttribute("value", "hello");
  element.InsertEndChild(chat);
  page->readConfig(&element);
  page->Show(true, false);
  // The click replaces the caption of edit 3 with the string table's text, while the stored text
  // stays "hello", as the check after "back" shows.
  EXPECT_EQ(clickOn(page, page->findCtrl("chatconfig.button.default")), 2);
  EXPECT_EQ(edit(page, 3)->getCaption(), cvdata::StringRes::instance().getString("DEFAULT_CHAT_3"));
  EXPECT_EQ(clickOn(page, page->findCtrl("chatconfig.button.back")), 2);
  EXPECT_FALSE(CDlgSystem_ChatConfig::isShow());
  EXPECT_EQ(page->getChatText(3), "hello");
  EXPECT_EQ(saves_, 0);

  page->Show(true, false);
  EXPECT_EQ(edit(page, 3)->getCaption(), "hello") << "shown again from the texts";
  // Typing changes the caption of edit 7 alone; its stored text follows with the click on "save",
  // which also runs the save hook once.
  edit(page, 7)->setCaption("typed");
  EXPECT_EQ(clickOn(page, page->findCtrl("chatconfig.button.save")), 2);
  EXPECT_EQ(page->getChatText(7), "typed");
  EXPECT_EQ(saves_, 1);
  TiXmlElement written("chatconfig");
  page->writeConfig(&written);
  int count = 0;
  for (const TiXmlElement* c = written.FirstChildElement("chat"); c;
       c = c->NextSiblingElement("chat")) {
    // Starting from -1 makes an entry without an id fail the comparison, since the expected ids
    // run 0, 1, 2 and on in writing order.
    int id = -1;
    c->QueryIntAttribute("id", &id);
    EXPECT_EQ(id, count);
    EXPECT_EQ(std::string(c->Attribute("value")), page->getChatText(count));
    ++count;
  }
  // All ten entries are written, including those whose text is empty, so a missing one shows up
  // here.
  EXPECT_EQ(count, 10);
}

// The two boxes behave differently when switched on again: sound returns to its live volume, 7
// here, while music goes to its default, 6, and not back to the 8 that was read.
TEST_F(ChatSoundConfigTest, SoundBarsAreDisabledWhileOffAndTheBoxesRestoreOrReset) {
  CDlgSystem_SoundConfig* page = soundPage(1, 1, 8, 7);
  auto* musicBar = dynamic_cast<GUI_scrollbar*>(soundControl(page, "scrollbar.music"));
  auto* soundBar = dynamic_cast<GUI_scrollbar*>(soundControl(page, "scrollbar.sound"));
  EXPECT_TRUE(musicBar->isEnabled());
  EXPECT_EQ(musicBar->getPosition(), 8);

  // Sound off and on again: the live volume comes back.
  EXPECT_EQ(clickOn(page, soundControl(page, "checkbox.sound")), 2);
  EXPECT_FALSE(soundBar->isEnabled());
  EXPECT_FALSE(page->isSoundOn());
  EXPECT_EQ(clickOn(page, soundControl(page, "checkbox.sound")), 2);
  EXPECT_TRUE(soundBar->isEnabled());
  // This is the whole list for both clicks, so the repeated "sound 7" counts as well: an extra or
  // a dropped sink call fails the test.
  EXPECT_EQ(sound_.calls, (std::vector<std::string>{"sound 0", "sound 7", "sound 7"}));

  // Music off and on again: the music default, volume 6.
  sound_.calls.clear();
  clickOn(page, soundControl(page, "checkbox.muis"));
  EXPECT_FALSE(musicBar->isEnabled());
  EXPECT_FALSE(page->isMusicOn());
  clickOn(page, soundControl(page, "checkbox.muis"));
  EXPECT_EQ(musicBar->getPosition(), 6);
  EXPECT_EQ(page->liveValue(CDlgSystem_SoundConfig::kMusicVolume), 6);
  // Order matters: the battle music call comes before the music goes off, and after switching on
  // the restart comes before the volume.
  EXPECT_EQ(sound_.calls, (std::vector<std::string>{"battle bgm", "music off", "music on",
                                                    "music restart", "music 6"}));
}

TEST_F(ChatSoundConfigTest, BackAfterMutingRestoresTheKeptStateAndRestartsTheMusic) {
  CDlgSystem_SoundConfig* page = soundPage(1, 1, 8, 7);
  clickOn(page, soundControl(page, "checkbox.muis"));
  clickOn(page, soundControl(page, "checkbox.sound"));
  // Drops the calls made by muting, so the list below holds what "back" does and nothing else.
  sound_.calls.clear();
  EXPECT_EQ(clickOn(page, soundControl(page, "button.back")), 2);
  EXPECT_FALSE(CDlgSystem_SoundConfig::isShow());
  // The kept state 1, 1, 8, 7 is applied again: music is switched on and restarted, then the
  // volumes 8 and 7 are sent. The sound volume arrives twice, before and after the music volume.
  EXPECT_EQ(sound_.calls, (std::vector<std::string>{"music on", "music restart", "sound 7",
                                                    "music 8", "sound 7"}));
  EXPECT_TRUE(page->isMusicOn());
  EXPECT_TRUE(page->isSoundOn());
  EXPECT_EQ(page->liveValue(CDlgSystem_SoundConfig::kMusicVolume), 8);
}

TEST_F(ChatSoundConfigTest, SavedVolumesAreWrittenAtLeastOneAndReadValuesClamped) {
  CDlgSystem_SoundConfig* page = soundPage(1, 1, 8, 7);
  auto* musicBar = dynamic_cast<GUI_scrollbar*>(soundControl(page, "scrollbar.music"));
  // Moves the bar to 0 directly, without a scroll event from the test; the click on "save" then
  // takes the position over as the kept value.
  musicBar->setPosition(0, false, false);
  EXPECT_EQ(clickOn(page, soundControl(page, "button.save")), 2);
  // Right after saving the kept value is a plain 0. The floor of 1 shows in the written section
  // below.
  EXPECT_EQ(page->keptValue(CDlgSystem_SoundConfig::kMusicVolume), 0);
  TiXmlElement written("soundconfig");
  page->writeConfig(&written);
  std::vector<int> values;
  for (const TiXmlElement* s = written.FirstChildElement("sound"); s;
       s = s->NextSiblingElement("sound")) {
    int value = -1;
    s->QueryIntAttribute("value", &value);
    values.push_back(value);
  }
  // In id order: music on, sound on, music volume raised from 0 to 1, sound volume 7 as it was.
  EXPECT_EQ(values, (std::vector<int>{1, 1, 1, 7}));
  // A volume of 1 on the scale up to 10 gives 1 / 10 = 0.1.
  EXPECT_FLOAT_EQ(page->keptVolume(CDlgSystem_SoundConfig::kMusicVolume), 0.1f);

  // Values a user edited: clamped before they reach the audio; a value
  // that is not a number is missing.
  CDlgSystem_SoundConfig* edited = soundPage(5, -2, 40, 3);
  EXPECT_EQ(edited->keptValue(CDlgSystem_SoundConfig::kMusicOn), 1);
  EXPECT_EQ(edited->keptValue(CDlgSystem_SoundConfig::kSoundOn), 0);
  EXPECT_EQ(edited->keptValue(CDlgSystem_SoundConfig::kMusicVolume), 10);
  TiXmlDocument document;
  document.Parse("<soundconfig><sound id=\"3\" value=\"loud\" /></soundconfig>");
  edited->readConfig(document.RootElement());
  // "loud" is no number, so the 3 from the read before stays in place instead of turning into 0.
  EXPECT_EQ(edited->keptValue(CDlgSystem_SoundConfig::kSoundVolume), 3);
}

// Ids past either end are skipped with one Info line each; the ids in
// range are read as before.
TEST_F(ChatSoundConfigTest, IdsOutsideTheirRangeAreSkippedWithALine) {
  orvix::test::CaptureAppender log;
  TiXmlDocument chats;
  // 10 and -1 lie just past the two ends of 0..9. The valid id 9 comes last, which shows that a
  // skipped entry does not stop the reading.
  chats.Parse(
      "<chatconfig><chat id=\"10\" value=\"ten\" /><chat id=\"-1\" value=\"minus\" />"
      "<chat id=\"9\" value=\"nine\" /></chatconfig>");
  CDlgSystem_ChatConfig* page = CDlgSystem_ChatConfig::Instance();
  page->readConfig(chats.RootElement());
  EXPECT_EQ(page->getChatText(9), "nine");
  TiXmlDocument sounds;
  sounds.Parse(
      "<soundconfig><sound id=\"4\" value=\"1\" /><sound id=\"-3\" value=\"1\" />"
      "<sound id=\"3\" value=\"6\" /></soundconfig>");
  // The sound volume starts at 7, so the 6 checked below can come only from the section read next.
  CDlgSystem_SoundConfig* sound = soundPage(1, 1, 8, 7);
  sound->readConfig(sounds.RootElement());
  EXPECT_EQ(sound->keptValue(CDlgSystem_SoundConfig::kSoundVolume), 6);
  for (const char* line :
       {"[CDlgSystem_ChatConfig::readConfig] chat id 10 outside 0..9, skipped.",
        "[CDlgSystem_ChatConfig::readConfig] chat id -1 outside 0..9, skipped.",
        "[CDlgSystem_SoundConfig::readConfig] sound id 4 outside 0..3, skipped.",
        "[CDlgSystem_SoundConfig::readConfig] sound id -3 outside 0..3, skipped."})
    EXPECT_TRUE(log.contains(line)) << line;
}

}  // namespace
}  // namespace hud_tests
