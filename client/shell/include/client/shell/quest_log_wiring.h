#pragma once
// The quest log in the running client: its messages from the game's
// message table and the item texts' quest answers. Main thread only.

namespace client::shell {

// Links the quest log's messages and fills the item texts' answers, once.
void WireQuestLog();

}  // namespace client::shell
