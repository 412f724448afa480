// The question boxes of other players' offers and their answers.
#include "client/game/world/answer_boxes.h"

#include <algorithm>
#include <set>

#include "orvix/engine/gui/dialog_manager.h"
#include "orvix/engine/gui/msgbox.h"

namespace cvgame::world {

using orvix::engine::CMsgBox;

namespace {

// The answers still waiting for a button, over every owner: a button whose
// answer is gone (answered, or its owner ended) finds it missing here and
// does nothing, so its pointer is never followed.
std::set<const void*>& waiting() {
  static std::set<const void*> answers;
  return answers;
}

}  // namespace

AnswerBoxes::~AnswerBoxes() {
  for (const std::unique_ptr<Answer>& answer : answers_) {
    waiting().erase(answer.get());
    answer->box.destroy();
  }
}

size_t AnswerBoxes::pending() const {
  return static_cast<size_t>(std::count_if(answers_.begin(), answers_.end(), [](const auto& held) {
    return held->box.get() != nullptr;
  }));
}

void AnswerBoxes::dropClosed() {
  std::erase_if(answers_, [](const std::unique_ptr<Answer>& held) {
    if (held->box.get() != nullptr) return false;
    waiting().erase(held.get());
    return true;
  });
}

CMsgBox* AnswerBoxes::ask(const std::string& text, const orvix::kernel::bxMPID& other, Reply reply,
                          uint32_t style, bool flag, uint32_t seconds) {
  dropClosed();
  auto answer = std::make_unique<Answer>();
  answer->owner = this;
  answer->other = other;
  answer->reply = std::move(reply);
  CMsgBox* box = CMsgBox::Show(text.c_str(), nullptr, style, &onAccept, answer.get(), &onRefuse,
                               answer.get(), flag, seconds);
  if (box == nullptr) return nullptr;
  answer->box = orvix::engine::DialogHandle(box);
  waiting().insert(answer.get());
  answers_.push_back(std::move(answer));
  return box;
}

void AnswerBoxes::onAccept(void* answer) { answerOnce(answer, 1); }
void AnswerBoxes::onRefuse(void* answer) { answerOnce(answer, 0); }

void AnswerBoxes::answerOnce(void* answer, uint8_t value) {
  if (waiting().erase(answer) == 0) return;
  auto* waitingAnswer = static_cast<Answer*>(answer);
  waitingAnswer->owner->take(waitingAnswer, value);
}

void AnswerBoxes::take(Answer* answer, uint8_t value) {
  const auto found = std::find_if(answers_.begin(), answers_.end(),
                                  [answer](const auto& held) { return held.get() == answer; });
  if (found == answers_.end()) return;
  // The copy goes before the reply runs: a reply that opens another box
  // may grow the list.
  std::unique_ptr<Answer> taken = std::move(*found);
  answers_.erase(found);
  if (taken->reply) taken->reply(value, taken->other);
}

}  // namespace cvgame::world
