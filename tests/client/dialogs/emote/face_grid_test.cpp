// The action grid: the entries of "actionicon.xml", the cells, the face
// and action request, the command words and the server's 426.
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "client/characters/client_char_player.h"
#include "client/dialogs/social/face_dialog.h"
#include "client/hud/actionbar/action_bar_info.h"
#include "emote_fixture.h"
#include "orvix/engine/gui/gui_prompt.h"
#include "support/data_config_mount.h"
#include "support/temp_dir.h"

namespace client::dialogs::test {
namespace {

using Bytes = std::vector<uint8_t>;

// The sound is always written, 0 by default, while icon, action, type and both words have to be
// given.
std::string IconElement(int icon, int action, int type, const std::string& word,
                        const std::string& word2, int sound = 0) {
  return "<actionicon icon=\"" + std::to_string(icon) + "\" action=\"" + std::to_string(action) +
         "\" type=\"" + std::to_string(type) + "\" sound=\"" + std::to_string(sound) +
         "\" prompt=\"" + word + "\" prompt2=\"" + word2 + "\"/>";
}

// Entries 0..7: faces at even indexes, actions at odd ones, action id =
// index + 1, icon 500 + index; entry 4's second word and entry 7's first
// word are both "wave"; entry 2 has sound 9.
std::string WholeIconFile() {
  // An odd index gives type 1, an action. Entry 2 is thus a face with icon 502, action id 3 and
  // sound 9, and entry 7 an action with icon 507 and id 8.
  std::string text = "<root>";
  for (int i = 0; i < 8; ++i) {
    std::string word = "w" + std::to_string(i);
    std::string word2 = "v" + std::to_string(i);
    if (i == 4) word2 = "wave";
    if (i == 7) word = "wave";
    text += IconElement(500 + i, i + 1, i % 2, word, word2, i == 2 ? 9 : 0);
  }
  return text + "</root>";
}

// Adds the grid's own layout, icon file and services to the emote fixture. The grid reads the icon
// file when it is built, so a test may rewrite the file until its first call of grid().
class FaceGridTest : public EmoteTest {
 public:
  void SetUp() override {
    EmoteTest::SetUp();
    orvix::test::LayoutControl window{"window", "face", {0, 0, 200, 120}};
    window.children.push_back({"cell", "face.cell.action", {4, 4, 192, 112}});
    writeLayout("face.xml", orvix::test::WriteAttributeLayout({window}));
    data_ = std::make_unique<orvix::test::DataConfigMount>(config_.root());
    ASSERT_TRUE(data_->mounted());
    writeIcons(WholeIconFile());
    EmoteServices services;
    services.send = [this](const uint8_t* bytes, uint32_t length) {
      sent.emplace_back(bytes, bytes + length);
    };
    services.showHint = [this](const char* key) { hints.emplace_back(key); };
    services.formatText = [](const char* key, const std::string& argument) {
      return std::string(key) + " " + argument;
    };
    services.userActionTimed = [this] { return timed; };
    services.userForbidsActions = [this] { return forbidden; };
    // The tag is the number of sounds played so far, so the first is 1 and none is ever 0, the
    // value that soundPlaying takes as no sound at all.
    services.playUserSound = [this](uint16_t sound) {
      sounds.push_back(sound);
      return static_cast<uint32_t>(sounds.size());
    };
    services.soundPlaying = [this](uint32_t tag) { return tag != 0 && tag == playing; };
    // Only a player whose id starts with the word 7 is found, and only once the test has made
    // "other".
    services.player = [this](const cvgame::msg::Mpid& id) -> client::characters::CClientCharBase* {
      return id.words[0] == 7 ? other.get() : nullptr;
    };
    SetEmoteServices(services);
  }
  // The grid goes first, while the player and the mounted folder still exist; the base then clears
  // the services that point to this object.
  void TearDown() override {
    CDlgFace::destroy();
    other.reset();
    data_.reset();
    EmoteTest::TearDown();
  }
  void writeIcons(const std::string& text) {
    // The stream is a temporary that closes at the end of the statement, so the file is complete
    // before the grid reads it. An older file is replaced.
    std::ofstream(config_.root() + "/actionicon.xml", std::ios::binary) << text;
  }
  CDlgFace& grid() {
    CDlgFace* dialog = CDlgFace::Instance();
    EXPECT_NE(dialog, nullptr);
    return *dialog;
  }

  // The services read these when they are called, so a test can change them between two calls on
  // the same grid.
  bool timed = false;
  bool forbidden = false;
  uint32_t playing = 0;
  std::vector<uint16_t> sounds;
  std::unique_ptr<client::characters::CClientCharPlayer> other;

