#pragma once
// What the client does with an exception that nothing on its way caught:
// it says so in the run's log, then ends as it always has.
#include <exception>
#include <functional>
#include <string>

namespace client::shell {

// The text of the exception for a log line: what() of a std::exception,
// "unknown exception" for anything else (the engine's fatal error throws an
// integer).
std::string EscapedExceptionText(std::exception_ptr failure);

// Runs body and gives its result. An exception that leaves body (start-up
// or the message loop) writes the Error line "[AppStart] exception: <text>\r\n"
// to the log and standard error, then ends the process with exit code 3
// (TerminateSelf).
int RunOrTerminate(const std::function<int()>& body);

// Makes std::terminate write the Error line "[terminate] exception:
// <text>\r\n" for an exception that left a thread, before it aborts as the
// handler it replaces does.
void LogUncaughtExceptions();

}  // namespace client::shell
