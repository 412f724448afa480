#pragma once
// The scripts the user portrait calls: the bars' caption texts, the pet
// area's effect widget and the picture's right-click menu. A missing
// table or function skips the call (with the manager's Error line); a call
// that raises is logged and the portrait goes on. Main thread only.
#include <cstdint>
#include <string>

namespace client::hud {

// "Global_Config.getHPMPBarCaption" of the number when it answers a
// string, else the decimal number.
std::string BarCaptionText(int32_t value);
// "Effect_widget.Show" with the flag.
void CallEffectWidgetShow(bool shown);
// "Portraituser_Rightmenu.showRightMenu" with x and y.
void CallUserRightMenu(int32_t x, int32_t y);

}  // namespace client::hud
