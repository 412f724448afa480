#pragma once
// The player's files in the local folder (config.xml, the chat channels'
// file) may have been left read-only; before one is read or saved its
// owner's write bit is put back. Only a regular file inside the local
// folder is touched: a link, or a path that leads out of the folder, is
// left alone. Both paths are virtual and resolved to the disk first.
// Main thread only.
#include <string>

namespace client::config {

// The write bit of the file when it exists and the rule allows it. A file
// the rule refuses (or whose bit cannot be changed) is left as it is with
// the Info line "[label] FILE left as it is: not a regular file inside the
// local folder."; false then. True when the file was made writable or
// there is nothing to change (no such file, a folder without a disk path).
bool MakeLocalFileWritable(const char* label, const std::string& virtualFile,
                           const std::string& virtualLocalFolder);

}  // namespace client::config
