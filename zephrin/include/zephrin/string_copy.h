#pragma once
// A bounded string copy that reports truncation.
namespace zephrin {

// Copies source into destination, at most size bytes. True when the whole
// text with its zero byte fitted; false when it was cut (destination then
// holds the first size - 1 bytes and a zero). Null pointers or a size below
// 1 log an Error line, return false and write nothing.
bool Strcpy_s(char* destination, int size, const char* source);

}  // namespace zephrin
