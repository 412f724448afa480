// The inventory's use questions: a message box whose yes runs a closure
// (the use of a slot bound on use, an experience store that overflows, the
// unfreezing of a frozen item). The closure is kept by the inventory until
// a button answers: yes runs and frees it, no frees it, and whatever is
// still waiting goes with the dialog.
#include <algorithm>

#include "client/dialogs/items/dlg_item.h"
#include "orvix/engine/gui/msgbox.h"

namespace client::dialogs {

void CDlgItem::ask(const std::string& text, uint32_t style, std::function<void()> onYes) {
  auto question = std::make_unique<std::function<void()>>(std::move(onYes));
  void* key = question.get();
  questions_.push_back(std::move(question));
  if (orvix::engine::CMsgBox::Show(text.c_str(), nullptr, style, &CDlgItem::onQuestionYes, key,
                                   &CDlgItem::onQuestionNo, key, false, 0) == nullptr)
    takeQuestion(key);
}

std::unique_ptr<std::function<void()>> CDlgItem::takeQuestion(void* question) {
  const auto found = std::find_if(questions_.begin(), questions_.end(),
                                  [question](const auto& kept) { return kept.get() == question; });
  if (found == questions_.end()) return nullptr;
  std::unique_ptr<std::function<void()>> taken = std::move(*found);
  questions_.erase(found);
  return taken;
}

// A box outliving its inventory finds no dialog, or one that never kept
// its question: the key is compared, never followed.
void CDlgItem::onQuestionYes(void* question) {
  CDlgItem* items = existing();
  if (items == nullptr) return;
  if (std::unique_ptr<std::function<void()>> answer = items->takeQuestion(question)) (*answer)();
}

void CDlgItem::onQuestionNo(void* question) {
  if (CDlgItem* items = existing()) items->takeQuestion(question);
}

void CDlgItem::useItemDeferred(uint8_t slot) { useItem(slot); }

}  // namespace client::dialogs
