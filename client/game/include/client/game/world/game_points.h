#pragma once
// The registration points through which the game object reaches the parts
// that are not built yet: the in-game dialogs, the effects, the
// free-building manager and the play modes. A point holds one handler;
// every call names a part ("CDlgItem") and an operation ("show"). An empty
// point answers nothing and writes one Info line per name and point.
// Main thread only.
#include <cstdint>
#include <functional>
#include <set>
#include <string>
#include <string_view>

namespace cvgame::world {

class GamePoint {
 public:
  // Answer of a call: 0 unless the handler says otherwise.
  using Handler =
      std::function<int64_t(std::string_view name, std::string_view operation, int64_t value)>;

  explicit GamePoint(const char* pointName) : pointName_(pointName) {}

  void set(Handler handler) { handler_ = std::move(handler); }
  bool filled() const { return static_cast<bool>(handler_); }
  // Calls the handler, or logs the name once while the point is empty.
  int64_t call(std::string_view name, std::string_view operation, int64_t value = 0);

 private:
  const char* pointName_;
  Handler handler_;
  std::set<std::string, std::less<>> reported_;
};

struct GamePoints {
  GamePoint dialogs{"GameDialogs"};
  GamePoint effects{"GameEffects"};
  GamePoint freeBuilding{"FreeBuilding"};
  GamePoint playModes{"PlayModes"};
};

}  // namespace cvgame::world
