// The player trade's confirmations: the user's and the partner's goods
// confirmation and final confirmation, with the goods box, the partner's
// two labels (red while not confirmed, green once confirmed) and the OK
// button, which is usable only while both goods confirmations stand and
// the user has not confirmed yet: a server that confirms out of order
// never enables it otherwise.
#include "client/data/string_res.h"
#include "client/dialogs/items/dlg_trade_player.h"

namespace client::dialogs {

namespace {

constexpr int32_t kRed[4] = {255, 0, 0, 255};
constexpr int32_t kGreen[4] = {0, 255, 0, 255};

const char* text(const char* key) { return cvdata::StringRes::instance().getString(key); }

void paint(orvix::engine::GUI_label* label, const char* key, const int32_t (&colour)[4]) {
  if (label == nullptr) return;
  label->setCaption(text(key));
  label->setTextColor(colour[0], colour[1], colour[2], colour[3], orvix::engine::kAllColourSlots);
}

}  // namespace

// The captions and colours of no confirmation, and the OK button off.
void CDlgTradePlayer::showNotConfirmed() {
  if (selfGoodsCheckbox_) selfGoodsCheckbox_->setCaption(text("TRADE_GOODS_NOT_CONFIRM"));
  paint(targetGoodsLabel_.get(), "TRADE_GOODS_NOT_CONFIRM", kRed);
  paint(targetOkLabel_.get(), "TRADE_NOT_CONFIRM", kRed);
  if (okButton_) okButton_->setEnable(false);
}

void CDlgTradePlayer::setSelfGoodsConfirm(bool confirmed) {
  if (confirmed == (selfGoodsConfirmed_ != 0)) return;
  selfGoodsConfirmed_ = confirmed ? 1 : 0;
  if (selfGoodsCheckbox_) selfGoodsCheckbox_->setChecked(confirmed);
  if (targetGoodsConfirmed_ != 0 && selfGoodsConfirmed_ != 0 && selfConfirmed_ == 0 && okButton_)
    okButton_->setEnable(true);
  if (confirmed) {
    if (selfGoodsCheckbox_) selfGoodsCheckbox_->setCaption(text("TRADE_GOODS_CONFIRMED"));
    return;
  }
  targetGoodsConfirmed_ = selfConfirmed_ = targetConfirmed_ = 0;
  showNotConfirmed();
}

void CDlgTradePlayer::setTargetGoodsConfirm(bool confirmed) {
  if (confirmed != (targetGoodsConfirmed_ != 0)) {
    targetGoodsConfirmed_ = confirmed ? 1 : 0;
    if (selfGoodsConfirmed_ != 0 && confirmed && selfConfirmed_ == 0 && okButton_)
      okButton_->setEnable(true);
  }
  if (confirmed) {
    paint(targetGoodsLabel_.get(), "TRADE_GOODS_CONFIRMED", kGreen);
    return;
  }
  selfConfirmed_ = selfGoodsConfirmed_ = targetConfirmed_ = 0;
  if (selfGoodsCheckbox_) selfGoodsCheckbox_->setChecked(false);
  showNotConfirmed();
}

void CDlgTradePlayer::setTargetConfirm(bool confirmed) {
  targetConfirmed_ = confirmed ? 1 : 0;
  if (confirmed) {
    paint(targetOkLabel_.get(), "TRADE_CONFIRMED", kGreen);
    return;
  }
  paint(targetOkLabel_.get(), "TRADE_NOT_CONFIRM", kRed);
  setTargetGoodsConfirm(false);
}

void CDlgTradePlayer::offerChanged() {
  if (selfConfirmed_ != 0) {
    selfConfirmed_ = 0;
    if (okButton_) okButton_->setEnable(true);
    setSelfGoodsConfirm(false);
  }
  targetConfirmed_ = 0;
  paint(targetOkLabel_.get(), "TRADE_NOT_CONFIRM", kRed);
  setTargetGoodsConfirm(false);
}

}  // namespace client::dialogs
