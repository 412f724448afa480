// Layout keys of the edit box, the list box, the tree and the list view:
// the list view's repeating "columnsize", "lineheight", "linespacing" and
// "colspacing" (a missing "value" reads as 0) and "frameleave"; the edit
// box's limits and modes in both forms, where a negative limit of the
// attribute form leaves the limit as it was; the list box's item size,
// colours and selection switch; the tree's metrics and styles; the check box,
// the scroll bar and the rich text log.
#include <vector>

#include "dialog_fixture.h"
#include "orvix/engine/gui/gui_basic_controls.h"
#include "orvix/engine/gui/gui_edit.h"
#include "orvix/engine/gui/gui_editlog.h"
#include "orvix/engine/gui/gui_listbox.h"
#include "orvix/engine/gui/gui_listview.h"
#include "orvix/engine/gui/gui_scrollbar.h"
#include "orvix/engine/gui/gui_tree.h"

namespace listview_layout_tests {

using orvix::engine::CDlgBase;
using orvix::engine::CDlgMgr;
using orvix::engine::GUI_listview;
using orvix::test::DialogTest;
using orvix::test::LayoutControl;
using orvix::test::WriteAttributeLayout;
using orvix::test::WriteElementLayout;

class ListViewLayout : public DialogTest {};

TEST_F(ListViewLayout, ElementFormKeysReachTheListView) {
  LayoutControl window{"window", "lvWin", {0, 0, 200, 100}};
  LayoutControl view{"listview", "lvView", {0, 0, 180, 80}};
  view.innerXml =
      "<columnsize value=\"50\"/><columnsize/><columnsize value=\"80\"/>"
      "<lineheight value=\"20\"/><linespacing/><colspacing value=\"10\"/>"
      "<frameleave value=\"1,2,3,4\"/>";
  LayoutControl bare{"listview", "lvBare", {0, 0, 50, 50}};
  window.children = {view, bare};
  const std::string file = writeLayout("listview.xml", WriteElementLayout({window}));
  auto* dialog = new CDlgBase();
  ASSERT_TRUE(dialog->Create(file.c_str(), true, false));
  auto* read = dynamic_cast<GUI_listview*>(dialog->findCtrl("lvView"));
  ASSERT_NE(read, nullptr);
  EXPECT_EQ(read->columnWidths(), (std::vector<int32_t>{50, 0, 80}));
  EXPECT_EQ(read->getLineHeight(), 20);
  EXPECT_EQ(read->getLineSpacing(), 0);
  EXPECT_EQ(read->getColumnSpacing(), 10);
  EXPECT_EQ(std::vector<int32_t>(read->getFrame(), read->getFrame() + 4),
            (std::vector<int32_t>{1, 2, 3, 4}));
  auto* untouched = dynamic_cast<GUI_listview*>(dialog->findCtrl("lvBare"));
  ASSERT_NE(untouched, nullptr);
  EXPECT_TRUE(untouched->columnWidths().empty());
  EXPECT_EQ(untouched->getLineHeight(), 0);
  CDlgMgr::instance().destroyDialog(dialog);
}

TEST_F(ListViewLayout, EditListBoxAndTreeKeysOfTheAttributeForm) {
  LayoutControl window{"window", "akWin", {0, 0, 300, 200}, {0, 0, 8, 8}};
  LayoutControl password{"edit", "akPassword", {0, 0, 100, 20}, {0, 0, 8, 8}, "secret-too-long"};
  password.attributes = {{"editmode", "password"}, {"maxlength", "6"}, {"maxbytes", "-2"}};
  LayoutControl negative{"edit", "akNegative", {0, 30, 100, 20}, {0, 0, 8, 8}};
  negative.attributes = {{"maxlength", "-5"},
                         {"multiline", "1"},
                         {"rowspace", "3"},
                         {"autoreturn", "1"},
                         {"editmode", "number"}};
  LayoutControl list{"listbox", "akList", {0, 60, 100, 80}, {0, 0, 8, 8}};
  list.attributes = {{"itemheight", "18"}, {"selectcolor", "1,2,3,4"}, {"enableselect", "0"}};
  LayoutControl tree{"tree", "akTree", {120, 0, 150, 150}, {0, 0, 8, 8}};
  tree.attributes = {{"itemheight", "24"}, {"tabstop", "12"}};
  window.children = {password, negative, list, tree};
  const std::string file = writeLayout("keys.xml", WriteAttributeLayout({window}));
  auto* dialog = new CDlgBase();
  ASSERT_TRUE(dialog->Create(file.c_str(), true, false));
  auto* secret = dynamic_cast<orvix::engine::GUI_edit*>(dialog->findCtrl("akPassword"));
  ASSERT_NE(secret, nullptr);
  EXPECT_EQ(secret->getEditMode(), orvix::engine::kEditModePassword);
  EXPECT_EQ(secret->getMaxLength(), 6);
  EXPECT_EQ(secret->getMaxBytes(), 0) << "a negative limit is refused";
  secret->prepareCaption();
  EXPECT_EQ(secret->getCaption(), "secret") << "the caption is cut to the limit";
  auto* numbers = dynamic_cast<orvix::engine::GUI_edit*>(dialog->findCtrl("akNegative"));
  ASSERT_NE(numbers, nullptr);
  EXPECT_EQ(numbers->getMaxLength(), 0);
  EXPECT_TRUE(numbers->isMultiLine());
  EXPECT_EQ(numbers->getRowSpace(), 3);
  EXPECT_TRUE(numbers->getAutoReturn());
  EXPECT_EQ(numbers->getEditMode(), orvix::engine::kEditModeNumber);
  auto* rows = dynamic_cast<orvix::engine::GUI_listbox*>(dialog->findCtrl("akList"));
  ASSERT_NE(rows, nullptr);
  EXPECT_EQ(rows->getItemWidth(), 10);
  EXPECT_EQ(rows->getItemHeight(), 18);
  EXPECT_EQ(rows->getSelectColor()[3], 4);
  EXPECT_FALSE(rows->getEnableSelect());
  auto* nodes = dynamic_cast<orvix::engine::GUI_tree*>(dialog->findCtrl("akTree"));
  ASSERT_NE(nodes, nullptr);
  EXPECT_EQ(nodes->getItemHeight(), 24);
  EXPECT_EQ(nodes->getLevelIndent(), 12);
  CDlgMgr::instance().destroyDialog(dialog);
}

TEST_F(ListViewLayout, EditAndListBoxKeysOfTheElementForm) {
  LayoutControl window{"window", "ekWin", {0, 0, 300, 200}};
  LayoutControl edit{"edit", "ekEdit", {0, 0, 100, 20}};
  edit.attributes = {{"numonly", "1"}, {"maxlength", "4"}, {"maxbytes", "-1"}, {"editable", "0"}};
  edit.innerXml = "<multiline/>";
  LayoutControl list{"listbox", "ekList", {0, 30, 100, 80}};
  list.innerXml = "<itemsize width=\"30\"/><unselectcolor value=\"9,8,7,6\"/>";
  window.children = {edit, list};
  const std::string file = writeLayout("ekeys.xml", WriteElementLayout({window}));
  auto* dialog = new CDlgBase();
  ASSERT_TRUE(dialog->Create(file.c_str(), true, false));
  auto* box = dynamic_cast<orvix::engine::GUI_edit*>(dialog->findCtrl("ekEdit"));
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(box->getEditMode(), orvix::engine::kEditModeNumber);
  EXPECT_EQ(box->getMaxLength(), 4);
  EXPECT_EQ(box->getMaxBytes(), 0);
  EXPECT_TRUE(box->isMultiLine());
  EXPECT_EQ(box->getRowSpace(), 1);
  EXPECT_FALSE(box->isEnabled());
  auto* rows = dynamic_cast<orvix::engine::GUI_listbox*>(dialog->findCtrl("ekList"));
  ASSERT_NE(rows, nullptr);
  EXPECT_EQ(rows->getItemWidth(), 30);
  EXPECT_EQ(rows->getItemHeight(), 10);
  EXPECT_EQ(rows->getUnselectColor()[0], 9);
  CDlgMgr::instance().destroyDialog(dialog);
}

// The check box's "drop", the scroll bar's "kind" and the rich text log's
// "rowspace", "hyper_color" and "wordbreak", in both forms where the form
// reads them: each row a control, its keys and what it ends with.
TEST_F(ListViewLayout, CheckBoxScrollBarAndEditLogKeysOfBothForms) {
  struct Case {
    bool attributeForm;
    const char* type;
    std::vector<std::pair<std::string, std::string>> keys;
    std::string expected;
  };
  const std::vector<Case> cases = {
      {true, "checkbox", {}, "drop 1"},
      {true, "checkbox", {{"drop", "0"}}, "drop 0"},
      {true, "checkbox", {{"drop", "7"}}, "drop 1"},
      {true, "scrollbar", {{"kind", "horizontal"}}, "kind 0"},
      {true, "scrollbar", {{"kind", "vertical"}}, "kind 1"},
      {false, "scrollbar", {{"kind", "horizontal"}}, "kind 0"},
      {false, "scrollbar", {{"kind", "sideways"}}, "kind 1"},
      {true,
       "editlog",
       {{"rowspace", "4"}, {"hyper_color", "255,0,0"}, {"wordbreak", "1"}},
       "rows 4 hyper 255,0,0,255 words 1"},
      {false,
       "editlog",
       {{"rowspace", "-3"}, {"hyper_color", "1,2,3,4"}, {"wordbreak", "0"}},
       "rows 0 hyper 1,2,3,4 words 0"},
  };
  int index = 0;
  for (const Case& c : cases) {
    const std::string name = "ckCtrl" + std::to_string(index);
    LayoutControl window{"window", "ckWin" + std::to_string(index), {0, 0, 200, 200}, {0, 0, 8, 8}};
    LayoutControl control{c.type, name, {0, 0, 100, 100}, {0, 0, 8, 8}};
    control.attributes = c.keys;
    window.children = {control};
    const std::string file = writeLayout(
        "keys" + std::to_string(index++) + ".xml",
        c.attributeForm ? WriteAttributeLayout({window}) : WriteElementLayout({window}));
    auto* dialog = new CDlgBase();
    ASSERT_TRUE(dialog->Create(file.c_str(), true, false)) << c.type;
    orvix::engine::Widget* read = dialog->findCtrl(name.c_str());
    ASSERT_NE(read, nullptr) << c.type;
    std::string got;
    if (std::string(c.type) == "checkbox") got = "drop " + std::to_string(read->acceptsDrag());
    if (auto* bar = dynamic_cast<orvix::engine::GUI_scrollbar*>(read))
      got = "kind " + std::to_string(bar->getKind());
    if (auto* log = dynamic_cast<orvix::engine::GUI_editlog*>(read)) {
      const int32_t* hyper = log->getHyperColor();
      got = "rows " + std::to_string(log->getRowSpace()) + " hyper " + std::to_string(hyper[0]) +
            "," + std::to_string(hyper[1]) + "," + std::to_string(hyper[2]) + "," +
            std::to_string(hyper[3]) + " words " + std::to_string(log->getWordBreak());
    }
    EXPECT_EQ(got, c.expected) << c.type << (c.attributeForm ? " attribute form" : " element form");
    CDlgMgr::instance().destroyDialog(dialog);
  }
}

}  // namespace listview_layout_tests
