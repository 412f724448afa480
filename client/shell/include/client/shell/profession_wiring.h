#pragma once
// The profession dialog's answers to the other parts: the dialogs'
// neighbour part, the recipe table's learn checks and the item texts'
// names and levels. Main thread only.

namespace client::shell {

void WireProfessionAnswers();

}  // namespace client::shell
