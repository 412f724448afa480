// The emoticon panel: "face.xml" read into the grid, the face list and the
// rich-text log's face table; a click appending a face's code; the
// tooltip's zoom; the target edit box; the close button.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "chat_input_fixture.h"
#include "orvix/engine/gui/gui_cell.h"
#include "orvix/engine/gui/gui_editlog.h"
#include "orvix/engine/gui/gui_prompt.h"
#include "support/cannot_run.h"

namespace client::dialogs::test {
namespace {

// Five faces (the third and fifth share a code) and two elements that
// lack "str" or "file".
const char* const kChatFaceFile =
    "<root>"
    "<face id=\"11\" str=\"smile\" file=\"face/smile.png\" uv=\"0.5,0.25,0.75,1\" width=\"24\" "
    "height=\"20\"/>"
    "<face str=\"cry\" file=\"face/cry.png\"/>"
    "<face id=\"13\" str=\"wink\" file=\"face/wink.png\"/>"
    "<face id=\"14\" file=\"face/nameless.png\"/>"
    "<face id=\"15\" str=\"fileless\"/>"
    "<face id=\"16\" str=\"laugh\" file=\"face/laugh.png\" uv=\"bad\"/>"
    "<face id=\"17\" str=\"wink\" file=\"face/wink2.png\"/>"
    "</root>";

class ChatFaceTest : public ChatInputTest {
 public:
  // The file has to be in place before the first panel() call, because the faces are read when the
  // panel instance is created. A test that wants other bytes or another layout must write them
  // before that call, or destroy the instance first.
  void SetUp() override {
    ChatInputTest::SetUp();
    writeData("face.xml", kChatFaceFile);
  }
  // Looks the instance up on each call, so a test may destroy the panel and call this again; a
  // reference kept across destroy() would dangle.
  CDlgChatFace& panel() { return *CDlgChatFace::Instance(); }
  orvix::engine::Widget* grid() { return panel().findCtrl("chatface.cell.icon"); }
};

TEST_F(ChatFaceTest, TheFileFillsTheListTheTableAndTheGrid) {
  // Of the seven elements, the one without "str" and the one without "file" are dropped and take
  // no index. What remains, in file order, is smile, cry, wink, laugh, wink.
  const std::vector<FaceInfo> faces = ReadFaceFile();
  ASSERT_EQ(faces.size(), 5u);
  EXPECT_EQ(faces[0].uv, (std::array<float, 4>{0.5f, 0.25f, 0.75f, 1.0f}));
  EXPECT_EQ(faces[0].width, 24);
  EXPECT_EQ(faces[0].height, 20);
  EXPECT_EQ(faces[1].iconId, 11) << "an element without id keeps the previous one's";
  EXPECT_EQ(faces[1].uv, (std::array<float, 4>{0, 0, 1, 1}));
  EXPECT_EQ(faces[1].width, 32);
  EXPECT_EQ(faces[3].code, "laugh");
  EXPECT_EQ(faces[3].iconId, 16);
  EXPECT_EQ(faces[3].uv, (std::array<float, 4>{0, 0, 1, 1})) << "an unreadable uv is the default";

  // The list keeps the repeated "wink", since a position in it is also the slot in the grid: slot
  // 3 is "laugh". The map below is keyed by code, so five list entries give four there.
  EXPECT_EQ(panel().faceList(),
            (std::vector<std::string>{"smile", "cry", "wink", "laugh", "wink"}));
  EXPECT_EQ(panel().faces().size(), 4u) << "one entry per code";
  auto* cells = dynamic_cast<orvix::engine::GUI_cell*>(grid());
  ASSERT_NE(cells, nullptr);
  EXPECT_FALSE(cells->getCanDrag());
  for (int32_t slot = 0; slot < 5; ++slot) EXPECT_NE(cells->getItemAt(slot), nullptr) << slot;
  // The table is keyed by the bare code; the "#" seen in the edit box and the tooltip is not part
  // of the key.
  const orvix::engine::FaceEntry* smile = orvix::engine::FaceTable::instance().findFace(u"smile");
  ASSERT_NE(smile, nullptr);
  EXPECT_EQ(smile->file, "face/smile.png");
  EXPECT_EQ(smile->width, 24);
  EXPECT_EQ(orvix::engine::FaceTable::instance().findFace(u"fileless"), nullptr);
  orvix::engine::Widget* zoom = panel().findCtrl("chatface.label.roomin");
  ASSERT_NE(zoom, nullptr);
  EXPECT_FALSE(zoom->isShown());
}

TEST_F(ChatFaceTest, AFaceClickAppendsItsCodeAndFocusesTheTarget) {
  chat().activateInput();
  edit()->setCaption("hi");
  panel().showFor(edit(), true);
  // Focus is taken away after the panel is shown, so the focus check further down can only pass if
  // the click itself gave it back.
  root_->setFocus(nullptr);
  // Slot 3 holds "laugh", so "#laugh" goes behind the "hi" already typed. A result of 2 means the
  // event was handled, 0 that it was not.
  EXPECT_EQ(sendEvent(panel(), orvix::engine::kEventClick, grid(), 3), 2);
  EXPECT_EQ(editText(), "hi#laugh");
  EXPECT_TRUE(chat().haveFocus());
  // The faces fill slots 0 to 4, so 5 is the first empty one. The right click after it hits a
  // filled slot and is still refused, and the text must be unchanged after both.
  EXPECT_EQ(sendEvent(panel(), orvix::engine::kEventClick, grid(), 5), 0)
      << "an empty slot beyond the faces";
  EXPECT_EQ(sendEvent(panel(), orvix::engine::kEventRightClick, grid(), 0), 0);
  EXPECT_EQ(editText(), "hi#laugh");
}

TEST_F(ChatFaceTest, ShowingWithoutTargetTakesTheChatInputHidingDropsIt) {
  chat();
  panel().Show(true, false);
  EXPECT_EQ(panel().target(), edit());
  CDlgChatFace::hide();
  EXPECT_FALSE(CDlgChatFace::isShow());
  EXPECT_EQ(panel().target(), nullptr);
  // Slot 0 does hold a face, so the 0 here comes from the dropped target and not from an empty
  // slot.
  EXPECT_EQ(sendEvent(panel(), orvix::engine::kEventClick, grid(), 0), 0) << "no target";
}

TEST_F(ChatFaceTest, TheCloseButtonHides) {
  panel().showFor(edit(), true);
  orvix::utils::AutoRef<orvix::engine::Widget> close = panel().getWindow()->getCloseButton();
  if (!close) ORVIX_TEST_CANNOT_RUN("the test style gives windows no close button");
  EXPECT_EQ(sendEvent(panel(), orvix::engine::kEventClick, close.get()), 2);
  EXPECT_FALSE(CDlgChatFace::isShow());
}

TEST_F(ChatFaceTest, ASlotsTooltipNamesTheCodeAndZoomsTheImage) {
  orvix::engine::SuPrompt content;
  // The second argument is the slot the tooltip is asked for; slot 0 is "smile".
  panel().setPromptTarget(grid(), 0, 0);
  ASSERT_TRUE(panel().OnPrompt(grid(), &content));
  ASSERT_EQ(content.lines.size(), 1u);
  EXPECT_EQ(content.lines[0].text, u"#smile");
  orvix::engine::Widget* zoom = panel().findCtrl("chatface.label.roomin");
  EXPECT_TRUE(zoom->isShown());
  EXPECT_EQ(zoom->getImageName(), "face/smile.png");
  // A fresh prompt is used so that the empty check is not confused by the line added for slot 0.
  // The refused slot 7 adds nothing, and it also leaves the zoom as the earlier call set it.
  orvix::engine::SuPrompt beyond;
  panel().setPromptTarget(grid(), 7, 0);
  EXPECT_FALSE(panel().OnPrompt(grid(), &beyond));
  EXPECT_TRUE(beyond.lines.empty());
  EXPECT_TRUE(zoom->isShown()) << "the zoom stays";
}

TEST_F(ChatFaceTest, AMissingFileOrRootLeavesThePanelEmpty) {
  // The second input is well formed and holds a complete face, but its root is "faces" and not
  // "root", so nothing may be read from it.
  for (const char* bytes : {"", "<faces><face str=\"a\" file=\"b\"/></faces>"}) {
    // Without this the second pass would look at the panel built from the first input, as a living
    // instance does not read the file again.
    CDlgChatFace::destroy();
    writeData("face.xml", bytes);
    EXPECT_TRUE(panel().faceList().empty()) << bytes;
    EXPECT_EQ(sendEvent(panel(), orvix::engine::kEventClick, grid(), 0), 0);
  }
}

TEST_F(ChatFaceTest, WithoutTheZoomLabelTheTooltipStillNamesTheFace) {
  // Written before the first panel() call, so the panel is built from the layout that lacks the
  // label.
  writeLayout("chatface.xml", ChatFaceLayout(false));
  orvix::engine::SuPrompt content;
  panel().setPromptTarget(grid(), 1, 0);
  ASSERT_TRUE(panel().OnPrompt(grid(), &content));
  ASSERT_EQ(content.lines.size(), 1u);
  EXPECT_EQ(content.lines[0].text, u"#cry");
}

TEST_F(ChatFaceTest, WithoutTheGridTheFacesAreReadAndClicksDoNothing) {
  orvix::test::LayoutControl window{"window", "chatface", {0, 0, 200, 120}};
  writeLayout("chatface.xml", orvix::test::WriteAttributeLayout({window}));
  EXPECT_EQ(panel().faceList().size(), 5u);
  EXPECT_NE(orvix::engine::FaceTable::instance().findFace(u"cry"), nullptr);
  // A target is set on purpose: the 0 returned below then comes from the absent grid and not from
  // an absent target.
  panel().showFor(edit(), true);
  EXPECT_EQ(sendEvent(panel(), orvix::engine::kEventClick, nullptr, 0), 0);
}

}  // namespace
}  // namespace client::dialogs::test
