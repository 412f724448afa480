#pragma once
// The layer's log lines, handed to the sink that the render layer fills.
namespace platform::d3d9::gl {

// printf-style; one line without the line end.
void LogLine(const char* format, ...) __attribute__((format(printf, 1, 2)));

}  // namespace platform::d3d9::gl
