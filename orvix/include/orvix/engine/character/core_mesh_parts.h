#pragma once
// The part tag of each core mesh (the body part slot its creator loads it
// for), kept beside the library's core mesh, which has no room for it. The
// mesh loader files the tag; the renderers read it. Safe from any thread.
#include <cstdint>

class CalCoreMesh;

namespace orvix::engine {

void SetCoreMeshPart(const CalCoreMesh* mesh, int32_t tag);
// 0 for a mesh without a tag.
int32_t GetCoreMeshPart(const CalCoreMesh* mesh);
// Called by the last owner before the mesh goes, so that a later mesh at
// the same address does not inherit the tag.
void ForgetCoreMeshPart(const CalCoreMesh* mesh);

}  // namespace orvix::engine
