#pragma once
// IPv4 TCP sockets: creation, options, non-blocking connect, accept, reads
// and writes, readiness polls and name lookups. Failures are reported as the
// socket error numbers the engine logs and compares (10035 would block,
// 10054 reset, 10061 refused, ...): the host's errno values are mapped to
// them, so engine code never sees an errno.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace platform {

using Socket = int;
constexpr Socket InvalidSocket = -1;

// The engine's socket error numbers that the mapping produces.
enum SocketError : int {
  SocketErrorNone = 0,
  SocketInterrupted = 10004,
  SocketAccess = 10013,
  SocketFault = 10014,
  SocketInvalid = 10022,
  SocketTooManyFiles = 10024,
  SocketWouldBlock = 10035,
  SocketInProgress = 10036,
  SocketAlready = 10037,
  SocketNotSocket = 10038,
  SocketMessageSize = 10040,
  SocketProtocolType = 10041,
  SocketNoProtocol = 10043,
  SocketTypeUnsupported = 10044,
  SocketOperationUnsupported = 10045,
  SocketFamilyUnsupported = 10047,
  SocketAddressInUse = 10048,
  SocketAddressUnavailable = 10049,
  SocketNetworkDown = 10050,
  SocketNetworkUnreachable = 10051,
  SocketNetworkReset = 10052,
  SocketConnectionAborted = 10053,
  SocketConnectionReset = 10054,
  SocketNoBuffers = 10055,
  SocketIsConnected = 10056,
  SocketNotConnected = 10057,
  SocketShutdown = 10058,
  SocketTimedOut = 10060,
  SocketConnectionRefused = 10061,
};

// The error of the calling thread's last failed socket call, mapped.
int lastSocketError();
// Maps one errno value.
int socketErrorFromErrno(int error);

Socket createTcpSocket();
// Closes the socket; harmless for InvalidSocket.
void closeSocket(Socket socket);
// Shuts both directions down; the result is ignored.
void shutdownSocket(Socket socket);
bool setNonBlocking(Socket socket, bool on);
// Integer and one-byte option setters; false on failure.
bool setReceiveBufferSize(Socket socket, int bytes);
bool setSendBufferSize(Socket socket, int bytes);
bool setNoDelay(Socket socket, bool on);
bool setReuseAddress(Socket socket, bool on);
// Keep-alive probes: the first after idleSeconds without traffic, then one
// every intervalSeconds.
bool setKeepAlive(Socket socket, int idleSeconds, int intervalSeconds);
// Closing sends a reset instead of a graceful end (linger on, 0 seconds) when
// seconds is 0; otherwise lingers that long.
bool setLinger(Socket socket, bool on, int seconds);

// Addresses are IPv4 in host byte order.
bool bindSocket(Socket socket, uint32_t address, uint16_t port);
bool listenSocket(Socket socket, int backlog);
// The locally bound port, 0 on failure.
uint16_t localPort(Socket socket);
// InvalidSocket on failure; address and port may be null.
Socket acceptSocket(Socket listening, uint32_t* address, uint16_t* port);
// Starts a connect; false with lastSocketError() on failure. A non-blocking
// connect under way fails with SocketWouldBlock, as the engine expects.
bool connectSocket(Socket socket, uint32_t address, uint16_t port);
// The pending error of a socket (a finished non-blocking connect), mapped.
int pendingSocketError(Socket socket);
bool peerAddress(Socket socket, uint32_t* address, uint16_t* port);

// Bytes read or written, 0 for an orderly end (reads), -1 on failure with
// lastSocketError() (SocketWouldBlock when nothing could be done now).
// Writes never raise a signal on a closed connection.
long receiveBytes(Socket socket, void* buffer, size_t size);
long sendBytes(Socket socket, const void* data, size_t size);
// Scatter-gather write of count slices.
struct SocketSlice {
  const void* data;
  size_t size;
};
long sendSlices(Socket socket, const SocketSlice* slices, size_t count);
// The same, but never waiting, also on a blocking socket: SocketWouldBlock
// when nothing can be read or written now.
long receiveNoWait(Socket socket, void* buffer, size_t size);
long sendSlicesNoWait(Socket socket, const SocketSlice* slices, size_t count);

// Readiness poll. Each entry asks for reading and/or writing; the results say
// what is ready (errors and hang-ups count as both, so the next call finds
// out). A negative time-out waits without end. Returns the number of ready
// entries, 0 on time-out, -1 on failure.
struct SocketPoll {
  Socket socket;
  bool wantRead;
  bool wantWrite;
  bool readable;
  bool writable;
  bool failed;  // error or hang-up reported
};
int pollSockets(SocketPoll* entries, size_t count, int timeoutMs);

// Dotted text to a host-order address; false when the text is not one.
bool parseDottedAddress(const char* text, uint32_t* address);
// Resolves a host name (or dotted text) to its IPv4 addresses, first first.
// The result is empty when nothing resolves.
std::vector<uint32_t> resolveHostAddresses(const char* name);
// The local host name, empty when it cannot be had.
bool localHostName(char* buffer, size_t size);

}  // namespace platform
