#pragma once
// A character's collision body: an upright ODE cylinder held in a geometry
// transform, both outside any collision space, with the body's height,
// radius and the step height derived from them. The ground and collision
// steps divide by the radius and the height, so a size that is not finite
// or not above 0.01 is refused and the body keeps its size.
struct dxGeom;

namespace client::characters {

class CharBody {
 public:
  // Starts the collision library when needed, makes the cylinder (radius 1,
  // length 1) in its transform, turned 1.571 rad about X so that it stands
  // upright, and sizes it to (1.9, 0.5).
  CharBody();
  // Destroys the transform and the cylinder inside it.
  ~CharBody();
  CharBody(const CharBody&) = delete;
  CharBody& operator=(const CharBody&) = delete;

  // Stores the size, derives the step height (0.3 x height or 1.192 x
  // radius, whichever is larger, at most height - 0.01 and at least 0.4) and
  // resizes the cylinder. False, with an Info line, for a height or radius
  // that is not finite or not above 0.01.
  bool setBodySize(float height, float radius);
  // The height up to which the ground is searched: 0.9 x the body's height,
  // taken as 2.0 while the height is not above 0.00001.
  float getStepCheckHeight() const;

  float _fBodyHeight = 1.5f;
  float _fBodyRadius = 0.25f;
  float _fStepHeight = 0.5f;
  dxGeom* _geomBody = nullptr;
  dxGeom* _geomBodyXform = nullptr;
};

}  // namespace client::characters
