-- Switching between coroutines: generators and ping-pong.
local function gen(n)
  return coroutine.wrap(function()
    for i = 1, n do coroutine.yield(i) end
  end)
end
local total = 0
for v in gen(2000000) do total = total + v end
local co = coroutine.create(function(a)
  while true do a = coroutine.yield(a * 2) end
end)
for i = 1, 1500000 do
  local _, v = coroutine.resume(co, i)
  total = total + v
end
for i = 1, 2000 do
  local c = coroutine.create(function() coroutine.yield(1) return 2 end)
  coroutine.resume(c); coroutine.resume(c)
end
print(total)
