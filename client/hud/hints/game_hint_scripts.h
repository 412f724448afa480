#pragma once
// The game hint's three script calls, each in a script call scope with its
// own label; the values looked up are tested with the script manager's
// type check (which logs a missing one) before the call.
#include <cstdint>

namespace client::hud {

// "Hint_Ball.show" (text, colour): true when the script took the hint
// over, answering neither nil nor false. False without a script state,
// without the function or when the call fails.
bool OfferHintToScript(const char* text, uint32_t colour);
// "Hint_GM_Dlg.showGMHint" (text, rgb).
void CallGMHintScript(const char* text, uint32_t rgb);
// "HintCentral.addHint" with its seven arguments; rect null gives nil.
void CallCentralHintScript(const char* text, uint32_t colour, const char* style,
                           const int32_t* rect, float fadeIn, float fadeOut, float showTime);

}  // namespace client::hud
