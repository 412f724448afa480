// The transport's static helpers: the socket-error report and addresses.
#include <cstdio>

#include "orvix/kernel/logger.h"
#include "orvix/netio/net_tcp.h"

namespace orvix::netio {

using orvix::kernel::LogError;
using orvix::kernel::LogFatal;

namespace {

// Turns socket error codes into log lines, resolves host names to IPv4 addresses and writes those
// addresses as dotted text. The table gives each listed code the name that socketError() prints.
// Addresses travel as 32-bit numbers with the first octet in the top byte, the order that both
// addrToString() and isPrivateAddress() read. The helpers keep no state between calls, and a
// failed lookup is logged and comes back as 0, false or an empty list.
struct SocketErrorName {
  int code;
  const char* name;
};

constexpr SocketErrorName kSocketErrorNames[] = {
    {64, "ERROR_NETNAME_DELETED"}, {121, "ERROR_SEM_TIMEOUT"},   {995, "ERROR_OPERATION_ABORTED"},
    {10004, "WSAEINTR"},           {10013, "WSAEACCES"},         {10014, "WSAEFAULT"},
    {10022, "WSAEINVAL"},          {10024, "WSAEMFILE"},         {10035, "WSAEWOULDBLOCK"},
    {10036, "WSAEINPROGRESS"},     {10037, "WSAEALREADY"},       {10038, "WSAENOTSOCK"},
    {10040, "WSAEMSGSIZE"},        {10041, "WSAEPROTOTYPE"},     {10043, "WSAEPROTONOSUPPORT"},
    {10044, "WSAESOCKTNOSUPPORT"}, {10045, "WSAEOPNOTSUPP"},     {10047, "WSAEAFNOSUPPORT"},
    {10048, "WSAEADDRINUSE"},      {10049, "WSAEADDRNOTAVAIL"},  {10050, "WSAENETDOWN"},
    {10051, "WSAENETUNREACH"},     {10052, "WSAENETRESET"},      {10053, "WSAECONNABORTED"},
    {10054, "WSAECONNRESET"},      {10055, "WSAENOBUFS"},        {10056, "WSAEISCONN"},
    {10057, "WSAENOTCONN"},        {10058, "WSAESHUTDOWN"},      {10060, "WSAETIMEDOUT"},
    {10061, "WSAECONNREFUSED"},    {10093, "WSANOTINITIALISED"},
};

// The aborted-operation code of a cancelled overlapped call: never logged.
constexpr int kSilentCode = 1236;

}  // namespace

int NetTCP::socketError(const char* prefix, int code) {
  if (!prefix) {
    LogError("[NetTCP::socketError]: Invalid params.\r\n");
    return 0;
  }
  // Passing 0 asks for the last socket error, so a caller must do that before another socket call
  // can replace it.
  if (code == 0) code = platform::lastSocketError();
  // This code is still returned, so the caller can act on it although nothing is logged.
  if (code == kSilentCode) return code;
  if (code == 0) {
    LogError(
        "%s There is no error occure right now or some especial WSA function set the error "
        "code be 0 even failed.\r\n",
        prefix);
    return code;
  }
  for (const SocketErrorName& entry : kSocketErrorNames) {
    if (entry.code != code) continue;
    LogError("%s Socket Error:%s.\r\n", prefix, entry.name);
    return code;
  }
  LogError("%s Unkown error. nError = %d\r\n", prefix, code);
  return code;
}

bool NetTCP::getAddr(NetInfo* info, uint32_t* address, uint16_t* port) {
  if (!info) {
    LogError("[NetTCP::getAddr]: Invalid params.\r\n");
    return false;
  }
  if (info->socket == platform::InvalidSocket) {
    LogError("[NetTCP::getAddr]: Invalid params.Socket is invalid.\r\n");
    return false;
  }
  platform::peerAddress(info->socket, address, port);
  return true;
}

bool NetTCP::getPeerAddrString(NetInfo* info, std::string* text) {
  uint32_t address = 0;
  if (!getAddr(info, &address, nullptr)) return false;
  addrToString(address, text);
  return true;
}

uint32_t NetTCP::getAddrByName(const char* name) {
  if (!name) {
    LogError("[NetTCP::getAddrByName]: Invalid params.\r\n");
    return 0;
  }
  std::vector<uint32_t> addresses = platform::resolveHostAddresses(name);
  if (addresses.empty()) {
    LogError("[NetTCP::getAddrByName]: Can't parse the name<%s>.\r\n", name);
    return 0;
  }
  // A host with several addresses yields the first in the resolver's order. Failure is 0, which
  // callers must test for before using the result.
  return addresses.front();
}

void NetTCP::getHostIP(std::list<uint32_t>& addresses) {
  // Old entries go first, so the list holds this call's result alone and stays empty when the
  // lookup gives nothing.
  addresses.clear();
  char name[256];
  if (platform::localHostName(name, sizeof name))
    for (uint32_t address : platform::resolveHostAddresses(name)) addresses.push_back(address);
  if (addresses.empty())
    LogError(
        "[NetTCP::getHostIP]: You have no IP.Maybe you are not on internet or you are behind "
        "a firewall,or not in a LAN.\r\n");
}

bool NetTCP::isPrivateAddress(uint32_t address) {
  auto within = [address](uint32_t low, uint32_t high) {
    return address >= low && address <= high;
  };
  // Both ends belong to each range: 0xAC1FFFFF is the last private number of the second one and
  // 0xAC200000 already falls outside. The comparison works only with the first octet on top, so a
  // number in another byte order must be swapped first.
  return within(0x0A000000, 0x0AFFFFFF) || within(0xAC100000, 0xAC1FFFFF) ||
         within(0xC0A80000, 0xC0A8FFFF);
}

void NetTCP::addrToString(uint32_t address, std::string* text) {
  // Four octets of up to three digits and three dots make 15 characters, so 16 bytes hold the
  // longest text and its terminator.
  char buffer[16];
  std::snprintf(buffer, sizeof buffer, "%i.%i.%i.%i", static_cast<int>(address >> 24),
                static_cast<int>((address >> 16) & 0xFF), static_cast<int>((address >> 8) & 0xFF),
                static_cast<int>(address & 0xFF));
  *text = buffer;
}

}  // namespace orvix::netio
