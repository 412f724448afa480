// The byte programs of the binding fuzz targets. fuzz_script_sender reads a
// head (flags, u16 message type) and then element operations that build the
// table "SendMsg"; fuzz_task_callouts reads one answer per call-out. The
// seed writer writes programs of both with the same codes.
#pragma once

#include <cstdint>
#include <string>

namespace fuzzsupport::program {

// Head flags of a sender program.
inline constexpr uint8_t kHasType = 1;      // "wMsgType" is set
inline constexpr uint8_t kSendTypeTwo = 2;  // "SendType" = 2
inline constexpr uint8_t kNotATable = 4;    // "SendMsg" is a string

// Element operations (the byte modulo kOperationCount).
enum Operation : uint8_t {
  kNumber,       // 8 bytes of a double
  kBoolean,      // 1 byte
  kShortText,    // length byte and the bytes
  kLongText,     // u16 length and one filler byte
  kNil,          // an empty element
  kOpen,         // a nested table starts
  kClose,        // the innermost table ends
  kFunction,     // a function element, which the codec refuses
  kSmallNumber,  // 1 byte
  kOperationCount
};

// Answers of the task call-outs (the byte modulo kAnswerCount).
enum Answer : uint8_t {
  kAnswerNumber,   // 8 bytes of a double
  kAnswerBoolean,  // 1 byte
  kAnswerText,     // length byte and the bytes
  kAnswerTable,
  kAnswerNil,
  kAnswerRaiseText,   // the function raises a string
  kAnswerRaiseTable,  // the function raises a table
  kAnswerNoTask,      // "Task" is missing
  kAnswerNoFunction,  // "Task" lacks the function
  kAnswerTaskNumber,  // "Task" is a number
  kAnswerCount
};

inline std::string longText(uint16_t length, char filler) {
  return {static_cast<char>(kLongText), static_cast<char>(length & 0xFF),
          static_cast<char>(length >> 8), filler};
}

}  // namespace fuzzsupport::program
