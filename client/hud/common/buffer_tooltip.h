#pragma once
// What the buff bar's entries share: the services as set, and one tooltip
// line of a string-table key read as a checked format. Main thread only.
#include <initializer_list>

#include "client/data/text_format.h"
#include "client/hud/common/buffer_dialog.h"

namespace orvix::engine {
struct SuPrompt;
}

namespace client::hud {

const BufferServices& CurrentBufferServices();

// The key's text formatted with the arguments, cut to the tooltip's
// longest line (511 bytes), as one line of the content.
void AddBufferTooltipLine(orvix::engine::SuPrompt& content, const char* key,
                          std::initializer_list<cvdata::FormatArg> args);

}  // namespace client::hud
