#pragma once
// The physical address of the machine's first wired Ethernet interface, as
// the login message carries it.
namespace zephrin {

// Writes the address as "xx-xx-xx-xx-xx-xx" (lower-case hex, 17 characters
// and a zero) into a buffer of at least 18 bytes, which is zeroed first.
// False with an Error line when the buffer is too small, no wired Ethernet
// interface is found, or its address is not 6 bytes long. The address is
// never logged.
bool GetFirstEthernetPhysicalAddress(char* destination, int size);

}  // namespace zephrin
