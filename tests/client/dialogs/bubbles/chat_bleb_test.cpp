// The speech bubbles headless: the bubble layout in the GUI folder, test
// characters at given head points and depths found through the services,
// and a view of a given size. Sizes of a one-character line, the category
// and key by kind, placement and hiding, removal by age and by a speaker
// gone, and the pool reused after clear without a layout read again.
#include "client/dialogs/social/bubbles/chat_bleb.h"

#include <gtest/gtest.h>

#include <map>
#include <utility>
#include <vector>

#include "client/characters/client_char_base.h"
#include "client/dialogs/dialogs_fixture.h"
#include "support/counting_fs.h"
#include "support/late_fs.h"
#include "support/layout_writer.h"

namespace client::dialogs::test {
namespace {

using client::characters::CClientCharBase;
using orvix::kernel::bxMPID;

std::string BubbleLayout() {
  orvix::test::LayoutControl root{"window", "chat_bleb", {0, 0, 300, 140}};
  orvix::test::LayoutControl frame{"window", "chat_bleb.window.window", {0, 0, 300, 110}};
  root.children.push_back(frame);
  root.children.push_back({"editlog", "char_bleb.editlog.msg", {5, 5, 290, 100}});
  root.children.push_back({"window", "chat_bleb.window.tail", {0, 107, 29, 23}});
  return orvix::test::WriteAttributeLayout({root});
}

class Speaker : public CClientCharBase {
 public:
  Speaker(int32_t kind, bxMPID id, int32_t x, int32_t y, float depth) : CClientCharBase(0) {
    _nCharType = kind;
    MPID = id;
    place(x, y, depth);
  }
  void place(int32_t x, int32_t y, float depth) {
    _nHeadScreenX = x;
    _nHeadScreenY = y;
    _fScreenZ = depth;
  }
};

bxMPID id(uint32_t key, uint32_t index = 0) {
  bxMPID mpid;
  mpid.key = key;
  mpid.index = index;
  return mpid;
}

class ChatBlebTest : public DialogsTest {
 protected:
  void SetUp() override {
    DialogsTest::SetUp();
    writeLayout(DlgChatBleb::kLayout, BubbleLayout());
    SpeechBubbleServices s;
    s.speaker = [this](int32_t category, const bxMPID& key) -> CClientCharBase* {
      const auto found = present.find({category, key});
      return found != present.end() ? found->second : nullptr;
    };
    s.viewSize = [this] { return view; };
    SetSpeechBubbleServices(std::move(s));
  }
  void TearDown() override {
    bubbles.reset();
    SetSpeechBubbleServices({});
    DialogsTest::TearDown();
  }
  void enter(int32_t category, const bxMPID& key, CClientCharBase& c) {
    present[{category, key}] = &c;
  }

