// Seeds of the binding targets, written with the programs' own codes: a
// sender table with every kind of element, one of 40000 encoded bytes over
// three fragments, a refused one and a deep one; call-out answers of every
// kind.
#include <cstdint>
#include <string>

#include "script_table_program.h"
#include "seed_output.h"

namespace orvix::seeds {

void BindingSeeds() {
  namespace p = fuzzsupport::program;
  auto op = [](p::Operation operation) { return std::string(1, static_cast<char>(operation)); };
  const std::string head = std::string(1, p::kHasType) + std::string("\x34\x12", 2);
  const std::string every = head + op(p::kSmallNumber) + "\x07" + op(p::kBoolean) + "\x01" +
                            op(p::kShortText) + "\x03" + "abc" + op(p::kNil) + op(p::kOpen) +
                            op(p::kNumber) + std::string("\0\0\0\0\0\0\xF0\x3F", 8) +
                            op(p::kClose) + op(p::kSmallNumber) + "\x09";
  WriteSeed("fuzz_script_sender", "every_kind", every);
  WriteSeed("fuzz_script_sender", "three_fragments",
            std::string(1, p::kHasType | p::kSendTypeTwo) + std::string("\x01\x00", 2) +
                p::longText(39993, 'x'));
  WriteSeed("fuzz_script_sender", "refused", head + op(p::kFunction));
  WriteSeed("fuzz_script_sender", "deep", head + std::string(70, static_cast<char>(p::kOpen)));
  WriteSeed("fuzz_script_sender", "no_type", std::string("\x00\x00\x00", 3));

  std::string answers(1, '\x01');  // with a local player
  answers += static_cast<char>(p::kAnswerNumber) + std::string("\0\0\0\0\0\0\x08\x40", 8);
  answers += static_cast<char>(p::kAnswerBoolean) + std::string("\x01");
  answers += static_cast<char>(p::kAnswerText) + std::string("\x02") + "hi";
  answers += static_cast<char>(p::kAnswerBoolean) + std::string("\x00");
  answers += static_cast<char>(p::kAnswerRaiseText) + std::string("\x03") + "bad";
  answers += static_cast<char>(p::kAnswerTable);
  answers += static_cast<char>(p::kAnswerNoFunction) + std::string("\x06");
  answers += static_cast<char>(p::kAnswerNoTask);
  WriteSeed("fuzz_task_callouts", "every_answer", answers);
}

}  // namespace orvix::seeds
