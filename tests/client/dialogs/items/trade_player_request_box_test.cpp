// The question box of another player's trade request, which the game
// hands to the trade: the trade's start or end closes it unanswered when
// it is still open, and leaves every other box alone.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "orvix/engine/gui/msgbox.h"
#include "trade_player_fixture.h"

namespace client::dialogs::test {
namespace {

using Bytes = std::vector<uint8_t>;
using orvix::engine::CMsgBox;

// The pointer is only compared with the addresses in the list and is never followed, so the test
// can still ask about a question after the trade has closed it.
bool isOpen(const CMsgBox* box) {
  const std::vector<CMsgBox*>& open = CMsgBox::openBoxes();
  return std::find(open.begin(), open.end(), box) != open.end();
}

TEST_F(TradePlayerTest, TheTradeRequestsQuestionClosesWithTheTradesStartOrEnd) {
  enum class Step { Ask, Accept, Start, End };
  struct Case {
    const char* name;
    std::vector<Step> steps;
    std::vector<Bytes> requests;
  };
  const Bytes accepted = EncodedOf(trade_msg::TradeAnswer{.answer = 1, .requester = kPartnerSide});
  // The third case runs two trades. The first start closes the first question, the first end finds
  // none open, and the second question is asked inside the second trade so that only its end can
  // close it.
  const Case cases[] = {
      {"still open when the trade starts", {Step::Ask, Step::Start}, {}},
      {"accepted, then the trade starts", {Step::Ask, Step::Accept, Step::Start}, {accepted}},
      {"asked during a trade, still open at its end",
       {Step::Ask, Step::Start, Step::End, Step::Start, Step::Ask, Step::End},
       {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A box of another matter, open throughout.
    CMsgBox* bystander =
        CMsgBox::Show("another matter", nullptr, 0, nullptr, nullptr, nullptr, nullptr, false, 0);
    ASSERT_NE(bystander, nullptr);
    // The connection is shared by the cases, so an answer recorded by the accepted case would
    // otherwise count for the next one.
    connection_.requests.clear();
    CMsgBox* question = nullptr;
    for (const Step step : c.steps) {
      switch (step) {
        case Step::Ask:
          ASSERT_EQ(deliver(trade_msg::TradeRequest{.requester = kPartnerSide}), 0);
          // The pointer is taken while the question is open, because the dialog gives null once
          // the question is closed. A second Ask replaces it, so the checks below look at the last
          // question asked.
          question = CDlgTradePlayer::existing()->requestBox();
          ASSERT_NE(question, nullptr);
          EXPECT_TRUE(isOpen(question));
          break;
        case Step::Accept: question->onOk(); break;
        case Step::Start:
          ASSERT_EQ(deliver(trade_msg::TradeStart{.partner = kPartnerSide}), 0);
          EXPECT_TRUE(CDlgTradePlayer::isShow());
          break;
        case Step::End: ASSERT_EQ(deliver(trade_msg::TradePlayerEnd{}), 0); break;
      }
    }
    EXPECT_FALSE(isOpen(question));
    EXPECT_EQ(CDlgTradePlayer::existing()->requestBox(), nullptr);
    EXPECT_TRUE(isOpen(bystander));
    // Only the bystander may remain. In the third case this also shows that the first question is
    // gone, which the check of the last question alone would miss.
    EXPECT_EQ(CMsgBox::openBoxes().size(), 1u);
    EXPECT_EQ(game_->answerBoxes().pending(), 0u);
    // An empty list means that closing is not a refusal: no answer of 0 goes out for a question
    // the trade closed.
    EXPECT_EQ(requests(), c.requests);
    // The bystander has to go before the next case, which again expects exactly one open box. The
    // end after it leaves no trade running and is handled even where the trade has already ended.
    orvix::engine::CDlgMgr::instance().destroyDialog(bystander);
    ASSERT_EQ(deliver(trade_msg::TradePlayerEnd{}), 0);
  }
}

// A question closed by the trade sends nothing later, and the game's next
// question is answered as usual.
TEST_F(TradePlayerTest, AQuestionClosedByTheTradeLeavesTheNextOneAnswerable) {
  ASSERT_EQ(deliver(trade_msg::TradeRequest{.requester = kPartnerSide}), 0);
  ASSERT_EQ(deliver(trade_msg::TradeStart{.partner = kPartnerSide}), 0);
  ASSERT_EQ(deliver(trade_msg::TradePlayerEnd{}), 0);
  connection_.requests.clear();
  ASSERT_EQ(deliver(trade_msg::TradeRequest{.requester = kPartnerSide}), 0);
  CMsgBox* question = CDlgTradePlayer::existing()->requestBox();
  ASSERT_NE(question, nullptr);
  // One pending answer belongs to the new question. A second one would mean that the question
  // closed by the start had left its entry behind.
  EXPECT_EQ(game_->answerBoxes().pending(), 1u);
  // Cancelling by hand does send an answer, 0 where accepting sends 1, unlike the silent closing
  // by the trade.
  question->onCancel();
  EXPECT_EQ(requests(), (std::vector<Bytes>{EncodedOf(
                            trade_msg::TradeAnswer{.answer = 0, .requester = kPartnerSide})}));
  EXPECT_EQ(game_->answerBoxes().pending(), 0u);
  EXPECT_TRUE(CMsgBox::openBoxes().empty());
}

}  // namespace
}  // namespace client::dialogs::test
