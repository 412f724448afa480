// The members of "ClientChar" and "ClientUser" whose operations are not
// built yet: each answers its neutral result (false, 0, nil or nothing)
// and notes its name once per run, "[ClientChar] NAME is not there yet:
// OPERATION does nothing." (or "[ClientUser] ..."). Objects of classes that
// scripts do not know yet (vehicle seats) come back as nil. Each member's
// row in the tables at the end gives both its census entry and its
// definition.
#include <array>
#include <cstdint>
#include <cstring>
#include <vector>

#include <luabind/luabind.hpp>

#include "base/client_char_scope.h"
#include "client/characters/client_char_base.h"
#include "client/characters/client_char_user.h"
#include "orvix/kernel/points.h"

namespace client::characters {
namespace {

using CharClass = luabind::class_<CClientCharBase, ActorLua>;
using UserClass = luabind::class_<CClientCharUser, CClientCharPlayer>;

// A neutral member's row: its census entry ("CLASS.NAME" and the feature
// whose code gives it its operation) and its definition in the class. A
// member leaves its table when it is built.
template <typename Class>
struct NeutralMember {
  NeutralMemberPoint point;
  void (*define)(Class& scriptClass, const char* name);
};

template <auto Function, typename Class>
void defineAs(Class& scriptClass, const char* name) {
  scriptClass.def(name, Function);
}

template <auto Function>
constexpr NeutralMember<CharClass> charMember(const char* point, const char* feature) {
  return {{point, feature}, &defineAs<Function, CharClass>};
}
template <auto Function>
constexpr NeutralMember<UserClass> userMember(const char* point, const char* feature) {
  return {{point, feature}, &defineAs<Function, UserClass>};
}

// Every member of "ClientChar" is built; a new neutral one gets its row
// here.
constexpr std::array<NeutralMember<CharClass>, 0> kCharMembers{};

// Every member of "ClientUser" is built; a new neutral one gets its row
// here.
constexpr std::array<NeutralMember<UserClass>, 0> kUserMembers{};

// The member's name in its class: what follows the class's dot.
const char* memberName(const char* point) {
  const char* dot = std::strchr(point, '.');
  return dot != nullptr ? dot + 1 : point;
}

template <typename Class, typename Members>
void defineAll(Class& scriptClass, const Members& members) {
  for (const NeutralMember<Class>& member : members)
    member.define(scriptClass, memberName(member.point.name));
}

}  // namespace

std::vector<NeutralMemberPoint> neutralMemberPoints() {
  std::vector<NeutralMemberPoint> points;
  for (const auto& member : kCharMembers) points.push_back(member.point);
  for (const auto& member : kUserMembers) points.push_back(member.point);
  return points;
}

void declareAbsentMemberPoints() {
  for (const NeutralMemberPoint& point : neutralMemberPoints())
    orvix::kernel::DeclarePoint(point.name, point.feature);
}

void addClientCharAbsentMembers(CharClass& character) { defineAll(character, kCharMembers); }

void addUserAbsentMembers(UserClass& user) { defineAll(user, kUserMembers); }

}  // namespace client::characters
