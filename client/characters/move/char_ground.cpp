// CClientCharBase: the ground move of every frame, the ground snap, water
// states, ripples and footsteps, and the collision steps that keep a
// character on the ground and out of walls.
#include <ode/ode.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "client/characters/actor_move.h"
#include "client/characters/char_collision.h"
#include "client/characters/char_effects.h"
#include "client/characters/character_world.h"
#include "client/characters/client_char_base.h"
#include "client/scripts/script_values.h"
#include "move/char_contacts.h"
#include "move/move_math.h"
#include "orvix/engine/collide_property.h"
#include "orvix/engine/group.h"
#include "orvix/engine/ntransform.h"

namespace client::characters {

using contacts::Hit;
using orvix::math::Vector3f;

namespace {

// Water comes back from the same probes as solid surfaces, so the steps that look for footing or
// walls mask this bit out. A contact that carries it updates the water contact at most.
constexpr uint32_t kWater = orvix::engine::COLLIDE_WATER;

// The collision parameters of the character being moved; process-wide, as
// the steps of different characters never overlap.
struct StepParams {
  float H = 1.5f;   // body height
  float S = 0.5f;   // step height
  float R = 0.25f;  // radius
  dGeomID body = nullptr;
  dGeomID bodyXform = nullptr;
} g_params;

Vector3f g_lastMove;
int g_regulateRetries = 10;

// The contacts of the body cylinder (radius, length) centred at the point.
std::vector<Hit> collideBody(const Vector3f& centre, float radius, float length) {
  // Without a body geometry the result is empty, so a sweep meets no wall. The cylinder is resized
  // on each call, so no step may count on the size that an earlier one left behind.
  if (g_params.body == nullptr || g_params.bodyXform == nullptr) return {};
  dGeomCylinderSetParams(g_params.body, radius, length);
  dGeomSetPosition(g_params.bodyXform, centre.x, centre.y, centre.z);
  return contacts::collide(g_params.bodyXform);
}

Vector3f horizontal(const Vector3f& v) { return Vector3f(v.x, 0, v.z); }

// A height of zero, below zero or NaN becomes 2, which keeps the water depth limits, fractions of
// this height, above zero.
float bodyHeight(float h) { return h > 0.00001f ? h : 2.0f; }

// Takes the character's transform out of its parent for the time of the
// probes, so its own geometry is not hit.
class DetachedTransform {
 public:
  explicit DetachedTransform(CClientCharBase& c)
      : group_(dynamic_cast<orvix::engine::Group*>(c._parentNode.get())),
        node_(c._transform.get()) {
    if (group_ != nullptr && node_ != nullptr) group_->remove(node_);
  }
  // Also runs on the early return for a refused step into the void, so the transform goes back to
  // its parent on every way out of the scope.
  ~DetachedTransform() {
    if (group_ != nullptr && node_ != nullptr) group_->append(node_);
  }

