-- One hook serves the whole state: a hook set from inside a coroutine also
-- fires on the main thread, and a count hook counts every thread together.
local calls = 0
coroutine.wrap(function()
  debug.sethook(function() calls = calls + 1 end, "c")
end)()
local function tick() end
tick(); tick()
debug.sethook()
assert(calls >= 2, "hook set in a coroutine must fire on the main thread, got " .. calls)

-- gethook from another thread sees the same hook
local function hookFunction() end
debug.sethook(hookFunction, "r", 0)
local seenFromCoroutine
coroutine.wrap(function() seenFromCoroutine = {debug.gethook()} end)()
debug.sethook()
assert(seenFromCoroutine[1] == hookFunction and seenFromCoroutine[2] == "r", "gethook in a coroutine")

-- a count hook keeps counting across a resume
local counted = 0
debug.sethook(function() counted = counted + 1 end, "", 50)
local co = coroutine.create(function() for i = 1, 500 do local _ = i end end)
coroutine.resume(co)
for i = 1, 500 do local _ = i end
debug.sethook()
assert(counted >= 20, "count hook over two threads, got " .. counted)
print("ok")
