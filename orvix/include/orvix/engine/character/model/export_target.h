#pragma once
// Where a model node writes the optimised form of the model its scene
// names: "newfile/" beside the model file, under the same name. The path
// comes from scene data, so a path that climbs out of its folder ("..") or
// names a drive or protocol (":") is not written to.
#include <string>

namespace orvix::engine {

bool LeavesWritableArea(const std::string& path);

// "<folder of file>newfile/<name of file>", the folder made; the caller
// refuses a path that leaves the writable area first.
std::string OptimisedExportTarget(const std::string& file);

}  // namespace orvix::engine
