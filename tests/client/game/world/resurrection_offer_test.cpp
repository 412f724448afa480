// Another player's offer to resurrect the user: the question box with the
// string table's text, an offer from a player not in view, a second offer
// while the first box is open, the bytes of the two answers, and the
// messages the game object refuses.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "client/data/string_res.h"
#include "client/game/messages/resurrection_messages.h"
#include "entry_fixture.h"
#include "orvix/engine/gui/dialog_manager.h"
#include "orvix/engine/gui/gui_manager.h"
#include "orvix/engine/gui/gui_window.h"
#include "orvix/engine/gui/msgbox.h"
#include "orvix/engine/gui/text_convert.h"
#include "support/data_config_mount.h"
#include "support/temp_dir.h"

namespace cvgame::world::test {
namespace {

using orvix::engine::CMsgBox;
namespace wire = cvgame::msg;

// Sends encoded resurrection offers to the game object and checks the question box that comes up,
// the answer bytes and the notes left in `recorder_`. `SetUp` first puts a string table of one
// entry on disk and loads it, then builds the game. `offer` encodes a message and passes it to
// `receive`, after which the tests reach the box through `game_->resurrectionQuestion()` and
// answer it with `onOk` or `onCancel`. The string table, the open boxes and the game stage are
// process-wide, so `TearDown` has to leave no box behind.
class ResurrectionOfferTest : public WorldEntryTest {
 protected:
  void SetUp() override {
    // The directory is mounted and the file written before `load()`, which would otherwise have no
    // ACCEPT_RESURRENT_OR_NOT text to read.
    mount_ = std::make_unique<orvix::test::DataConfigMount>(disk_.path().string());
    ASSERT_TRUE(mount_->mounted());
    std::ofstream(disk_.path() / "stringres.xml", std::ios::binary)
        << "<root><string id=\"ACCEPT_RESURRENT_OR_NOT\" str=\"%s offers to raise you\"/></root>";
    cvdata::StringRes::instance().load();
    orvix::engine::RegisterGUIClasses();
    const int32_t screen[4] = {0, 0, 800, 600};
    orvix::engine::GUIManager::instance().setRect(screen);
    WorldEntryTest::SetUp();
    // Offers are taken up in this stage; under GAMESTAGE_SELECT the same bytes are answered with 0
    // and merely logged as ignored.
    client::view::SetGameStage(client::view::GAMESTAGE_GAME);
    // A dialog call is noted as name and operation, such as "DlgResurrentSelect:hide"; its number
    // is dropped.
    points_.dialogs.set([this](std::string_view name, std::string_view operation, int64_t) {
      recorder_.note(std::string(name) + ":" + std::string(operation));
      return int64_t{0};
    });
    log_.clear();
  }
  void TearDown() override {
    // Runs first, because the expectation below concerns the boxes left after the base class has
    // taken the game down.
    WorldEntryTest::TearDown();
    EXPECT_TRUE(CMsgBox::openBoxes().empty()) << "the game object takes its box with it";
    while (!CMsgBox::openBoxes().empty())
      orvix::engine::CDlgMgr::instance().destroyDialog(CMsgBox::openBoxes().front());
    // The file goes before the reload, or `load()` would read the same text again; the mount is
    // released after both.
    std::filesystem::remove(disk_.path() / "stringres.xml");
    cvdata::StringRes::instance().load();
    mount_.reset();
  }
  // Returns what the handler answers. The key travels in word 0 and the index in word 1; swapped,
  // they would name a different player.
  int offer(const bxMPID& from) {
    wire::ResurrectByOther message;
    message.offering.words[0] = from.key;
    message.offering.words[1] = from.index;
    wire::Bytes bytes;
    wire::encode(message, bytes);
    return receive(bytes);
  }
  static std::string textOf(const CMsgBox* box) {
    return orvix::engine::WideToInternal(box->text().c_str());
  }

