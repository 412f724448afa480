// The list view: rows in use that fit, the scroll maximum, cells in columns
// from x 5 with the row images and alignments, the click row from the
// frame and pitch (a row boundary reports the row above, a pitch of 0 no
// row), and rows that are not in use.
#include <string>
#include <vector>

#include "orvix/engine/gui/gui_listview.h"
#include "support/gui_test_fixture.h"

namespace listview_tests {

using orvix::engine::GUI_listview;
using orvix::engine::GUI_listview_item;
using orvix::test::GuiTest;
using orvix::test::SeenEvent;

class ListView : public GuiTest {
 public:
  // A list view at (10, 10) of 200x50 with rows of 20, 2 apart.
  orvix::utils::AutoRef<GUI_listview> makeView() {
    auto view = make<GUI_listview>("listview", {10, 10, 200, 50}, nullptr, 3, "view");
    view->setLineHeight(20);
    view->setLineSpacing(2);
    return view;
  }

  std::string viewClicks() {
    std::string out;
    for (const SeenEvent& event : drain())
      if (event.widget == "view" && event.type == orvix::engine::kEventClick)
        out += std::to_string(static_cast<int32_t>(event.data1)) + " ";
    return out;
  }
};

TEST_F(ListView, RowsThatFitShowAndTheRestScroll) {
  auto view = makeView();
  std::vector<GUI_listview_item*> rows;
  for (int i = 0; i < 4; ++i) rows.push_back(view->appendRow());
  rows[1]->setInUse(false);
  rows[1]->setVisible(true);
  view->layout();
  EXPECT_TRUE(rows[0]->isShown());
  EXPECT_TRUE(rows[1]->isShown()) << "a row out of use is left as it is";
  EXPECT_EQ(rows[2]->getY(), 22);
  EXPECT_TRUE(rows[2]->isShown());
  EXPECT_FALSE(rows[3]->isShown());
  auto* bar = dynamic_cast<orvix::engine::GUI_scrollbar*>(view->getScrollBar());
  ASSERT_NE(bar, nullptr);
  EXPECT_EQ(bar->getMax(), 1);
  view->scrollTo(1, false);
  EXPECT_FALSE(rows[0]->isShown());
  EXPECT_EQ(rows[2]->getY(), 0);
  EXPECT_TRUE(rows[3]->isShown());
}

TEST_F(ListView, CellsTakeTheColumnsAndTheRowImages) {
  auto view = makeView();
  view->addColumn(50);
  view->addColumn(80);
  view->setColumnSpacing(10);
  const int32_t selectedRect[4] = {1, 2, 3, 4};
  const int32_t normalRect[4] = {5, 6, 7, 8};
  view->setSelectedRowImage("rowselected", selectedRect);
  view->setNormalRowImage("rownormal", normalRect);
  GUI_listview_item* row = view->appendRow();
  std::vector<orvix::utils::AutoRef<orvix::engine::Widget>> cells;
  for (int i = 0; i < 3; ++i) {
    cells.push_back(make("label", {0, 0, 1, 1}, row));
    row->appendCell(cells.back().get());
  }
  view->layout();
  EXPECT_EQ(cells[0]->getX(), 5);
  EXPECT_EQ(cells[1]->getX(), 65);
  EXPECT_EQ(cells[1]->getWidth(), 80);
  EXPECT_FALSE(cells[2]->isShown()) << "more cells than columns";
  EXPECT_EQ(cells[0]->getImageName(), "rownormal");
  EXPECT_EQ(cells[0]->getImageRect(3)[0], 5.0f);
  EXPECT_EQ(cells[0]->getCapAlignH(), 0);
  row->setRowSelected(true);
  view->layout();
  EXPECT_EQ(cells[1]->getImageName(), "rowselected");
  EXPECT_EQ(cells[1]->getImageRect(4)[3], 4.0f);
  EXPECT_EQ(cells[1]->getCapAlignH(), 2);
}

TEST_F(ListView, ClickRowFromTheFrameAndPitch) {
  struct Case {
    int32_t clientY;
    std::string clicks;
  };
  // Rows of pitch 22 from frame top 3: a boundary reports the row above.
  const std::vector<Case> cases = {{4, "0 "}, {25, "0 "}, {26, "1 "}, {47, "1 "}};
  for (const Case& c : cases) {
    auto view = make<GUI_listview>("listview", {10, 10, 200, 80}, nullptr, 3, "view");
    view->setLineHeight(20);
    view->setLineSpacing(2);
    const int32_t frame[4] = {4, 3, 4, 0};
    view->setFrame(frame);
    for (int i = 0; i < 3; ++i) view->appendRow();
    view->layout();
    drain();
    click(10 + 50, 10 + c.clientY);
    EXPECT_EQ(viewClicks(), c.clicks) << c.clientY;
    manager_->destroyWidget(view.get());
  }
}

TEST_F(ListView, ARowClickedOnItselfReportsItsOwnClick) {
  auto view = makeView();
  GUI_listview_item* row = view->appendRow();
  ASSERT_NE(row, nullptr);
  view->layout();
  drain();
  int32_t rect[4];
  row->getScreenRect(rect);
  click(rect[0] + rect[2] / 2, rect[1] + rect[3] / 2);
  std::string rowClicks;
  for (const SeenEvent& event : drain())
    if (event.widget == row->GetObjectName() && event.type == orvix::engine::kEventClick)
      rowClicks += std::to_string(event.data1) + " ";
  EXPECT_EQ(rowClicks, "1 ") << "the press leaves the row pressed, so the release clicks it";
  EXPECT_EQ(row->getState(), orvix::engine::kStateNormal);
}

TEST_F(ListView, APitchOfZeroHitsNoRow) {
  auto view = makeView();
  view->setLineHeight(0);
  view->setLineSpacing(0);
  int32_t index = 77;
  EXPECT_FALSE(view->rowIndexAt(50, 10, &index));
  EXPECT_EQ(index, 77);
  view->setLineSpacing(-3);
  EXPECT_FALSE(view->rowIndexAt(50, 10, &index));
}

}  // namespace listview_tests
