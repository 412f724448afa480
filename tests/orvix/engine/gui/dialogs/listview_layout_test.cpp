// The list view's keys of the element form: repeating "columnsize",
// "lineheight", "linespacing" and "colspacing" (a missing "value" reads
// as 0) and "frameleave"; an absent element changes nothing.
#include <vector>

#include "dialog_fixture.h"
#include "orvix/engine/gui/gui_listview.h"

namespace listview_layout_tests {

using orvix::engine::CDlgBase;
using orvix::engine::CDlgMgr;
using orvix::engine::GUI_listview;
using orvix::test::DialogTest;
using orvix::test::LayoutControl;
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

}  // namespace listview_layout_tests
