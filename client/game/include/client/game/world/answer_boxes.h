#pragma once
// The question boxes through which the user answers another player's
// offer (a trade, a gift, a pet): each box owns a copy of the other
// player's MPID, and whichever of its two buttons runs first sends the
// answer once and frees the copy; a later click of the same box sends
// nothing. A box closed by someone else (the trade closes its question
// when the trade starts) goes unanswered, its copy freed with the next
// question or the owner's end. The owner's end destroys the boxes still
// open. Main thread only.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "orvix/engine/gui/dialog_handle.h"
#include "orvix/kernel/bx_mpid.h"

namespace orvix::engine {
class CMsgBox;
}

namespace cvgame::world {

class AnswerBoxes {
 public:
  // Sends the answer (1 accept, 0 refuse) for the other player.
  using Reply = std::function<void(uint8_t answer, const orvix::kernel::bxMPID& other)>;

  AnswerBoxes() = default;
  AnswerBoxes(const AnswerBoxes&) = delete;
  AnswerBoxes& operator=(const AnswerBoxes&) = delete;
  // Destroys the boxes still open; their answers are never sent.
  ~AnswerBoxes();

  // Opens a two-button box (style 4 unless given, no caption) with the
  // text, the box's extra flag and its count-down in seconds (0: none);
  // null when the toolkit made none (then nothing is kept).
  orvix::engine::CMsgBox* ask(const std::string& text, const orvix::kernel::bxMPID& other,
                              Reply reply, uint32_t style = 4, bool flag = false,
                              uint32_t seconds = 0);
  // The questions not answered yet whose boxes are still open.
  size_t pending() const;

 private:
  struct Answer {
    AnswerBoxes* owner = nullptr;
    orvix::kernel::bxMPID other;  // the copy the box owns
    Reply reply;
    orvix::engine::DialogHandle box;
  };
  static void onAccept(void* answer);
  static void onRefuse(void* answer);
  static void answerOnce(void* answer, uint8_t value);
  void take(Answer* answer, uint8_t value);
  // Frees the answers whose boxes were closed without a button.
  void dropClosed();

  std::vector<std::unique_ptr<Answer>> answers_;
};

}  // namespace cvgame::world