 private:
  orvix::engine::Group* group_;
  // Holds a reference, so the node outlives the time between its removal from the group and the
  // append.
  orvix::utils::AutoRef<orvix::engine::Node> node_;
};

}  // namespace

// Must run before the sweeps and probes of a move, which read their sizes and geometry from the
// shared parameters and not from the character.
void CClientCharBase::setCollisionParams() {
  g_params.H = _body._fBodyHeight;
  // A swimmer may step five times as high: a step height of 0.5 becomes 2.5. The water state used
  // here is the one of the previous update, as the move sets the new one after its sweeps.
  g_params.S = _body._fStepHeight * (_nInWaterState >= INWATER_SWIM ? 5.0f : 1.0f);
  g_params.R = _body._fBodyRadius;
  g_params.body = _body._geomBody;
  g_params.bodyXform = _body._geomBodyXform;
}

void CClientCharBase::clearCollisionParams() {
  // Another character may have set its own geometry since; its parameters then stay untouched.
  if (g_params.body != _body._geomBody) return;
  g_params.body = nullptr;
  g_params.bodyXform = nullptr;
}

// The ray starts the length above the position and ends at the position, so a surface below it is
// not found. Of several surfaces the highest wins, and outY keeps its value when the result is
// false.
bool CClientCharBase::waterSurfaceTest(const Vector3f& position, float length, float& outY) {
  if (!characterWorld().hasWater(position.x, position.z)) return false;
  bool found = false;
  for (const Hit& h :
       contacts::castDown(Vector3f(position.x, position.y + length, position.z), length)) {
    if (!(h.flags & kWater)) continue;
    if (!found || h.point.y > outY) outY = h.point.y;
    found = true;
  }
  return found;
}

int32_t CClientCharBase::waterState(const Vector3f& position, Vector3f& outContact) {
  if (!characterWorld().hasWater(position.x, position.z)) return INWATER_NONE;
  const float h = bodyHeight(_body._fBodyHeight);
  bool found = false;
  float top = 0;
  // The ray runs from 100 above the feet to 100 plus the body height below them, so the surface is
  // found from deep under water as well.
  for (const Hit& hit :
       contacts::castDown(Vector3f(position.x, position.y + 100.0f, position.z), h + 200.0f)) {
    if (!(hit.flags & kWater)) continue;
    if (!found || hit.point.y > top) top = hit.point.y;
    found = true;
  }
  // The map knows water here but the ray met no surface: the state is dive, and the height of the
  // contact stays as the caller had it.
  if (!found) {
    outContact.x = position.x;
    outContact.z = position.z;
    return INWATER_DIVE;
  }
  outContact = Vector3f(position.x, top, position.z);
  // The limits shift with the current state so that it does not flicker at the edge. For a height
  // of 1.5 swimming starts at a depth of 1.36, but a swimmer stays one down to 1.34.
  const float e = _nInWaterState >= INWATER_SWIM ? -0.01f : 0.01f;
  const float d = top - position.y;
  if (d < 0.3f * h + e) return INWATER_TREAD;
  if (d < 0.9f * h + e) return INWATER_NOSWIM;
  return INWATER_SWIM;
}

void CClientCharBase::updateWaterState(const Vector3f* position) {
  // waterState still reads the old state for its limits while it fills _vWaterContact; the new
  // state is set after that.
  setInWaterState(waterState(position != nullptr ? *position : _vPosition, _vWaterContact));
}

// Picks a standing height in this order: deep water, the ground under the position, the terrain,
// and last the position unchanged. The two last cases leave a delay of 2, so that an idle
// character tries again.
void CClientCharBase::RegulatePos(Vector3f& out, const Vector3f& position, float range) {
  _nRegulateDelay = 0;
  CharacterWorld& world = characterWorld();
  float waterY = 0;
  // Lowering the start by 0.5 and adding 5 to the length covers surfaces from 0.5 below the feet
  // to the body height plus 4.5 above them.
  const bool water = waterSurfaceTest(Vector3f(position.x, position.y - 0.5f, position.z),
                                      _body._fBodyHeight + 5.0f, waterY);
  float groundY = -10000.0f;
  bool ground = testSegment(position, &groundY, nullptr, nullptr, range, true);
  float terrainY = 0;
  const bool terrain = world.terrainHeight(position, terrainY);
  // Until a first ground was found, a hit more than 2.2 away from the terrain height is not
  // believed, and the terrain decides instead. Later hits, on a bridge for example, are taken as
  // they are.
  if (ground && !_bGroundFound && terrain && std::fabs(terrainY - groundY) > 2.2f) {
    ground = false;
    groundY = -10000.0f;
  }
  // With no ground, groundY is -10000 and any usual water surface counts as deep. With a height of
  // 1.5, water at 10 over ground at 8 gives 2 > 1.35, so the character floats.
  if (water && waterY - groundY > 0.9f * bodyHeight(_body._fBodyHeight)) {
    out = Vector3f(position.x, waterY - getStepCheckHeight(), position.z);
    _bLanded = 0;
    _bGroundFound = 1;
    return;
  }
  if (ground) {
    _bGroundFound = 1;
    out = Vector3f(position.x, groundY, position.z);
    if (world.hasWater(position.x, position.z) || !water) --g_regulateRetries;
    if (g_regulateRetries > 0) _nRegulateDelay = 2;
    return;
  }
  _nRegulateDelay = 2;
  if (terrain) {
    out = Vector3f(position.x, terrainY, position.z);
    return;
  }
  out = position;
  _bGroundFound = 0;
}

// Tries to put the feet on ground within one step height above or below the position. The position
// and the flags are written only when the result is true, so a caller can go on from the old
// values after a failure.
bool CClientCharBase::stepCollide(Vector3f& position, const Vector3f& direction, bool mayClimb,
                                  uint32_t& outFlags) {
  const float S = g_params.S, H = g_params.H, R = g_params.R;
  bool found = false;
  Vector3f g = position;
  for (const Hit& h : contacts::castDown(Vector3f(position.x, position.y + S, position.z), 2 * S)) {
    if (h.flags & kWater) continue;
    // On a rising move, ground at or below the feet is ignored; otherwise a jump would be pulled
    // back down at its start.
    if (direction.y > 0.001f && !(h.point.y > position.y)) continue;
    if (!found || h.point.y > g.y) g = Vector3f(position.x, h.point.y, position.z);
    found = true;
  }
  // With this centre and a length of H + S the cylinder reaches from S below the ground point to H
  // above it, so it cuts into the ground it stands on and gets contacts to judge.
  const float k = std::max((H - S) * 0.5f, 0.01f);
  const std::vector<Hit> hits = collideBody(Vector3f(g.x, g.y + k, g.z), R, H + S);
  if (hits.empty()) {
    if (!found) return false;
    position = g;
    outFlags = 0;
    return true;
  }
  // The upright part of the normal of a slope that rises S over a run of R. With R 0.25 and S 0.5
  // it is about 0.447, so slopes steeper than about 63 degrees do not count as walkable.
  const float w = R / std::sqrt(R * R + S * S);
  bool walkable = false, refused = false, solid = false, wedged = false;
  float wedge = 0;
  uint32_t lastFlags = 0;
  for (size_t i = 0; i < hits.size() && !refused; ++i) {
    const Hit& c = hits[i];
    if (c.flags & kWater) continue;
    solid = true;
    lastFlags = c.flags;
    if (c.point.y - g.y <= S) {
      // Judged by the touched surface: a mesh that the body cuts deep
      // answers with its triangles' level edges, not with the ground's
      // slope.
      if (c.face.y > w) walkable = true;
      if (!found) {
        for (size_t j = i + 1; j < hits.size(); ++j) {
          const Hit& d = hits[j];
          if (d.flags & kWater) continue;
          const Vector3f a = horizontal(move_math::sub(c.point, position));
          const Vector3f b = horizontal(move_math::sub(d.point, position));
          // Without ground under the centre, two contacts on nearly opposite sides can carry the
          // body, as over a gap narrower than itself. At R 0.25 the limit is -0.044: two points at
          // the full radius straight across give -0.0625 and pass. The feet go to the mean height
          // of the highest such pair.
          if (a.Dot(b) < -0.7f * R * R) {
            const float height = (c.point.y + d.point.y) * 0.5f;
            if (!wedged || height > wedge) wedge = height;
            wedged = true;
          }
        }
      }
    } else if (direction.Dot(c.normal) <= 0.0001f && !mayClimb) {
      refused = true;
    }
  }
  if (wedged) {
    position.y = wedge;
    outFlags = lastFlags;
    return true;
  }
  if (found && solid && walkable && !refused) {
    position = g;
    outFlags = lastFlags;
    return true;
  }
  return false;
}

namespace {

// The side step along a wall, or the wedge; true when the point moved on.
bool wallSlide(CClientCharBase& c, const std::vector<Hit>& hits, const Vector3f& old,
               const Vector3f& u, float advance, Vector3f& point) {
  const float S = g_params.S, R = g_params.R;
  const float w = R / std::sqrt(R * R + S * S);
  std::vector<const Hit*> facing;
  for (const Hit& h : hits)
    if (!(h.flags & kWater) && h.normal.Dot(u) < 0) facing.push_back(&h);
  // No solid contact faces the move, so there is no wall to slide along and the caller ends the
  // move here.
  if (facing.empty()) return false;
  const Hit* deepest = facing[0];
  for (const Hit* h : facing)
    if (h->depth > deepest->depth) deepest = h;
  for (size_t i = 0; i < facing.size(); ++i) {
    for (size_t j = i + 1; j < facing.size(); ++j) {
      const Hit& a = *facing[i];
      const Hit& b = *facing[j];
      // Two contacts above the step height, with opposed normals and on opposite sides of the
      // start, mean that the body is stuck between walls. It counts as landed, so that it does not
      // go on falling in place.
      if (a.point.y - old.y > S && b.point.y - old.y > S && a.normal.Dot(b.normal) < 0 &&
          move_math::sub(a.point, old).Dot(move_math::sub(b.point, old)) < 0) {
        c._bLanded = 1;
        return false;
      }
    }
  }
  if (!c._bLanded) {
    // Pushed back from the steep or high contacts: their offsets towards
    // the character, level, summed and normalised, times the deepest depth.
    Vector3f push;
    bool any = false;
    for (const Hit* h : facing) {
      if (h->normal.y <= w || h->point.y - old.y > S) {
        push.Add(horizontal(move_math::sub(point, h->point)));
        any = true;
      }
    }
    // The push is written to the point at once and stays there even when the side step below
    // fails. At least 0.01 is moved, so that a touch without depth still gets free.
    if (any && push.Normalize() > 0) point.Add(push * std::max(deepest->depth, 0.01f));
  }
  Vector3f wall = horizontal(move_math::sub(point, deepest->point));
  // A contact straight above or below the point gives no level direction to slide along.
  if (wall.Normalize() <= 0) return false;
  // Across the wall, on the side that agrees with the move; the left one
  // on a tie.
  const Vector3f right(wall.z, 0, -wall.x);
  // For a wall direction of (0, 0, 1) right is (1, 0, 0); a move of (0.6, 0, -0.8) has a dot
  // product of 0.6 with it and goes right.
  const Vector3f side = right.Dot(u) > 0 ? right : right * -1.0f;
  Vector3f candidate = move_math::add(point, side * advance);
  uint32_t flags = 0;
  // The candidate must find footing of its own. Its flags are dropped, so a slide leaves the
  // ground flags of the character as they were.
  if (!c.stepCollide(candidate, side, false, flags)) return false;
  point = candidate;
  return true;
}

// The normal of the solid ground that the step's ray finds under a point
// (from the step height above it down to the step height below); false
// for none.
bool groundNormalBelow(const Vector3f& point, float S, Vector3f& normal) {
  const Hit* top = nullptr;
  const std::vector<Hit> hits = contacts::castDown(Vector3f(point.x, point.y + S, point.z), 2 * S);
  for (const Hit& h : hits)
    if (!(h.flags & kWater) && (top == nullptr || h.point.y > top->point.y)) top = &h;
  if (top == nullptr) return false;
  normal = top->face;
  return true;
}

}  // namespace

// Sweeps the body from old towards next in short sub-steps and settles each one by stepCollide or
// wallSlide. _bLanded is changed on the way, as the later sub-steps depend on it, and landed
// receives its final value.
void CClientCharBase::slideMove(const Vector3f& old, Vector3f& next, bool& landed,
                                Vector3f& normal) {
  // A move that ends without footing reports the ground below, so that a
  // slope too steep to stand on lets the character slide down it.
  struct GroundBelow {
    CClientCharBase& c;
    const Vector3f& next;
    Vector3f& normal;
    // Runs on every return, after next and _bLanded have their final values. Without ground in
    // reach the normal of the caller stays.
    ~GroundBelow() {
      if (!c._bLanded) groundNormalBelow(next, g_params.S, normal);
    }
  } below{*this, next, normal};
  const float H = g_params.H, S = g_params.S, R = g_params.R;
  const Vector3f d = move_math::sub(next, old);
  const float L = d.length();
  // Also catches NaN and infinite moves, for which no direction or sub-step count could be worked
  // out.
  if (!(L > 1e-6f) || !std::isfinite(L)) {
    landed = _bLanded != 0;
    return;
  }
  const Vector3f u = d * (1.0f / L);
  // With R 0.25 a sub-step is 0.05, so a move of 0.12 takes 3: two of 0.05 and a last one of 0.02.
  // Sub-steps well below the radius keep thin walls from being jumped over.
  float s = 0.2f * R;
  int n = L > s ? static_cast<int>(std::min(L / s + 1.0f, 1e9f)) : 1;
  if (n > kMaxSweepSteps) {
    // A huge move takes longer sub-steps instead of more of them.
    n = kMaxSweepSteps;
    s = L / static_cast<float>(n);
  }
  Vector3f p = old;
  // Step 0 advances by nothing and tests the starting place, so a body that already touches a wall
  // is handled before it moves.
  for (int k = 0; k <= n; ++k) {
    const float advance = k == 0 ? 0.0f : (k < n ? s : L - static_cast<float>(n - 1) * s);
    Vector3f q = move_math::add(p, u * advance);
    const std::vector<Hit> hits = collideBody(Vector3f(q.x, q.y + H * 0.5f, q.z), R, H);
    bool blocked = false, facing = false, water = false;
    float waterTop = 0;
    for (const Hit& h : hits) {
      if (h.flags & kWater) {
        if (!water || h.point.y > waterTop) waterTop = h.point.y;
        water = true;
        continue;
      }
      if (h.normal.Dot(u) < -0.01f) {
        facing = true;
        // Lower contacts are left to stepCollide as possible steps; one above the step height
        // blocks the sub-step.
        if (h.point.y - q.y > S) {
          blocked = true;
          break;
        }
      }
    }
    if (water) _vWaterContact = Vector3f(q.x, waterTop, q.z);
    if (!blocked) {
      if (!_bLanded || _nInWaterState >= INWATER_SWIM) {
        // In the air or swimming, a touched obstacle is first tried as a landing. Out of water a
        // landing ends the move at once, and the rest of the move is dropped.
        if (facing) {
          Vector3f stepped = q;
          if (stepCollide(stepped, u, false, _nGroundFlags)) {
            _bLanded = 1;
            q = stepped;
            if (_nInWaterState == INWATER_NONE) {
              next = q;
              landed = true;
              return;
            }
          } else {
            // The failed sub-step is taken back before the slide, which starts from the last good
            // point.
            q = p;
            wallSlide(*this, hits, old, u, advance, q);
          }
        }
      } else if (!stepCollide(q, u, true, _nGroundFlags)) {
        // The character walked off an edge or onto too steep ground. The sub-step itself is kept,
        // and the following ones treat the character as airborne.
        _bLanded = 0;
      }
      p = q;
      continue;
    }
    if (k > 0) q = p;
    if (!wallSlide(*this, hits, old, u, advance, q)) {
      next = q;
      landed = _bLanded != 0;
      return;
    }
    p = q;
  }
  next = p;
  landed = _bLanded != 0;
}

void CClientCharBase::slopeSlide(const Vector3f& old, Vector3f& next, bool& landed,
                                 Vector3f& normal, float dt) {
  if (landed || !(normal.y > 0.001f && normal.y < 0.8f)) return;
  // The direction of steepest descent, at right angles to the normal. A normal of (0.8, 0.6, 0)
  // gives (0.48, -0.64, 0), normalised (0.6, -0.8, 0). The default normal (0, 1, 0) is kept out by
  // the limit of 0.8.
  Vector3f down(normal.x * normal.y, -(normal.x * normal.x + normal.z * normal.z),
                normal.z * normal.y);
  down.Normalize();
  next.Add(down * (3.0f * dt));
  // The lengthened move is swept again from the start, so the slide cannot carry the body through
  // a wall.
  if (move_math::sub(next, old).length() > 0.001f) slideMove(old, next, landed, normal);
}

// Stops at the first sub-step with a contact against the move and leaves next there, touching the
// obstacle. The starting place is not tested.
bool CClientCharBase::sweepBody(const Vector3f& old, Vector3f& next, Vector3f& outNormal,
                                bool* outWater, Vector3f* outWaterContact, bool stepOver) {
  const float H = g_params.H, S = g_params.S, R = g_params.R;
  if (stepOver) {
    bool landed = _bLanded != 0;
    uint32_t flags = 0;
    groundProbe(old, next, landed, outNormal, true, flags);
  }
  const Vector3f d = move_math::sub(next, old);
  const float h = horizontal(d).length();
  const float v = std::fabs(d.y);
  // A sub-step stays within the body's diameter and a fifth of its height while the cap allows.
  // With R 0.25 and H 1.5, a move of 1.2 level and 0.5 down gives 2 and 1, so 3 sub-steps.
  const float nh = h > 2 * R ? std::floor(h / (2 * R)) : 0.0f;
  const float nv = v > 0.2f * H ? std::floor(v / (0.2f * H)) : 0.0f;
  // At most the capped number of sub-steps: longer ones cover a huge move.
  const int n = static_cast<int>(std::min(std::max(nh, nv) + 1.0f, float(kMaxSweepSteps)));
  Vector3f hdir = horizontal(d);
  if (h > 0.001f)
    hdir = hdir * (1.0f / h);
  else
    hdir = Vector3f();
  Vector3f u = d;
  u.Normalize();
  const float hstep = h / static_cast<float>(n);
  const float vstep = (d.y < 0 ? -v : v) / static_cast<float>(n);
  bool water = false;
  for (int i = 1; i <= n; ++i) {
    const Vector3f p = i == n ? next
                              : Vector3f(old.x + hdir.x * hstep * static_cast<float>(i),
                                         old.y + vstep * static_cast<float>(i),
                                         old.z + hdir.z * hstep * static_cast<float>(i));
    const std::vector<Hit> hits = collideBody(Vector3f(p.x, p.y + H * 0.5f, p.z), R, H);
    for (const Hit& c : hits) {
      if (c.flags & kWater) {
        if (!water || c.point.y > _vWaterContact.y) {
          _vWaterContact.y = c.point.y;
          if (outWaterContact != nullptr) *outWaterContact = c.point;
        }
        water = true;
        continue;
      }
      if (c.normal.Dot(u) < 0 && !(stepOver && c.point.y - old.y <= S)) {
        next = p;
        outNormal = c.normal;
        if (outWater != nullptr) *outWater = water;
        return true;
      }
    }
  }
  if (outWater != nullptr) *outWater = water;
  return false;
}

void CClientCharBase::groundProbe(const Vector3f& old, Vector3f& next, bool& landed,
                                  Vector3f& outNormal, bool wasLanded, uint32_t& outFlags) {
  const float H = g_params.H, R = g_params.R;
  // A thin cylinder from 0.31 H below the feet to H above them. The narrow radius keeps walls
  // beside the body out of the ground test.
  const std::vector<Hit> hits =
      collideBody(Vector3f(next.x, next.y + H * 0.5f * 0.69f, next.z), 0.3f * R, 1.31f * H);
  const Hit* best = nullptr;
  for (size_t i = 0; i < hits.size(); ++i) {
    const Hit& c = hits[i];
    if (c.flags & kWater) continue;
    bool counts = c.normal.y > 0.8f;
    // A contact that is not level still counts when an earlier one opposes it, as in a narrow
    // crevice that holds the body.
    for (size_t j = 0; j < i && !counts; ++j)
      if (!(hits[j].flags & kWater) && hits[j].normal.Dot(c.normal) < -0.8f) counts = true;
    if (counts && (best == nullptr || c.point.y > best->point.y)) best = &c;
  }
  if (best == nullptr) {
    landed = false;
    return;
  }
  outFlags = best->flags;
  const float c = best->point.y;
  // The ground lies more than 0.9 of the body height under the surface, so the swimmer is not
  // pulled down to it.
  if (_nInWaterState >= INWATER_SWIM && c + 0.9f * bodyHeight(H) < _vWaterContact.y) return;
  if (landed) {
    next.y = c;
    outNormal = best->normal;
    return;
  }
  const bool fellOnto = next.y <= c && c < old.y;
  next.y = c;
  outNormal = best->normal;
  // An airborne character is lifted onto the ground in either case, but lands only if it fell
  // through that height in this move, or if the caller says it stood before and the drop is less
  // than 0.31 H.
  if ((wasLanded && c > old.y - 0.31f * H) || fellOnto) landed = true;
}

void CClientCharBase::simpleCollide(const Vector3f& old, Vector3f& next, bool& landed,
                                    Vector3f& normal, uint32_t& flags) {
  if (landed) {
    float y = 0;
    if (testSegment(next, &y, &normal, &flags, 5.0f, false)) {
      next.y = y;
      return;
    }
    landed = false;
  }
  if (sweepBody(old, next, normal, nullptr, nullptr, false)) landed = true;
  // landed is passed by value as well, so a character still in the air here can land only by
  // falling onto the ground.
  groundProbe(old, next, landed, normal, landed, flags);
}

bool CClientCharBase::hasGroundBelow(const Vector3f& point, float depth) {
  // Feet snapped onto the ground may lie a rounding under its surface,
  // where a ray from them misses it: the rays start this much higher.
  constexpr float kFeetRounding = 0.01f;
  // One ray per 5 units of depth, so 100 takes 20 rays. The depth is capped at 10000, which bounds
  // the count at 2000. Any contact counts, water included.
  const int n = std::max(1, static_cast<int>(std::ceil(std::min(depth, 1e4f) / 5.0f)));
  for (int i = 0; i < n; ++i) {
    const float top = point.y + kFeetRounding - 5.0f * static_cast<float>(i);
    if (!contacts::castDown(Vector3f(point.x, top, point.z), 5.0f).empty()) return true;
  }
  return false;
}

bool CClientCharBase::navMeshHeight(const Vector3f& old, const Vector3f& next, float& outY) {
  // Only a falling move is looked at; the comparison is false for NaN too.
  if (!(old.y - next.y >= 1e-7f)) return false;
  CharacterWorld& world = characterWorld();
  if (!world.hasNavMesh()) return false;
  Vector3f p(next.x, old.y + 1.0f, next.z);
  const float probes = std::ceil((old.y - next.y + 1.0f) * 0.5f);
  // A fall of any length makes at most the capped number of probes.
  const int n = static_cast<int>(std::min(probes, static_cast<float>(kMaxNavMeshProbes)));
  for (int i = 0; i < n; ++i) {
    p.y -= 4.0f * static_cast<float>(i);
    float height = 0;
    // A height below the end of the fall is passed over, so the result can shorten the fall but
    // not lengthen it.
    if (world.navMeshHeight(p, height) && height - 1.0f >= next.y) {
      outY = height - 1.0f;
      return true;
    }
  }
  return false;
}

// The actor move writes the wished position first; the steps here then correct it against the
// world. updateExtra gets the corrected point after the transform is back in its parent.
void CClientCharBase::updateGroundMove(float dt) {
  const Vector3f old = _vPosition;
  if (_pActorMove != nullptr) _pActorMove->update(dt);
  const bool moving = ActorLua::isMoving();
  if (_nCreateKind != kCreateWorld) return;
  Vector3f next = _vPosition;
  const Vector3f d = move_math::sub(next, old);
  const float moved = d.LengthSquared();
  g_lastMove = d;
  // A user on automatic movement skips the collision steps and is just set onto the ground or
  // water under the new point.
  if (_nCharType == CHARTYPE_USER && isAutoMove() && !isJumping() && moved > 1e-9f) {
    Vector3f p;
    RegulatePos(p, next, 2.0f);
    updateWaterState(&p);
    updateExtra(true, p);
    waterRipples(old, p);
    return;
  }
  setCollisionParams();
  // The length is squared, so moves below about 0.003 count as standing still.
  if (moved > 0.00001f) {
    Vector3f normal(0, 1, 0);
    _nGroundFlags = 0;
    bool landed = _bLanded != 0;
    {
      DetachedTransform detached(*this);
      if (_bUserControlMoving) {
        slideMove(old, next, landed, normal);
        slopeSlide(old, next, landed, normal, dt);
        if (landed && _nCharType == CHARTYPE_USER) onVehicleTouched(findCharacterUnderFeet());
      } else {
        simpleCollide(old, next, landed, normal, _nGroundFlags);
      }
      // Must follow the sweep, as state and surface are taken at the corrected point; the swimming
      // height in the next lines uses that surface.
      updateWaterState(&next);
      if (_nInWaterState == INWATER_SWIM && !isJumping())
        next.y = _vWaterContact.y - getStepCheckHeight();
      float floor = 0;
      if (characterWorld().levelFloor(floor) && next.y <= floor) next.y = floor + 0.1f;
      if (_nInWaterState == INWATER_NONE && !landed) {
        float y = 0;
        if (navMeshHeight(old, next, y)) {
          next.y = y;
          _bGroundFound = 0;
          _nRegulateDelay = 2;
          // The start of the rays is the higher of the two points, so ground that the fall has
          // already passed still counts as below.
          landed = true;
        } else if (!hasGroundBelow(Vector3f(next.x, std::max(old.y, next.y), next.z), 100.0f)) {
          // Nothing below: the step into the void is refused.
          setPosition(old);
          _bLanded = 1;
          return;
        }
      }
    }
    _vGroundNormal = normal;
    _bLanded = landed;
    _bMoving = 1;
    updateExtra(true, next);
    waterRipples(old, next);
  } else if (_nRegulateDelay >= 1 && !isJumping() && m_MoveMode != MOVEMODE_FLY) {
    // The remainder is cut to a whole number, so the delay counts frames rather than seconds: 2
    // less 0.016 becomes 1, then 0, and the second idle frame regulates the position.
    _nRegulateDelay = move_math::truncateToInt(static_cast<double>(_nRegulateDelay) - dt);
    if (_nRegulateDelay <= 0) {
      Vector3f p;
      RegulatePos(p, _vPosition, 2.0f);
      setPosition(p);
    }
  }
  if (!moving && _bMoving && m_MoveMode != MOVEMODE_FLY) {
    updateStopMove(0);
    _bMoving = 0;
  }
}

void CClientCharBase::waterRipples(const Vector3f& previous, const Vector3f& current) {
  if (!_bVisible) return;
  if (!_bWaterPosSet) {
    _vLastWaterPos = previous;
    _bWaterPosSet = 1;
  }
  const float distance = std::sqrt(move_math::horizontalDistanceSq(_vLastWaterPos, current));
  if (!std::isfinite(distance) || distance < 1.0f) return;
  // Whole units are counted and the rest is dropped with the new last position: 1.7 adds 1. The
  // cap keeps the conversion to an integer defined.
  const uint32_t n = static_cast<uint32_t>(std::min(distance, 1e6f));
  _vLastWaterPos = current;
  _nWaterStepCount += n;
  _nWaterStepTotal += n;
  const Vector3f at(_vWaterContact.x, _vWaterContact.y + 0.02f, _vWaterContact.z);
  // The step count also grows on dry ground, so the first effect can come right after entering the
  // water.
  if (_nInWaterState == INWATER_TREAD && _nWaterStepCount > 2) {
    _nWaterStepCount = 0;
    charEffects().playEffect("water_tread", at, _vDirection, 1.0f);
  } else if ((_nInWaterState == INWATER_NOSWIM || _nInWaterState == INWATER_SWIM) &&
             _nWaterStepCount > 3) {
    _nWaterStepCount = 0;
    charEffects().playEffect("water_swim", at, _vDirection, 1.0f);
  }
}

void CClientCharBase::footstep(int32_t stepIndex) {
  const bool even = stepIndex % 2 == 0;
  if (_nInWaterState == INWATER_SWIM && even) {
    const std::string& sound = client::scripts::scriptConfigValues().swimStepSound;
    if (!sound.empty()) charEffects().playSound(sound.c_str(), _vPosition);
  }
  int32_t kind = 0;
  if (_nInWaterState == INWATER_TREAD || _nInWaterState == INWATER_NOSWIM) {
    kind = 3;
  } else {
    // Three bits of the ground flags select the sound; values without a case, 0 among them, make
    // no footstep.
    switch (_nGroundFlags & 0xE0) {
      case 0x20: kind = 2; break;
      case 0x40: kind = 3; break;
      case 0x60: kind = 4; break;
      case 0x80: kind = 5; break;
      case 0xA0: kind = 6; break;
      default: return;
    }
  }
  charEffects().footstep(*this, kind, _vPosition, even);
}

CClientCharBase* CClientCharBase::findCharacterUnderFeet() {
  const Hit* best = nullptr;
  const std::vector<Hit> hits =
      contacts::castDown(Vector3f(_vPosition.x, _vPosition.y + 0.1f, _vPosition.z), 5.0f);
  for (const Hit& h : hits) {
    if (h.owner == nullptr) continue;
    // The highest contact is the one nearest to the feet. Contacts without an owner node are
    // skipped, so they do not hide a character below them.
    if (best == nullptr || h.point.y > best->point.y) best = &h;
  }
  return best != nullptr ? ownerOfNode(best->owner) : nullptr;
}

bool CClientCharBase::CheckJumpEx(Vector3f& outPoint, Vector3f& outNormal) {
  const Hit* best = nullptr;
  const std::vector<Hit> hits = contacts::collideSphere(_vPosition, 0.75f);
  for (const Hit& h : hits) {
    if (h.flags & (kWater | orvix::engine::COLLIDE_AIR_WALL)) continue;
    // Keeps contacts whose normal points back towards the centre of the sphere; of these the
    // deepest is returned.
    if (h.normal.Dot(move_math::sub(h.point, _vPosition)) > 0) continue;
    if (best == nullptr || h.depth > best->depth) best = &h;
  }
  if (best == nullptr) return false;
  outPoint = best->point;
  outNormal = best->normal;
  return true;
}

}  // namespace client::characters