 private:
  // Declared before the mount, and so destroyed after it: the folder outlives what points into it.
  orvix::test::TempDir config_;
  std::unique_ptr<orvix::test::DataConfigMount> data_;
};

// The file's order is the slot order, and each entry asks for its picture once. Action ids run one
// ahead of the index, so the entry at index 2 has id 3.
TEST_F(FaceGridTest, EntriesFillTheGridInFileOrder) {
  ASSERT_EQ(grid().entries().size(), 8u);
  EXPECT_EQ(grid().grid()->getItemCount(), 8);
  for (int32_t i = 0; i < 8; ++i) EXPECT_NE(grid().grid()->getItemAt(i), nullptr) << i;
  EXPECT_EQ(world_.icons, (std::vector<uint32_t>{500, 501, 502, 503, 504, 505, 506, 507}));
  const ActionIcon& third = grid().entries()[2];
  EXPECT_FALSE(third.isAction());
  EXPECT_EQ(third.action, 3);
  EXPECT_EQ(third.sound, 9);
  EXPECT_EQ(third.word, "w2");
  EXPECT_EQ(third.word2, "v2");
  EXPECT_TRUE(grid().entries()[1].isAction());
}

// "lines" is how many times the line must be added, since each broken entry logs its own.
struct FileCase {
  const char* name;
  std::string text;
  size_t entries;
  const char* line;
  int lines;
};

// A broken entry costs only itself: two entries without an icon log two lines, and the good one
// after them becomes entry 0. A file without a "root" element, or one that is not XML, gives an
// empty grid and one line.
TEST_F(FaceGridTest, AnEntryWithoutARequiredAttributeIsLoggedAndSkipped) {
  const std::string noWord2 = "<actionicon icon=\"1\" action=\"2\" type=\"0\" prompt=\"a\"/>";
  const std::string noIcon = "<actionicon action=\"2\" type=\"0\" prompt=\"a\" prompt2=\"b\"/>";
  const std::string vip =
      "<actionicon icon=\"1\" action=\"2\" type=\"3\" vip=\"1\" prompt=\"a\" prompt2=\"b\"/>";
  const std::vector<FileCase> cases = {
      {"without prompt2", "<root>" + IconElement(1, 2, 0, "x", "y") + noWord2 + "</root>", 1,
       "[CDlgFace::loadIcon] error in xml file.\r\n", 1},
      {"without icon", "<root>" + noIcon + noIcon + IconElement(1, 2, 1, "x", "y") + "</root>", 1,
       "[CDlgFace::loadIcon] error in xml file.\r\n", 2},
      {"vip and type bits", "<root>" + vip + "</root>", 1, "", 0},
      {"no root", "<other>" + IconElement(1, 2, 0, "x", "y") + "</other>", 0,
       "[CDlgFace::loadIcon]no root . \n", 1},
      {"not xml", "<root", 0, "[CDlgFace::loadIcon]no root . \n", 1},
  };
  for (const FileCase& c : cases) {
    SCOPED_TRACE(c.name);
    // The grid loads its file while it is being built, so it has to go before the new file can
    // take effect.
    CDlgFace::destroy();
    writeIcons(c.text);
    // Counted before grid() below builds the dialog, because that call is what writes the new
    // lines.
    const int before = std::string(c.line).empty() ? 0 : logLines(c.line);
    EXPECT_EQ(grid().entries().size(), c.entries);
    EXPECT_EQ(grid().grid()->getItemCount(), static_cast<int32_t>(c.entries));
    if (c.lines > 0) EXPECT_EQ(logLines(c.line), before + c.lines);
  }
  // The last case left a grid with no entries, so the entry found below can only come from calling
  // loadIcon on the living dialog.
  EXPECT_EQ(grid().entries().size(), 0u);
  writeIcons("<root>" + vip + "</root>");
  grid().loadIcon();
  ASSERT_EQ(grid().entries().size(), 1u);
  // The entry has type 3 and vip 1, and its flags must be exactly these two.
  EXPECT_EQ(grid().entries()[0].flags, ActionIcon::kIsAction | ActionIcon::kVip);
}

// Both entries have the id 3, so only the type decides the place: the third byte is the face, the
// fourth the action, and 0xFF fills the one not used.
TEST_F(FaceGridTest, AFaceSendsItsIdAsTheFaceAndAnActionAsTheAction) {
  writeIcons("<root>" + IconElement(1, 3, 0, "smile", "s") + IconElement(2, 3, 1, "bow", "b") +
             "</root>");
  grid().doFace(0);
  grid().doFace(1);
  EXPECT_EQ(sent, (std::vector<Bytes>{{0xA9, 0x01, 0x03, 0xFF}, {0xA9, 0x01, 0xFF, 0x03}}));
}

struct DoCase {
  const char* name;
  int index;
  bool timed;
  bool forbidden;
  std::vector<std::string> hints;
  bool sent;
};

// A bad index and a forbidden state each give their own hint, while a timed action refuses without
// one. The eight entries have indexes 0 to 7, so 8 is the first that is out of range.
TEST_F(FaceGridTest, DoFaceChecksTheIndexTheTimedActionAndTheState) {
  const std::vector<DoCase> cases = {
      {"index equal to the count", 8, false, false, {"STRING_ERROR_FACE"}, false},
      {"timed action", 0, true, false, {}, false},
      {"forbidden state", 0, false, true, {"CURRENT_STATE_CANNT_USE_ACTION"}, false},
      {"free", 0, false, false, {}, true},
  };
  for (const DoCase& c : cases) {
    SCOPED_TRACE(c.name);
    sent.clear();
    hints.clear();
    timed = c.timed;
    forbidden = c.forbidden;
    grid().doFace(static_cast<uint8_t>(c.index));
    EXPECT_EQ(hints, c.hints);
    EXPECT_EQ(sent.size(), c.sent ? 1u : 0u);
  }
}

// The first call plays sound 9 under tag 1. While tag 1 still plays the second call is silent, and
// once it has ended the third plays again. Entry 3 has sound 0 and plays nothing. The request goes
// out all four times, whatever the sound does.
TEST_F(FaceGridTest, TheEntrysSoundPlaysUnlessTheLastStillPlays) {
  grid().doFace(2);
  EXPECT_EQ(sounds, std::vector<uint16_t>{9});
  playing = 1;
  grid().doFace(2);
  EXPECT_EQ(sounds, std::vector<uint16_t>{9});
  playing = 0;
  grid().doFace(2);
  grid().doFace(3);
  EXPECT_EQ(sounds, (std::vector<uint16_t>{9, 9}));
  EXPECT_EQ(sent.size(), 4u);
}

struct WordCase {
  const char* word;
  Bytes request;  // empty: "STRING_ERROR_FACE"
};

// The search runs in entry order and compares both words of an entry before it moves on. "wave" is
// therefore entry 4, a face with id 5, and not entry 7, which would send 8 as an action.
TEST_F(FaceGridTest, ACommandWordPerformsTheFirstEntryWithEitherWord) {
  const std::vector<WordCase> cases = {
      {"wave", {0xA9, 0x01, 5, 0xFF}},  // entry 4's second word before entry 7's first
      {"w1", {0xA9, 0x01, 0xFF, 2}},
      {"v6", {0xA9, 0x01, 7, 0xFF}},
      {"nothing", {}},
  };
  for (const WordCase& c : cases) {
    SCOPED_TRACE(c.word);
    sent.clear();
    hints.clear();
    grid().doFaceByCommand(c.word);
    if (c.request.empty()) {
      EXPECT_TRUE(sent.empty());
      EXPECT_EQ(hints, std::vector<std::string>{"STRING_ERROR_FACE"});
    } else {
      EXPECT_EQ(sent, std::vector<Bytes>{c.request});
      EXPECT_TRUE(hints.empty());
    }
  }
  sent.clear();
  hints.clear();
  grid().doFaceByCommand("");
  // A null word is dropped without a hint, unlike a word that no entry has.
  grid().doFaceByCommand(nullptr);
  EXPECT_TRUE(sent.empty());
  EXPECT_TRUE(hints.empty());
}

// The whole grid is one widget, so the slot comes in data1. Slot 1 is an action with id 2, which
// goes into the fourth byte.
TEST_F(FaceGridTest, AClickOnTheGridPerformsTheSlotAndItsDragIsKind5) {
  orvix::engine::GUIEvent event;
  event.type = orvix::engine::kEventClick;
  event.widget = grid().grid();
  event.data1 = 1;
  EXPECT_EQ(grid().ProcessMsg(&event), 2);
  EXPECT_EQ(sent, std::vector<Bytes>{Bytes({0xA9, 0x01, 0xFF, 2})});
  client::hud::ActionBarInfo drag;
  ASSERT_TRUE(grid().getDragInfo(grid().grid(), 7, drag));
  EXPECT_EQ(drag._cType, client::hud::kBarAction);
  // The drag carries the entry's index, 7, and not its action id, which is 8.
  EXPECT_EQ(drag._wSkillId, 7);
  // Slot 8 is one past the last entry; it, a negative slot and a missing widget are all refused.
  EXPECT_FALSE(grid().getDragInfo(grid().grid(), 8, drag));
  EXPECT_FALSE(grid().getDragInfo(grid().grid(), -1, drag));
  EXPECT_FALSE(grid().getDragInfo(nullptr, 0, drag));
}

// The text key follows the entry's type and its argument is the entry's first word, joined by the
// fixture's formatText.
TEST_F(FaceGridTest, TheTooltipNamesTheEntryAsActionOrFace) {
  const std::vector<std::pair<int32_t, std::u16string>> cases = {{0, u"STRING_FACE w0"},
                                                                 {1, u"STRING_ACTION w1"}};
  for (const auto& [slot, line] : cases) {
    orvix::engine::SuPrompt prompt;
    // The target has to be set before OnPrompt, since the widget alone does not tell which of its
    // slots is meant.
    grid().setPromptTarget(grid().grid(), slot, 0);
    ASSERT_TRUE(grid().OnPrompt(grid().grid(), &prompt));
    ASSERT_EQ(prompt.lines.size(), 1u);
    EXPECT_EQ(prompt.lines[0].text, line);
  }
  orvix::engine::SuPrompt prompt;
  grid().setPromptTarget(grid().grid(), 8, 0);
  EXPECT_FALSE(grid().OnPrompt(grid().grid(), &prompt));
}

// The message holds its number in two bytes, the player's id in eight, then the face and the
// action. 0xFF in either place means none: an action alone leaves the model variant at 0, and a
// face alone sets it to 3 without calling the actor.
TEST_F(FaceGridTest, FaceActionPlaysTheActionAndSetsOnlyAGivenVariant) {
  other = std::make_unique<client::characters::CClientCharPlayer>(0);
  other->_nAvatarKind = 1;
  // The actor's spell function records only that it was called, so the test does not check which
  // action it was given.
  ASSERT_TRUE(
      RunChunk(lua_, "actor = {spell = function(self, v) table.insert(calls, 'spell') end}"));
  other->_objActor = LuaManager::getInstance()->getGlobals()["actor"];
  const Bytes actionOnly = {0xAA, 0x01, 7, 0, 0, 0, 1, 0, 0, 0, 0xFF, 5};
  EXPECT_EQ(grid().onA2CFaceAction(actionOnly.data(), 12), 0);
  EXPECT_EQ(TakeScriptCalls(lua_), "spell");
  EXPECT_EQ(other->_nModelVariant, 0);
  const Bytes faceOnly = {0xAA, 0x01, 7, 0, 0, 0, 1, 0, 0, 0, 3, 0xFF};
  EXPECT_EQ(grid().onA2CFaceAction(faceOnly.data(), 12), 0);
  EXPECT_EQ(other->_nModelVariant, 3);
  EXPECT_EQ(TakeScriptCalls(lua_), "");
  // Drops the player's hold on the Lua table before the global goes, so that nothing of the actor
  // stays in the shared state.
  other->_objActor = luabind::object();
  RunChunk(lua_, "actor = nil");
}

// Eleven bytes end after the face, so the action is missing. The message is refused as a whole:
// even the face 3, which did arrive, is not applied.
TEST_F(FaceGridTest, AShortFaceActionIsRefusedAndChangesNothing) {
  other = std::make_unique<client::characters::CClientCharPlayer>(0);
  other->_nAvatarKind = 1;
  const Bytes bytes = {0xAA, 0x01, 7, 0, 0, 0, 1, 0, 0, 0, 3};
  const int before = logLines("[GMA2C_FACE_ACTION] bad length 11");
  EXPECT_EQ(grid().onA2CFaceAction(bytes.data(), 11), 1);
  EXPECT_EQ(logLines("[GMA2C_FACE_ACTION] bad length 11"), before + 1);
  EXPECT_EQ(other->_nModelVariant, 0);
  // A full message for player 8, whom the service does not find, is answered with 0, and the
  // player with id 7 stays as it was.
  const Bytes unknown = {0xAA, 0x01, 8, 0, 0, 0, 1, 0, 0, 0, 3, 5};
  EXPECT_EQ(grid().onA2CFaceAction(unknown.data(), 12), 0);
  EXPECT_EQ(other->_nModelVariant, 0);
}

}  // namespace
}  // namespace client::dialogs::test
