// The four text outputs and their drop lines.
#include "client/data/text_outputs.h"

#include "orvix/kernel/logger.h"

namespace cvdata {
namespace {

// One Info line per empty sink and run.
void dropped(bool& told, const char* sink) {
  // The flag belongs to the calling output function, so a missing chat log that has been reported
  // does not silence the report for a missing game hint.
  if (told) return;
  told = true;
  orvix::kernel::LogInfo("[TextOutputs]no %s yet: its texts are dropped\r\n", sink);
}

}  // namespace

// Built on the first call and shared from then on. The output functions look the sink up anew for
// each text, so one set later takes effect with the next text.
TextOutputs& GetTextOutputs() {
  static TextOutputs outputs;
  return outputs;
}

void OutputChatSystemLine(const char* text) {
  static bool told = false;
  // The text goes in as the argument of "%s", so a percent sign inside it is not read as a format.
  // The game hint does the same.
  if (GetTextOutputs().chatSystemLine)
    GetTextOutputs().chatSystemLine("%s", text);
  else
    dropped(told, "chat log");
}

void OutputChatLine(uint32_t channel, const char* text, const char* speaker, int32_t a, int32_t b,
                    int32_t c, int32_t d) {
  static bool told = false;
  if (GetTextOutputs().chatLine)
    GetTextOutputs().chatLine(channel, text, speaker, a, b, c, d);
  else
    dropped(told, "chat log lines");
}

void OutputGameHint(uint32_t rgba, const char* text) {
  static bool told = false;
  if (GetTextOutputs().gameHint)
    GetTextOutputs().gameHint(rgba, "%s", text);
  else
    dropped(told, "game hint");
}

void OutputCentralHint(const CentralHint& hint) {
  static bool told = false;
  if (GetTextOutputs().centralHint)
    GetTextOutputs().centralHint(hint);
  else
    dropped(told, "central hint");
}

void OutputMessageBox(const char* text) {
  static bool told = false;
  if (GetTextOutputs().messageBox)
    GetTextOutputs().messageBox(text);
  else
    dropped(told, "message box");
}

}  // namespace cvdata
