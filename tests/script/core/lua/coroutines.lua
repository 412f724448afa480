-- Coroutines: resume/yield value passing, status, wrap, errors.
local co = coroutine.create(function(a, b)
  print("start", a, b)
  local c = coroutine.yield(a + b)
  print("got", c)
  local d, e = coroutine.yield(c * 2)
  print("got", d, e)
  return "done", d + e
end)
print(coroutine.status(co), type(co))
print(coroutine.resume(co, 1, 2))
print(coroutine.status(co))
print(coroutine.resume(co, 10))
print(coroutine.resume(co, 3, 4))
print(coroutine.status(co), coroutine.resume(co))

-- yield with no values and many values
local multi = coroutine.wrap(function(...)
  local got = {coroutine.yield()}
  print("multi got", #got, ...)
  coroutine.yield(1, 2, 3, nil, 5)
  return select('#', coroutine.yield())
end)
print(select('#', multi("x", "y")))
print(multi("a", "b", "c"))
print(multi())
print(multi(nil, nil, nil))

-- generators
local function range(n, step)
  return coroutine.wrap(function() for i = 1, n, step or 1 do coroutine.yield(i) end end)
end
local got = {}
for v in range(10, 3) do got[#got + 1] = v end
print(table.concat(got, " "))

-- errors inside coroutines
local bad = coroutine.create(function() local x = nil; return x.field end)
print(coroutine.resume(bad))
print(coroutine.status(bad), coroutine.resume(bad))
local thrower = coroutine.create(function() error({code = 42}) end)
local ok, err = coroutine.resume(thrower)
print(ok, type(err), err.code)
local w = coroutine.wrap(function() error("wrapped failure") end)
print(pcall(w))
local w2 = coroutine.wrap(function() error("x", 0) end)
print(pcall(w2))

-- running and isyieldable-like checks
print(coroutine.running())
local inner = coroutine.create(function()
  local me = coroutine.running()
  print("inside running is thread", type(me), coroutine.status(me))
end)
coroutine.resume(inner)

-- resume a running or dead coroutine
local selfResume
selfResume = coroutine.create(function() return coroutine.resume(selfResume) end)
print(coroutine.resume(selfResume))
print(coroutine.resume(coroutine.create(function() end)))
local dead = coroutine.create(function() end)
coroutine.resume(dead)
print(coroutine.resume(dead))

-- yield across pcall is not allowed in 5.1
local across = coroutine.create(function() return pcall(coroutine.yield, 1) end)
print(coroutine.resume(across))
print(coroutine.resume(across, "back"))

-- yield from the main thread
print(pcall(coroutine.yield, 1))

-- nested coroutines
local outer = coroutine.wrap(function()
  local inner2 = coroutine.wrap(function() coroutine.yield("inner1"); coroutine.yield("inner2") end)
  coroutine.yield(inner2())
  coroutine.yield("outer")
  coroutine.yield(inner2())
end)
print(outer(), outer(), outer())

-- a coroutine keeps its locals across yields, and upvalues are shared
local shared = 0
local counter = coroutine.wrap(function()
  local localCount = 0
  while true do localCount = localCount + 1; shared = shared + 10; coroutine.yield(localCount) end
end)
print(counter(), counter(), counter(), shared)

-- producer / consumer
local function producer()
  return coroutine.create(function()
    for _, item in ipairs({"a", "b", "c"}) do coroutine.yield(item) end
    return nil
  end)
end
local p = producer()
local items = {}
while true do
  local _, item = coroutine.resume(p)
  if not item then break end
  items[#items + 1] = item
end
print(table.concat(items), coroutine.status(p))

-- wrong arguments
print(pcall(coroutine.create, 1))
print(pcall(coroutine.resume, 1))
print(pcall(coroutine.status, nil))
print(pcall(coroutine.wrap, "x"))

-- deep recursion inside a coroutine
local deep = coroutine.wrap(function()
  local function rec(n) if n == 0 then return coroutine.yield("bottom") end return rec(n - 1) end
  return rec(5000)
end)
print(deep())
