-- Runs once the user configuration is read and the camera placed: the
-- sample changes nothing of what start-up set; the flag shows that it ran.
SampleAutoexecRan = true

-- Once the user stands in the world the log notes the average network
-- delay, then again whenever it changes; with SampleShowFrameRate set
-- (by the entry scripts) the frame-rate hint shows then, once. It is left
-- off by default: the hint stands over the world, whose pixels the screen
-- checks read.
SampleFpsShown = false
SampleNotedDelay = nil
local entryIdle = OnIdle
function OnIdle()
  if entryIdle ~= nil then
    entryIdle()
  end
  if GetUser() == nil then
    return
  end
  if SampleShowFrameRate and not SampleFpsShown then
    SampleFpsShown = true
    FPS()
  end
  local delay = getAverageDelay()
  if delay ~= SampleNotedDelay then
    SampleNotedDelay = delay
    LogInfo(string.format('[sample] the average network delay: %d ms', delay))
  end
end
