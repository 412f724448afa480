#pragma once
// Whether a render data is in the process-wide set of live render data.
// The set is made on its first use, so render data in static storage join
// it whichever is built first.
namespace orvix::engine {

class RenderDatas;

bool IsInLiveSet(const RenderDatas* data);

}  // namespace orvix::engine
