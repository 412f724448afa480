#pragma once
// Tooltip lines written into the interface toolkit's prompt: colours go
// from the tables' 0xRRGGBBAA to the prompt's 0xAARRGGBB, texts from the
// internal code page to wide lines (at most the prompt's 511 units; a
// longer one is refused with the prompt's Error line).
#include <cstdint>

#include "client/data/item_db.h"
#include "orvix/engine/gui/gui_prompt.h"

namespace cvdata {

class SuPromptLines final : public IPromptLines {
 public:
  explicit SuPromptLines(orvix::engine::SuPrompt& prompt) : prompt_(prompt) {}
  // The format's "%s" takes text, through the checked formatter.
  void AddLine(const char* format, const char* text) override;
  void SetColor(uint32_t rgba) override;
  orvix::engine::SuPrompt* toolkitPrompt() override { return &prompt_; }

 private:
  orvix::engine::SuPrompt& prompt_;
};

}  // namespace cvdata