  orvix::test::TempDir disk_;
  std::unique_ptr<orvix::test::DataConfigMount> mount_;
};

TEST_F(ResurrectionOfferTest, AnOfferAsksByNameOrWithAnEmptyTextAndHidesTheDeathDialog) {
  NotedPlayer* helper = addPlayer("Aldo", 7);
  struct Case {
    const char* name;
    bxMPID from;
    const char* text;
  };
  // No player was added as {99, 1}, so there is no name to fill in: the box still opens, but with
  // no text at all.
  const Case cases[] = {
      {"a player in view", helper->MPID, "Aldo offers to raise you"},
      {"a player not in view", bxMPID{99, 1}, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    recorder_.calls.clear();
    ASSERT_EQ(offer(c.from), 0);
    CMsgBox* box = game_->resurrectionQuestion();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(textOf(box), c.text);
    EXPECT_TRUE(box->caption().empty());
    EXPECT_EQ(box->buttons(), 4u);
    EXPECT_EQ(recorder_.calls, std::vector<std::string>{"DlgResurrentSelect:hide"});
    // Answering closes the box, so the next case starts without one and doesn't run into the
    // replacement rule.
    box->onOk();
  }
}

TEST_F(ResurrectionOfferTest, ALongNameIsCutWithTheQuestionAt255Bytes) {
  NotedPlayer* helper = addPlayer(std::string(300, 'n'), 7);
  ASSERT_EQ(offer(helper->MPID), 0);
  ASSERT_NE(game_->resurrectionQuestion(), nullptr);
  // The name and the 20 bytes of " offers to raise you" make 320. The cut at 255 falls inside the
  // name, so nothing of the question remains.
  EXPECT_EQ(textOf(game_->resurrectionQuestion()), std::string(255, 'n'));
  game_->resurrectionQuestion()->onOk();
}

TEST_F(ResurrectionOfferTest, ASecondOfferReplacesTheOpenBox) {
  NotedPlayer* first = addPlayer("Aldo", 7);
  NotedPlayer* second = addPlayer("Bea", 8);
  ASSERT_EQ(offer(first->MPID), 0);
  CMsgBox* earlier = game_->resurrectionQuestion();
  ASSERT_NE(earlier, nullptr);
  ASSERT_EQ(offer(second->MPID), 0);
  // A count of 1 proves that the earlier box was closed, not just covered by the new one.
  ASSERT_EQ(CMsgBox::openBoxes().size(), 1u);
  CMsgBox* later = game_->resurrectionQuestion();
  ASSERT_NE(later, nullptr);
  EXPECT_EQ(CMsgBox::openBoxes().front(), later);
  EXPECT_EQ(textOf(later), "Bea offers to raise you");
  // A box that is open but hidden stays; the new one is asked beside it.
  later->Show(false, false);
  ASSERT_EQ(offer(first->MPID), 0);
  // The hidden box still counts as open, so neither is lost. The loop below ends because
  // `onCancel` takes the front box off the list.
  EXPECT_EQ(CMsgBox::openBoxes().size(), 2u);
  while (!CMsgBox::openBoxes().empty()) CMsgBox::openBoxes().front()->onCancel();
}

TEST_F(ResurrectionOfferTest, TheAnswersSendTheirBytesAndForgetTheBox) {
  struct Case {
    const char* name;
    bool accept;
    std::vector<uint8_t> sent;
    std::vector<std::string> dialogs;
  };
  const Case cases[] = {
      {"accept", true, {0x86, 0x04, 1}, {}},
      {"decline", false, {0x86, 0x04, 0}, {"DlgResurrentSelect:show"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_EQ(offer(bxMPID{99, 1}), 0);
    CMsgBox* box = game_->resurrectionQuestion();
    ASSERT_NE(box, nullptr);
    // Cleared after the offer, which itself notes the hiding of the death dialog; what follows
    // belongs to the answer.
    connection_.sent.clear();
    recorder_.calls.clear();
    if (c.accept)
      box->onOk();
    else
      box->onCancel();
    ASSERT_EQ(connection_.sent.size(), 1u);
    EXPECT_EQ(connection_.sent[0], c.sent);
    std::vector<std::string> dialogs;
    // `rfind` with position 0 is a prefix test. Notes starting with "net:" are left out, so
    // declining leaves just "DlgResurrentSelect:show".
    for (const std::string& call : recorder_.calls)
      if (call.rfind("net:", 0) != 0) dialogs.push_back(call);
    EXPECT_EQ(dialogs, c.dialogs);
    EXPECT_EQ(game_->resurrectionQuestion(), nullptr);
    EXPECT_EQ(game_->m_pResurrectBox, nullptr);
    EXPECT_TRUE(CMsgBox::openBoxes().empty());
  }
}

TEST_F(ResurrectionOfferTest, AShortOfferAndOneOutsideTheGameAskNothing) {
  recorder_.calls.clear();
  wire::Bytes bytes;
  wire::encode(wire::ResurrectByOther{}, bytes);
  // A whole offer has 10 bytes; dropping the last gives the 9 in the log line.
  bytes.pop_back();
  EXPECT_EQ(receive(bytes), -1);
  EXPECT_EQ(logged("[GMA2C_RESURRENT_BY_OTHER] bad length 9\r\n"), 1u);
  EXPECT_TRUE(CMsgBox::openBoxes().empty());
  client::view::SetGameStage(client::view::GAMESTAGE_SELECT);
  EXPECT_EQ(offer(bxMPID{99, 1}), 0);
  EXPECT_EQ(logged(kGameStageIgnored), 1u);
  EXPECT_TRUE(CMsgBox::openBoxes().empty());
  // `recorder_` was cleared once at the top, so this covers both offers: neither touched the death
  // dialog.
  EXPECT_TRUE(recorder_.calls.empty());
}

TEST_F(ResurrectionOfferTest, TheGameObjectTakesAnOpenBoxWithIt) {
  ASSERT_EQ(offer(bxMPID{99, 1}), 0);
  ASSERT_EQ(CMsgBox::openBoxes().size(), 1u);
  // Destroyed here with the box still unanswered, so the closing can be checked apart from the
  // fixture's teardown.
  game_.reset();
  EXPECT_TRUE(CMsgBox::openBoxes().empty());
}

}  // namespace
}  // namespace cvgame::world::test
