#pragma once
// The text of a crash report: the exception's name and detail, and the
// faulting thread's stack frame by frame.
#include <string>
#include <vector>

#include "orvix/kernel/crash_request.h"
#include "platform/debug/stack_walk.h"

namespace orvix::crash {

// "Excpetion at: " + place + "\r\n", then the exception block: the name,
// one blank, the access detail, the call stack, the closing line.
std::string ExceptionReport(const kernel::CrashRequest& crash,
                            const std::vector<platform::StackFrame>& frames,
                            const std::string& place = "");
// The frames numbered from 0: symbol with offset, signature, declaration,
// source line, module; the module's file and offset for frames without a
// symbol.
std::string CallstackText(const std::vector<platform::StackFrame>& frames);

// The report in parts of at most maxBytes for the log, whose lines have a
// limited length: cut before a frame ("\n <number>\n") where possible,
// anywhere when one frame alone is too long. Joined they are the report.
std::vector<std::string> SplitForLog(const std::string& report, size_t maxBytes);

}  // namespace orvix::crash
