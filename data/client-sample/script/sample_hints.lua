-- The hints' script side: the game hint lines are the program's own (the
-- ball takes none over), the GM and central hints are noted in the log,
-- the beginner guide answers a click with a log line, its buttons fly at
-- 60 pixels a second, and the guide's first topic is offered once the
-- user stands in the world.

Hint_Ball = Hint_Ball or {}
-- Nil: the program shows the hint as its own lines.
function Hint_Ball.show(text, colour)
  return nil
end

Hint_GM_Dlg = Hint_GM_Dlg or {}
function Hint_GM_Dlg.showGMHint(text, rgb)
  LogInfo(string.format('[sample] GM hint %06x: %s\r\n', rgb, text))
end

HintCentral = HintCentral or {}
function HintCentral.addHint(text, colour, style, rect, fadeIn, fadeOut, showTime)
  LogInfo(string.format('[sample] central hint %08x for %.1f s: %s\r\n', colour, showTime, text))
end

BeginnersGuide = BeginnersGuide or {}
BeginnersGuide.g_fBeginnerBtnSpeed = 60
function BeginnersGuide.showBeginnerGuide(topic)
  LogInfo(string.format('[sample] the beginner guide of topic %d\r\n', topic))
end

SampleHints = SampleHints or {}
-- The guide's first topic: its button flies in from the start icon. To be
-- called once the user is in the world (the guide takes topics only then,
-- and only while the user's option to show it is on).
function SampleHints.offerFirstTopic()
  if DLG_BEGINNER_GUIDE_HINT == nil then
    LogInfo('[sample] no beginner guide dialog\r\n')
    return
  end
  DLG_BEGINNER_GUIDE_HINT:addNewHint(1)
end
