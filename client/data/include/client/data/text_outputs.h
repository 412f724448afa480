#pragma once
// Where the string table's messages go: the chat log (its system lines and
// its chat lines), the scrolling game hint and the central hint, and the
// message box. The dialogs that own these outputs fill the sinks when they
// are made; until then a message for an empty sink is dropped, with one
// Info line per sink and run. The chat log and the game hint take
// printf-style formats: they are always handed "%s" and the finished text.
#include <cstdint>
#include <functional>
#include <string>

namespace cvdata {

struct HintRect {
  int32_t values[4] = {};
};

struct CentralHint {
  std::string text;
  uint32_t rgba = 0;
  std::string style;
  bool hasRect = false;
  HintRect rect;
  float fadeIn = 0.0f;
  float fadeOut = 0.0f;
  float showTime = 0.0f;
};

struct TextOutputs {
  // CDlgChatLog::AddSysLog (format, text).
  std::function<void(const char* format, const char* text)> chatSystemLine;
  // CDlgChatLog::AddChatLog (channel, text, speaker, a, b, c, d).
  std::function<void(uint32_t channel, const char* text, const char* speaker, int32_t a, int32_t b,
                     int32_t c, int32_t d)>
      chatLine;
  // CGameHint::AddHint (colour 0xRRGGBBAA, format, text).
  std::function<void(uint32_t rgba, const char* format, const char* text)> gameHint;
  // CGameHint::AddCentralHint.
  std::function<void(const CentralHint& hint)> centralHint;
  // CMsgBox::Show (text, no caption, default buttons).
  std::function<void(const char* text)> messageBox;
};

// The process-wide registration point.
TextOutputs& GetTextOutputs();

// The outputs as the tables use them: each forwards to its sink or drops
// the text with the sink's one Info line.
void OutputChatSystemLine(const char* text);
void OutputChatLine(uint32_t channel, const char* text, const char* speaker, int32_t a, int32_t b,
                    int32_t c, int32_t d);
void OutputGameHint(uint32_t rgba, const char* text);
void OutputCentralHint(const CentralHint& hint);
void OutputMessageBox(const char* text);

}  // namespace cvdata
