// The text rule of the SMS setters.
#include "sms/sms_text_rule.h"

#include <cstring>

namespace zephrin {

// Writes and reads the fixed text fields of the SMS records. With room 8 a ten-character text is
// cut to seven plus terminator, and storing it again leaves changed alone.
bool setFieldText(char* field, size_t room, const char* text, uint8_t& changed) {
  if (text == nullptr || room == 0) return false;
  const size_t length = strnlen(text, room - 1);
  if (strnlen(field, room) == length && std::memcmp(field, text, length) == 0) return false;
  std::memcpy(field, text, length);
  field[length] = '\0';
  changed = 1;
  return true;
}

std::string fieldText(const char* field, size_t room) {
  return std::string(field, strnlen(field, room));
}

}  // namespace zephrin
