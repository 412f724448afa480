// The walk script that the world's screen tests append to the sample's
// client script: the user walks to destinations of the world map's mesh
// on the test's signal files.
#pragma once

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace login_road_walks {

namespace fs = std::filesystem;

// A walk's destination on the ground (x, z).
struct WalkLeg {
  float x, z;
};

// The file that starts leg k of the walk script.
inline fs::path WalkSignal(const fs::path& templates, size_t k) {
  return templates.parent_path() /
         (k == 0 ? std::string("walk-go") : "walk-go-" + std::to_string(k + 1));
}

// The user (the first actor made) walks, on the sample's run abilities,
// at 3 units a second, to each leg's destination in turn over the world
// map's navigation mesh, once the leg's file beside the templates appears
// ("walk-go" for the first, "walk-go-2" and on for the next; the script
// takes it away); the arrival events it hears are logged, each with the
// user's position ("[walk] at X Y Z").
inline void AppendWalkScript(const fs::path& templates, const std::vector<WalkLeg>& legs) {
  std::ofstream script(templates / "script" / "entry.lua", std::ios::app);
  script << "\nWalkingActors = {}\n"
            "local sampleInitialize = Actor.initialize\n"
            "function Actor.initialize(actor)\n"
            "  sampleInitialize(actor)\n"
            "  WalkingActors[#WalkingActors + 1] = actor\n"
            "end\n"
            "RegCustomEventHandler(48, 'walk', function(event)\n"
            "  LogInfo('[walk] arrived\\r\\n')\n"
            "  local at = WalkingActors[1]._pUnit._vPos\n"
            "  LogInfo('[walk] at ' .. at.x .. ' ' .. at.y .. ' ' .. at.z .. '\\r\\n')\n"
            "end)\n"
            "WalkLegs = {";
  for (size_t k = 0; k < legs.size(); ++k) {
    const fs::path go = WalkSignal(templates, k);
    script << "{'" << go.string() << "', " << legs[k].x << ", " << legs[k].z << "}, ";
  }
  script << "}\n"
            "WalkNext = 1\n"
            "AddTimer('walk', 0.1, function()\n"
            "  local leg = WalkLegs[WalkNext]\n"
            "  if not os.remove(leg[1]) then return false end\n"
            "  WalkNext = WalkNext + 1\n"
            "  local user = WalkingActors[1]._pUnit\n"
            "  user:SetSpeed(3)\n"
            "  LogInfo('[walk] moveToPos ' .. user:moveToPos(Vector3f(leg[2], 0, leg[3]), true, 5)"
            " .. '\\r\\n')\n"
            "  return WalkNext > #WalkLegs\n"
            "end)\n";
}

}  // namespace login_road_walks
