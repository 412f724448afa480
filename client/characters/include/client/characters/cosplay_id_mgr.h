#pragma once
// CosplayIDMgr: the cosplay looks that one character was asked to wear.
// Looks stack: each may be asked for more than once, and when the one on
// top goes the character falls back to the most recent look still asked
// for, or to its own look. Ids are positive; 0 stands for no cosplay look.
// Main thread only.
#include <cstdint>
#include <deque>
#include <map>

namespace client::characters {

class CosplayIDMgr {
 public:
  // Puts the look on top of the looks worn, most recent at the back.
  void pushLookID(int32_t lookId);
  // One request more of the look (its first counts 1).
  void addLookID(int32_t lookId);
  // One request fewer: false while the look is still asked for; once its
  // last request is gone the look's count goes, and the answer is whether
  // it is the top look. A look never asked for writes an Error line,
  // changes nothing and answers whether it is the top look.
  bool removeLookID(int32_t lookId);
  // Whether the look is the one on top.
  bool isTopLook(int32_t lookId) const;
  // The look to wear now: the ids on top are taken off one by one until
  // one still asked for comes up, which is answered (and is then off the
  // stack: wearing it puts it back). A count at 0 or below is an Error
  // line and goes; an id no longer asked for goes silently. 0 once the
  // stack is empty.
  int32_t checkLookCanUsed();
  // Forgets every look and every count.
  void clear();

  // The looks in the order they were put on, most recent at the back.
  std::deque<int32_t> _stackLookID;
  // The requests of each look asked for.
  std::map<int32_t, int32_t> _LookIDCountMap;
};

}  // namespace client::characters