  std::unique_ptr<ChatBleb> bubbles = std::make_unique<ChatBleb>();
  std::map<std::pair<int32_t, bxMPID>, CClientCharBase*> present;
  std::pair<int32_t, int32_t> view{800, 600};
};

TEST_F(ChatBlebTest, OneCharacterLineGetsTheLeastFrame) {
  Speaker ada(1, id(7), 400, 300, 0.5f);
  bubbles->show("a", ada, 0);
  const DlgChatBleb* bubble = bubbles->bubble(0, id(7));
  ASSERT_NE(bubble, nullptr);
  EXPECT_EQ(bubble->frameWidth(), 41);
  EXPECT_EQ(bubble->textWidth(), 31);
  ASSERT_NE(bubble->pointer(), nullptr);
  ASSERT_NE(bubble->frame(), nullptr);
  ASSERT_NE(bubble->text(), nullptr);
  EXPECT_EQ(bubble->pointer()->getRect()[0], 6);
  EXPECT_EQ(bubble->pointer()->getRect()[1], bubble->textHeight() + 7);
  EXPECT_EQ(bubble->frame()->getWidth(), 41);
  EXPECT_EQ(bubble->frame()->getHeight(), bubble->textHeight() + 10);
  EXPECT_EQ(bubble->text()->getWidth(), 31);
  EXPECT_TRUE(bubble->isShow());
}

// (kind, extra key) -> category and key.
TEST_F(ChatBlebTest, CategoryAndKeyFollowTheKind) {
  struct Case {
    int32_t kind;
    int32_t category;
    bool byExtraKey;
  };
  const Case cases[] = {{1, 0, false}, {0, 0, false}, {2, 2, false}, {3, 1, false},
                        {5, 4, true},  {6, 5, false}, {4, 0, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    Speaker speaker(c.kind, id(11, 12), 100, 100, 0.0f);
    EXPECT_EQ(ChatBleb::categoryOf(c.kind), c.category);
    EXPECT_EQ(ChatBleb::keyOf(speaker, 99), c.byExtraKey ? id(99, 0) : id(11, 12));
    bubbles->show("hi", speaker, 99);
    EXPECT_NE(bubbles->bubble(c.category, ChatBleb::keyOf(speaker, 99)), nullptr);
    bubbles->clear();
  }
}

// (head point, depth, view size) -> shown, and the window's place.
TEST_F(ChatBlebTest, PlacedOverTheHeadInsideTheViewOnly) {
  struct Case {
    int32_t x, y;
    float depth;
    std::pair<int32_t, int32_t> view;
    bool shown;
    bool yPlusTextHeight = false;  // y is given above the text's height
  };
  const Case cases[] = {
      {400, 300, 0.5f, {800, 600}, true},
      {400, 300, 1.0f, {800, 600}, true},         // on the camera's plane: still in front
      {400, 300, 1.01f, {800, 600}, false},       // behind the camera
      {-22, 300, 0.5f, {800, 600}, false},        // right edge at -1
      {-21, 300, 0.5f, {800, 600}, true},         // right edge at 0
      {820, 300, 0.5f, {800, 600}, true},         // left edge on the view's width
      {821, 300, 0.5f, {800, 600}, false},        // left edge past it
      {400, 23, 0.5f, {800, 600}, true},          // the frame's bottom on the view's top
      {400, 22, 0.5f, {800, 600}, false},         // above the view
      {400, 633, 0.5f, {800, 600}, true, true},   // top on the view's height
      {400, 634, 0.5f, {800, 600}, false, true},  // top below it
      {100, 100, 0.5f, {50, 50}, false},          // a smaller view
  };
  Speaker probe(1, id(3), 0, 0, 0.0f);
  bubbles->show("a", probe, 0);
  const int32_t textHeight = bubbles->bubble(0, id(3))->textHeight();
  bubbles->clear();
  for (const Case& c : cases) {
    const int32_t y = c.y + (c.yPlusTextHeight ? textHeight : 0);
    SCOPED_TRACE(testing::Message() << c.x << "," << y << " z " << c.depth);
    view = c.view;
    Speaker speaker(1, id(3), c.x, y, c.depth);
    bubbles->show("a", speaker, 0);
    const DlgChatBleb* bubble = bubbles->bubble(0, id(3));
    ASSERT_NE(bubble, nullptr);
    EXPECT_EQ(bubble->isShow(), c.shown);
    if (c.shown) {
      const int32_t* rect = bubble->getWindow()->getRect();
      EXPECT_EQ(rect[0], c.x - 41 / 2);
      EXPECT_EQ(rect[1], y - (textHeight + 10) - 23);
    }
    bubbles->clear();
  }
}

TEST_F(ChatBlebTest, RemovedAtThreeSecondsAndWhenTheSpeakerLeaves) {
  Speaker ada(1, id(1), 200, 200, 0.0f);
  Speaker bob(1, id(2), 300, 200, 0.0f);
  enter(0, id(1), ada);
  enter(0, id(2), bob);
  bubbles->show("one", ada, 0);
  bubbles->update(2.0f);
  bubbles->show("again", ada, 0);  // a fresh age
  bubbles->show("two", bob, 0);
  bubbles->update(2.5f);
  ASSERT_NE(bubbles->bubble(0, id(1)), nullptr);
  bubbles->update(0.5f);  // both reach 3.0 s now
  EXPECT_EQ(bubbles->bubble(0, id(1)), nullptr);
  EXPECT_EQ(bubbles->bubble(0, id(2)), nullptr);
  EXPECT_EQ(bubbles->freeCount(), 2u);

  bubbles->show("back", ada, 0);
  bubbles->show("hello", bob, 0);
  present.erase({0, id(2)});
  bubbles->update(0.1f);
  EXPECT_NE(bubbles->bubble(0, id(1)), nullptr);
  EXPECT_EQ(bubbles->bubble(0, id(2)), nullptr);
  // Kind 5 has no lookup: its bubble goes at the next update.
  Speaker mount(5, id(9), 100, 100, 0.0f);
  bubbles->show("neigh", mount, 4);
  ASSERT_NE(bubbles->bubble(4, id(4)), nullptr);
  bubbles->update(0.0f);
  EXPECT_EQ(bubbles->bubble(4, id(4)), nullptr);
  EXPECT_EQ(bubbles->createdCount(), 2u);
}

TEST_F(ChatBlebTest, UpdateFollowsTheMovingHead) {
  Speaker ada(1, id(1), 200, 200, 0.0f);
  enter(0, id(1), ada);
  bubbles->show("a", ada, 0);
  ada.place(250, 260, 0.0f);
  bubbles->update(0.1f);
  const DlgChatBleb* bubble = bubbles->bubble(0, id(1));
  ASSERT_NE(bubble, nullptr);
  EXPECT_EQ(bubble->getWindow()->getRect()[0], 250 - 20);
  EXPECT_EQ(bubble->getWindow()->getRect()[1], 260 - (bubble->textHeight() + 10) - 23);
  ada.place(250, 260, 2.0f);
  bubbles->update(0.1f);
  EXPECT_FALSE(bubble->isShow());
  ada.place(250, 260, 0.0f);
  bubbles->update(0.1f);
  EXPECT_TRUE(bubble->isShow());
}

// After clear, the last freed bubble is the next one used, and no layout
// is read for it.
TEST_F(ChatBlebTest, ClearPoolsTheBubblesForTheNextShow) {
  Speaker ada(1, id(1), 200, 200, 0.0f);
  Speaker bob(3, id(2), 300, 200, 0.0f);
  bubbles->show("one", ada, 0);
  bubbles->show("two", bob, 0);
  const DlgChatBleb* last = bubbles->bubble(1, id(2));
  bubbles->clear();
  EXPECT_EQ(bubbles->shownCount(), 0u);
  EXPECT_EQ(bubbles->freeCount(), 2u);
  EXPECT_FALSE(last->isShow());

  orvix::test::AbstractFsMount<orvix::test::CountingFS> counted("/data/gui");
  ASSERT_NE(counted.fs(), nullptr);
  ASSERT_TRUE(counted.fs()->put("/chat_bleb.xml", BubbleLayout()));
  Speaker cid(1, id(5), 100, 200, 0.0f);
  bubbles->show("three", cid, 0);
  EXPECT_EQ(bubbles->bubble(0, id(5)), last);
  EXPECT_EQ(counted.fs()->opens, 0);
  EXPECT_EQ(bubbles->createdCount(), 2u);
  // A third speaker with the pool emptied of one: the other pooled one.
  Speaker dee(1, id(6), 100, 200, 0.0f);
  bubbles->show("four", dee, 0);
  bubbles->show("five", Speaker(1, id(8), 1, 200, 0.0f), 0);
  EXPECT_EQ(bubbles->createdCount(), 3u);
  EXPECT_EQ(counted.fs()->opens, 1);
}

}  // namespace
}  // namespace client::dialogs::test
