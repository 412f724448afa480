#pragma once
// The quest log's task script calls for the dialogs: the neighbour table's
// item and skill checks and the item action go to Func.doExe. Main thread
// only.

namespace client::shell {

// Fills the neighbour operations, once at start-up (filling them again
// changes nothing).
void WireTaskScripts();

}  // namespace client::shell
