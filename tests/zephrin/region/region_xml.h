// Region files written by the tests: a land, state and town tree with every
// game attribute, PK flags that defer to the parent, and tomb texts of each
// kind.
#pragma once

namespace zephrin::test {

// Land 1 (flag_pk 6, every property) holds state 2 (flag_pk 0) which holds
// town 3 (flag_pk -1) and town 4 (flag_pk 1). Land 10 has flag_pk 0 and no
// tomb; land 20 has numbers too large for their types.
inline constexpr const char* kRegionTree = R"xml(<root>
  <region index="1" boundingbox="0,0,0,1000,100,1000" flag_pk="6" weather="2" purpose="3"
          can_stall="1" friendfavor_addrate="150" task_exprate="200" task_soulrate="7x"
          mob_exprate=" -40" mob_soulrate="abc" tomb="1,10,20,5">
    <region index="2" boundingbox="0,0,0,500,100,500" flag_pk="0" tomb="1,2,3,4;5,6,7,8;" tomb1="">
      <region index="3" boundingbox="0,0,0,100,100,100" flag_pk="-1" tomb="7;x,1,2,3;8,1.5"
              tomb2="9, 1 ,2,3;10,,4"/>
      <region index="4" boundingbox="200,0,200,300,100,300" flag_pk="1" tomb="3,1,2,3"/>
    </region>
  </region>
  <region index="10" boundingbox="-100,0,-100,-50,10,-50" flag_pk="0"/>
  <region index="20" boundingbox="2000,0,2000,2100,10,2100" flag_pk="99999999999"
          weather="-99999999999" tomb="99999999999,1e39,-1e39,1e-50"/>
</root>)xml";

}  // namespace zephrin::test
