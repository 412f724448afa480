// The storage under the edit box's rows: the element list against
// std::vector through one long sequence of insertions and erasures (the
// list grows in place and moves elements as bytes), and the running byte
// count against a full recount while units come and go in both code pages.
#include <algorithm>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "edit_fixture.h"
#include "orvix/engine/gui/edit_char_list.h"

namespace edit_rows_tests {

using orvix::engine::EditChar;
using orvix::engine::EditCharList;
using orvix::test::EditTest;

EditChar element(uint32_t n) {
  EditChar made;
  made.kind = orvix::engine::kEditCharChar;
  made.unit = static_cast<char16_t>(u'a' + n % 26);
  made.x = static_cast<int32_t>(n);
  made.width = static_cast<int32_t>(n * 3);
  return made;
}

std::vector<uint32_t> marks(const EditCharList& list) {
  std::vector<uint32_t> out;
  for (const EditChar& e : list) out.push_back(static_cast<uint32_t>(e.x));
  return out;
}

std::vector<uint32_t> marks(const std::vector<EditChar>& list) {
  std::vector<uint32_t> out;
  for (const EditChar& e : list) out.push_back(static_cast<uint32_t>(e.x));
  return out;
}

TEST(EditRows, TheElementListDoesWhatAVectorDoes) {
  EditCharList list;
  std::vector<EditChar> expected;
  uint32_t seed = 12345;
  auto next = [&seed] { return seed = seed * 1103515245u + 12345u, seed >> 8; };
  for (uint32_t step = 0; step < 1500; ++step) {
    const size_t at = expected.empty() ? 0 : next() % (expected.size() + 1);
    switch (next() % 6) {
      case 0:
      case 1:  // typing: one element, mostly near the end
        list.insert(list.begin() + static_cast<std::ptrdiff_t>(at), element(step));
        expected.insert(expected.begin() + static_cast<std::ptrdiff_t>(at), element(step));
        break;
      case 2: {  // a paste, or a row joined on
        std::vector<EditChar> run;
        for (uint32_t i = next() % 40; i > 0; --i) run.push_back(element(step * 100 + i));
        list.insert(list.begin() + static_cast<std::ptrdiff_t>(at), run.begin(), run.end());
        expected.insert(expected.begin() + static_cast<std::ptrdiff_t>(at), run.begin(), run.end());
        break;
      }
      case 3: {  // deletions, of one element or a selection
        const size_t to = std::min(expected.size(), at + next() % 12);
        list.erase(list.begin() + static_cast<std::ptrdiff_t>(at),
                   list.begin() + static_cast<std::ptrdiff_t>(to));
        expected.erase(expected.begin() + static_cast<std::ptrdiff_t>(at),
                       expected.begin() + static_cast<std::ptrdiff_t>(to));
        break;
      }
      case 4:
        list.push_back(element(step));
        expected.push_back(element(step));
        break;
      default: {  // rows are copied and moved with the row vector
        EditCharList copy = list;
        EditCharList moved = std::move(copy);
        list = moved;
        break;
      }
    }
    ASSERT_EQ(marks(list), marks(expected)) << "step " << step;
  }
  ASSERT_FALSE(list.empty());
  EXPECT_EQ(list.back().width, expected.back().width);
  EXPECT_EQ(list.front().unit, expected.front().unit);
  list.clear();
  EXPECT_TRUE(list.empty());
}

class EditByteCount : public EditTest {};

TEST_F(EditByteCount, TheRunningCountIsAFullRecountAtEveryStep) {
  // ASCII, Latin, Chinese, a surrogate pair; 0x00E9 and 0x4E29 differ in
  // size in UTF-8 but share their low bits.
  const std::u16string units = u"a\u00e9\u4e29\u00e9\u4e2d\U0001F600z\u4e29";
  for (const int codePage : {936, 65001}) {
    orvix::kernel::SetInternalCodePage(codePage);
    auto edit = makeEdit(true);
    manager_->setFocus(edit.get());
    auto recount = [&] {
      int32_t bytes = 0;
      for (const auto& line : edit->lines())
        for (const EditChar& e : line.chars) {
          const std::u16string text = e.text();
          if (!text.empty())
            bytes += std::max(0, orvix::kernel::WideToMultiByte(
                                     text.data(), nullptr, static_cast<int>(text.size()), 0, -1));
        }
      return bytes;
    };
    for (int round = 0; round < 3; ++round) {
      for (char16_t unit : units) {
        edit->insertChar(unit);
        ASSERT_EQ(edit->countBytes(), recount()) << codePage << " unit " << int(unit);
      }
      edit->insertChar(10);
      edit->insertText(units);
      ASSERT_EQ(edit->countBytes(), recount()) << codePage;
      layOut(edit.get());
      edit->setCursor(0, 3, false);
      edit->setCursor(0, 9, true);
      edit->deleteSelection();
      edit->deleteBackward();
      edit->deleteForward();
      ASSERT_EQ(edit->countBytes(), recount()) << codePage << " round " << round;
    }
    manager_->setFocus(nullptr);
    manager_->destroyWidget(edit.get());
  }
}

}  // namespace edit_rows_tests
