#pragma once
// The source window's text work that needs no window: the function index,
// the word at the caret, the line search, the line of a script error and
// the file bytes as shown and as saved.
#include <cstddef>
#include <functional>
#include <map>
#include <string>
#include <string_view>

namespace orvix::script::debugger::ui {

// Lines are read with this many characters at most, as the edit hands them
// out; a longer search text can never be found.
constexpr int kMaxLineCharacters = 1023;

// The first kMaxLineCharacters characters of a UTF-8 line.
std::string_view LimitLine(std::string_view line);

// Every line whose first "function" stands alone (no ASCII letter or "_"
// before it, no ASCII letter, digit or "_" after it), mapped to its
// 0-based index; a text found twice keeps the later index.
std::map<std::string, int> FunctionIndex(std::string_view text);

// The identifier (ASCII letters, digits, "_") at or just before a byte
// offset of a line; empty when there is none.
std::string WordAt(std::string_view line, size_t caret);

struct LineHit {
  int line = -1;      // 0-based; -1 when nothing was found
  size_t offset = 0;  // byte offset of the hit in the line
};

// Searches the lines from startLine on (that one from the byte offset
// startOffset, the others whole), then from the first line to startLine
// whole, with a case-sensitive substring test on the limited lines.
LineHit SearchLines(int lineCount, const std::function<std::string(int)>& lineAt, int startLine,
                    size_t startOffset, std::string_view text);

// The 0-based line index that a script error names after "]:", -1 when it
// names none.
int ErrorLineIndex(std::string_view message);

// Text in a code page as valid UTF-8 for the windows; bytes the code page
// does not know show as replacement characters.
std::string ShownText(std::string_view text, int codePage);

// File bytes to the shown text (UTF-8): after the UTF-8 signature the rest
// as UTF-8 (*utf8 set), otherwise the bytes in the system code page.
std::string DecodeSource(std::string_view bytes, bool* utf8);
// The shown text to file bytes, the inverse of DecodeSource.
std::string EncodeSource(std::string_view text, bool utf8);

}  // namespace orvix::script::debugger::ui
