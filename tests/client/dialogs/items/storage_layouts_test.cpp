// The sample set's layouts of the bank ("bank.xml") and the item container
// ("fish.xml"): each binds every control its dialog looks for, with the
// close button the window's own.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "bank_fixture.h"

namespace client::dialogs::test {
namespace {

// A file that can't be opened gives an empty string rather than an error, so each caller asserts
// that the text isn't empty before writing it out as a layout.
std::string sampleLayout(const std::string& name) {
  std::ifstream in(std::string(ORVIX_CLIENT_SAMPLE_TEMPLATES) + "/gui/" + name);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

TEST_F(BankTest, TheSamplesBankLayoutBindsEveryControl) {
  const std::string layout = sampleLayout("bank.xml");
  ASSERT_FALSE(layout.empty());
  writeLayout("bank.xml", layout);
  // One stack of 30 arrows goes into slot 0, so the checks below expect a count of 30 and a filled
  // cell 0.
  CDlgBank& dialog = bank(0, {record(kArrow, 0, 30)});
  ASSERT_NE(dialog.getWindow(), nullptr);
  // EXPECT rather than ASSERT here, so one unbound page doesn't hide the others; the streamed
  // number tells which failed.
  for (int32_t page = 0; page < CDlgBank::kPageCount; ++page)
    EXPECT_NE(dialog.pageBox(page), nullptr) << page;
  ASSERT_NE(dialog.getCellGrid(), nullptr);
  EXPECT_EQ(dialog.getCellGrid()->getItemCount(), 30);
  EXPECT_NE(dialog.getCellGrid()->getItemAt(0), nullptr);
  EXPECT_NE(dialog.getWindow()->getCloseButton().get(), nullptr);
}

TEST_F(BankTest, TheSamplesContainerLayoutBindsItsCell) {
  const std::string layout = sampleLayout("fish.xml");
  ASSERT_FALSE(layout.empty());
  writeLayout("fish.xml", layout);
  stocked({PouchHolding(3, kPotion, 12)});
  CDlgItemContainer& container = *CDlgItemContainer::Instance();
  ASSERT_NE(container.getWindow(), nullptr);
  ASSERT_NE(container.getCellGrid(), nullptr);
  // The 3 is the slot PouchHolding was given above, and its count of 12 is what the cell's label
  // must show.
  container.setContainerItem(3);
  ASSERT_NE(container.getCellGrid()->getItemAt(0), nullptr);
  EXPECT_EQ(container.getCellGrid()->getItemAt(0)->getLabelRB()->getCaption(), "12");
  EXPECT_NE(container.getWindow()->getCloseButton().get(), nullptr);
}

}  // namespace
}  // namespace client::dialogs::test
