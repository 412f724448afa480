// The sample's emote data read back through the client's own readers: the
// action grid's entries of actionicon.xml through the grid's reader, each
// with both words; and the string table's keys of the emote book, the
// action grid and the appearance change; the role's look with the hair
// styles and colours the appearance change steps through.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "client/characters/char_model_config.h"
#include "client/data/data_files.h"
#include "client/data/string_res.h"
#include "client/data/text_format.h"
#include "client/dialogs/social/action_icons.h"
#include "mounted_config.h"
#include "orvix/kernel/kernel_server.h"
#include "orvix/kernel/vfs/vfs.h"
#include "sample_tree.h"

namespace orvix::sample {
namespace {

// Two faces (the second the stand-in's face 3), then two actions (the
// first the stand-in's action 5, with the interface sound); no entry is
// kept to VIP players and no chat word performs two entries.
TEST(ClientSampleEmotes, TheActionIconsReadBackAsTwoFacesAndTwoActions) {
  test::SampleTree tree;
  ASSERT_TRUE(tree.ok()) << tree.error();
  std::vector<client::dialogs::ActionIcon> entries;
  ASSERT_TRUE(
      client::dialogs::ParseActionIcons(tree.served("/data/config/actionicon.xml"), entries));
  struct Row {
    uint16_t icon;
    uint8_t action;
    bool isAction;
    uint16_t sound;
    const char* word;
    const char* word2;
  } rows[] = {{6201, 1, false, 0, "smile", "grin"},
              {6202, 3, false, 0, "frown", "sulk"},
              {6203, 5, true, 6, "wave", "hello"},
              {6204, 2, true, 0, "bow", "greet"}};
  ASSERT_EQ(entries.size(), std::size(rows));
  std::set<std::string> words;
  for (size_t i = 0; i < entries.size(); ++i) {
    SCOPED_TRACE(i);
    const client::dialogs::ActionIcon& entry = entries[i];
    EXPECT_EQ(entry.icon, rows[i].icon);
    EXPECT_EQ(entry.action, rows[i].action);
    EXPECT_EQ(entry.isAction(), rows[i].isAction);
    EXPECT_EQ(entry.flags & client::dialogs::ActionIcon::kVip, 0);
    EXPECT_EQ(entry.sound, rows[i].sound);
    EXPECT_EQ(entry.word, rows[i].word);
    EXPECT_EQ(entry.word2, rows[i].word2);
    EXPECT_TRUE(words.insert(entry.word).second) << entry.word;
    EXPECT_TRUE(words.insert(entry.word2).second) << entry.word2;
  }
}

// The role's look (1, the stand-in's) offers two hair styles and three
// hair colours, each named and no two by one name.
TEST(ClientSampleEmotes, TheRolesLookOffersTwoHairStylesAndThreeColours) {
  test::SampleTree tree;
  ASSERT_TRUE(tree.ok()) << tree.error();
  client::characters::ResetCharModelConfigForTest();
  ASSERT_TRUE(
      client::characters::LoadCharModelConfigText(tree.served("/data/config/charlook.xml")));
  const client::characters::CharModelConfig* look = client::characters::GetModelConfig(1);
  ASSERT_NE(look, nullptr);
  std::vector<std::string> styles, colours;
  for (const auto& style : look->_detail.hairStyles) styles.push_back(style.desc);
  for (const auto& colour : look->_detail.hairColors) colours.push_back(colour.desc);
  client::characters::ResetCharModelConfigForTest();
  EXPECT_EQ(styles, (std::vector<std::string>{"Short", "Long"}));
  EXPECT_EQ(colours, (std::vector<std::string>{"Brown", "Fair", "Red"}));
}

using SampleEmoteTextsTest = test::SampleConfigTest;

// Each hint is there without a mark; the page label and the grid's
// tooltips take their word and show it, within the bytes the book formats
// into.
TEST_F(SampleEmoteTextsTest, TheEmoteKeysTakeTheirValues) {
  auto table = std::make_unique<cvdata::StringRes>();
  table->load();
  for (const char* key : {"EMOTE_NOT_FOUND", "ALREADY_HAVE_EMOTE", "STRING_ERROR_FACE",
                          "CURRENT_STATE_CANNT_USE_ACTION", "SHELLCHANG_NOT_ITEM"}) {
    ASSERT_NE(table->findEntry(key), nullptr) << key;
    EXPECT_EQ(std::string(table->getString(key)).find('%'), std::string::npos) << key;
  }
  const std::string word(30, 'w');
  for (const char* key : {"SKILL_PAGE_FORMAT", "STRING_FACE", "STRING_ACTION"}) {
    SCOPED_TRACE(key);
    ASSERT_NE(table->findEntry(key), nullptr);
    std::string text;
    EXPECT_LE(cvdata::FormatChecked(text, 127, table->getString(key), {word}), 127u);
    EXPECT_EQ(text.find('%'), std::string::npos) << text;
    EXPECT_NE(text.find(word), std::string::npos) << text;
  }
  EXPECT_NE(std::string(table->getString("STRING_FACE")), table->getString("STRING_ACTION"));
}
}  // namespace
}  // namespace orvix::sample
