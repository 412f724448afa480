#pragma once
// Putting a downloaded and verified file in place.

namespace orvix::netio {

// Moves temp over localName; an executable or library is unpacked from its
// "$CFH" container first (temp is deleted when that fails). A file in use
// is replaced by the rename, never by writing into it.
bool PlaceDownloadedFile(const char* temp, const char* localName);

}  // namespace orvix::netio
