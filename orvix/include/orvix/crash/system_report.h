#pragma once
// The system report of a crash report ("env.txt"): kernel, distribution,
// processor, memory and, when a display is there, the OpenGL renderer.
#include <string>

namespace orvix::crash {

// The report's text. The OpenGL renderer comes from "glxinfo -B" when the
// tool and a display are there; the tool is given at most timeoutMs.
std::string SystemReportText(int timeoutMs);

// Writes the text to the path; false when the file cannot be written.
bool WriteSystemReport(const std::string& path, int timeoutMs);

}  // namespace orvix::crash
