// Seeds of the binding targets, written with the programs' own codes: a
// sender table with every kind of element, one of 40000 encoded bytes over
// three fragments, a refused one and a deep one; call-out answers of every
// kind; runs of script message fragments over the three routes.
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

  // Member calls: character, member, write flag with the argument count,
  // then four arguments of a kind byte and eight payload bytes.
  auto argument = [](char kind, const std::string& payload) {
    std::string out(1, kind);
    out += payload;
    out.resize(9, '\0');
    return out;
  };
  auto step = [&](char character, char member, char countAndWrite, const std::string& a,
                  const std::string& b) {
    const std::string none = argument(0, "");
    std::string out{character, member, countAndWrite};
    out += (a.empty() ? none : a) + (b.empty() ? none : b) + none + none;
    return out;
  };
  const std::string vector = argument(6, std::string("\0\0\0\0\0\0\xF0\x3F\x02", 9));
  const std::string other = argument(8, "\x02");
  const std::string seeds[] = {
      step(0, 25, 2, argument(2, "\x07"), argument(11, "\x01\x02\x03\x04")),  // setHeadIcon
      step(1, 66, 1, argument(2, std::string("\xFF\xFF\xFF\xFF", 4)), ""),    // guide -1
      step(2, 41, 1, other, "") + step(3, 48, 3, vector, argument(1, "\x01")),
      step(1, 6, static_cast<char>(0x81), argument(4, "\x02"), "") +
          step(0, 11, static_cast<char>(0x81), argument(4, "\x00"), ""),
      step(3, 39, 1, argument(10, "\x05\x06"), "") +
          step(2, 78, 1, argument(5, std::string("\x03") + "ab"), ""),
      // The departed character (4): its name, a write of its HP, and it
      // as the other character of a distance and a comparison.
      step(4, 4, 0, "", "") + step(4, 6, static_cast<char>(0x81), argument(2, "\x05"), "") +
          step(0, 40, 1, argument(9, "\x04"), "") + step(1, 85, 1, argument(9, "\x04"), ""),
      // The index list of the local player into a table.
      step(1, 92, 4, argument(7, ""), argument(2, "\x05")),
      // The local player's reward state outside the record, its region at
      // a depth and whether it may attack another character.
      step(1, static_cast<char>(146), 1, argument(2, std::string("\xFF\xFF\xFF\xFF", 4)), "") +
          step(1, static_cast<char>(151), 1, argument(2, "\x02"), "") +
          step(1, static_cast<char>(155), 1, other, ""),
      // Members that answer neutrally for now: a bone turned by name, the
      // online time asked twice, and the equipment refresh of the departed
      // character.
      step(0, static_cast<char>(171), 2, argument(5, std::string("\x03") + "ab"), vector) +
          step(1, static_cast<char>(193), 0, "", "") + step(1, static_cast<char>(193), 0, "", "") +
          step(4, static_cast<char>(168), 2, argument(2, "\x03"), argument(1, "\x01"))};
  int index = 0;
  for (const std::string& seed : seeds)
    WriteSeed("fuzz_binding_arguments", "calls_" + std::to_string(index++), seed);

  // Script message runs (fuzz_script_messages.cpp): the answer, the u16
  // limit value, then operations of route + 3 * kind: kind 1 an encoded
  // payload (u16 type, u16 text length, filler, one byte per part), kind 2
  // the route's next part, kind 0 raw bytes, kind 3 too short, kind 4 above
  // a fragment, kind 5 a length that differs.
  auto runHead = [](char answer, uint16_t limit) {
    return std::string{answer, static_cast<char>(limit & 0xFF), static_cast<char>(limit >> 8)};
  };
  auto runPayload = [](int route, uint16_t type, uint16_t text, char filler,
                       const std::string& parts) {
    return std::string{static_cast<char>(route + 3), static_cast<char>(type & 0xFF),
                       static_cast<char>(type >> 8), static_cast<char>(text & 0xFF),
                       static_cast<char>(text >> 8), filler} +
           parts;
  };
  auto runNext = [](int route, int times = 1) {
    return std::string(static_cast<size_t>(times), static_cast<char>(route + 6));
  };
  const char* const target = "fuzz_script_messages";
  WriteSeed(target, "two_parts",
            runHead(0, 30000) + runPayload(0, 7, 100, 'a', "\x01\x01") + runNext(0, 2));
  WriteSeed(target, "refused_between",
            runHead(0, 30000) + runPayload(1, 7, 100, 'a', "\x01\x01") + runNext(1) +
                std::string("\x10\x03\x01\x02\x03\x04\x01\x01", 8) + runNext(1) +
                runPayload(1, 8, 10, 'b', "\x09") + runNext(1));
  WriteSeed(target, "over_limit",
            runHead(0, 10) + runPayload(2, 7, 100, 'a', "\x01\x01") + runNext(2, 2) +
                runPayload(2, 9, 1, 'a', "\x09") + runNext(2));
  WriteSeed(target, "interleaved",
            runHead(1, 30000) + runPayload(0, 1, 300, 'a', "\x02\xC8") +
                runPayload(1, 2, 300, 'b', "\x03\xC8") + runPayload(2, 3, 300, 'c', "\x04\xC8") +
                runNext(0) + runNext(1) + runNext(2) + runNext(1) + runNext(0) + runNext(2) +
                runNext(0) + runNext(1) + runNext(2));
  WriteSeed(target, "raising",
            runHead(2, 30000) + runPayload(0, 7, 10, 'a', "\xC8") + runNext(0) +
                runPayload(1, 7, 10, 'a', "\xC8") + runNext(1));
  WriteSeed(target, "no_global",
            runHead(3, 30000) + runPayload(0, 7, 10, 'a', "\xC8") + runNext(0) +
                runPayload(2, 7, 10, 'a', "\xC8") + runNext(2) +
                std::string("\x0C\x03\x0D\x04\x0E\x01", 6));
  WriteSeed(target, "long_payload",
            runHead(0, 65535) + runPayload(0, 7, 30000, 'a', "\xFA\xFA\xFA") + runNext(0, 3) +
                std::string("\x00\x10\x27\x00", 4) + std::string(10000, 'A'));
}

}  // namespace orvix::seeds
