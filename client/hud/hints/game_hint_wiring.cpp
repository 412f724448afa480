// The game hint's outputs and view hooks.
#include "client/hud/hints/game_hint_wiring.h"

#include "client/data/text_outputs.h"

namespace client::hud {

// Connects the hint object to the text outputs and to the main view by storing small callbacks
// that forward to it. The callbacks capture the object by reference and own nothing.
void InstallGameHintOutputs(CGameHint& hints) {
  cvdata::TextOutputs& outputs = cvdata::GetTextOutputs();
  // The table always hands "%s" and the finished text.
  outputs.gameHint = [&hints](uint32_t rgba, const char* /*format*/, const char* text) {
    // The text goes in as an argument, not as the format, so a percent sign in it, as in "50%", is
    // shown as written.
    hints.AddHint(rgba, "%s", text != nullptr ? text : "");
  };
  outputs.centralHint = [&hints](const cvdata::CentralHint& hint) {
    // The pointers handed on belong to the hint passed in and are used within this call.
    hints.AddCentralHint(hint.text.c_str(), hint.rgba, hint.style.c_str(),
                         hint.hasRect ? hint.rect.values : nullptr, hint.fadeIn, hint.fadeOut,
                         hint.showTime);
  };
}

void RemoveGameHintOutputs() {
  cvdata::TextOutputs& outputs = cvdata::GetTextOutputs();
  outputs.gameHint = nullptr;
  outputs.centralHint = nullptr;
}

void InstallGameHintViewHooks(CGameHint& hints, client::view::ViewServices& services) {
  services.hintUpdate = [&hints](float interval) { hints.update(interval); };
  services.getHintLines = [&hints] { return hints.hintLines(); };
  services.setHintLines = [&hints](const std::vector<client::view::HintLineBox>& lines) {
    hints.placeHintLines(lines);
  };
}

}  // namespace client::hud
