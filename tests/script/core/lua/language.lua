-- Core language: assignments, operators, control flow, scoping, varargs.
local function show(...)
  local t = {}
  for i = 1, select('#', ...) do t[#t + 1] = tostring((select(i, ...))) end
  print(table.concat(t, " "))
end

-- arithmetic and precedence
show(1 + 2 * 3, (1 + 2) * 3, 2 ^ 3 ^ 2, -2 ^ 2, 7 % 3, -7 % 3, 7 % -3, 7.5 % 2)
show(10 / 4, 1 / 0, -1 / 0, 3 - -3, - - 3, 2 ^ -1, 0 / 1 * -1)
show("10" + 5, "3" * "4", 10 .. 20, 1 .. "", "0x10" + 0, " 5 " * 2)
show(1 < 2, 2 <= 2, "a" < "b", "abc" < "abd", "" < "a", "Z" < "a", 1 == 1.0, "1" == 1)
show(not nil, not 0, nil and 1, false or "x", 1 and 2, nil or false, false and nil)
show(#"hello", #{1, 2, 3}, #{}, #"", -(-0))

-- multiple assignment evaluates right side first
local a, b, c = 1, 2
show(a, b, c)
a, b = b, a
show(a, b)
local t = {}
local i = 1
i, t[i] = i + 1, 20
show(i, t[1], t[2])

-- numeric for loops
local acc = {}
for k = 1, 3 do acc[#acc + 1] = k end
for k = 3, 1, -1 do acc[#acc + 1] = k end
for k = 1, 2, 0.5 do acc[#acc + 1] = k end
for k = 1, 0 do acc[#acc + 1] = "never" end
for k = "2", "4" do acc[#acc + 1] = k end
show(table.concat(acc, ","))

-- the loop variable is a fresh local per iteration
local fns = {}
for k = 1, 3 do fns[k] = function() return k end end
show(fns[1](), fns[2](), fns[3]())

-- while, repeat with a local visible in the condition, break
local n = 0
while true do n = n + 1; if n >= 5 then break end end
local r = 0
repeat local stop = r >= 3; r = r + 1 until stop
show(n, r)

-- nested break only leaves the inner loop
local pairsSeen = {}
for x = 1, 3 do
  for y = 1, 3 do
    if y > x then break end
    pairsSeen[#pairsSeen + 1] = x .. y
  end
end
show(table.concat(pairsSeen, " "))

-- if / elseif chains
local function classify(v)
  if v < 0 then return "neg" elseif v == 0 then return "zero" elseif v < 10 then return "small" else return "big" end
end
show(classify(-1), classify(0), classify(5), classify(50))

-- varargs
local function count(...) return select('#', ...) end
local function pass(...) return ... end
local function tail(...) return select(2, ...) end
show(count(), count(nil), count(nil, nil), count(pass(1, 2, 3)), count(pass(1, 2, 3), 4))
show(tail(1, 2, 3), (pass(7, 8, 9)))
local function packed(...) local t = {...}; return #t, t[1], t[#t] end
show(packed(5, 6, 7))
local function withArg(...) return arg and arg.n end
show(withArg(1, 2, 3))
local function fixedAndVar(a, b, ...) return a, b, select('#', ...) end
show(fixedAndVar(1))
show(fixedAndVar(1, 2, 3, 4))

-- generic for with a stateless iterator and a closure iterator
local function range(n)
  local i = 0
  return function() i = i + 1; if i <= n then return i end end
end
local sum = 0
for v in range(4) do sum = sum + v end
local listed = {}
for idx, v in ipairs({"a", "b", "c", nil, "e"}) do listed[#listed + 1] = idx .. v end
show(sum, table.concat(listed, " "))

-- blocks and shadowing
local x = 1
do local x = 2; show("inner", x) end
show("outer", x)
local y = 10
local y = y + 1
show(y)

-- long strings and comments
local long = [[
line one
line two]]
local level = [==[a]]b]=]c]==]
show(#long, level) --[[ a long
comment ]] show("after comment")
--[==[ another ]] one ]==]
show("escapes", "tab\tend", "q\"q", 'a\'b', "\65\066\0677", "nl\
next", #"\0abc")

-- numbers in source
show(0x1F, 1e2, .5, 3., 1E-2, 0xff + 0, 2^53 + 1 == 2^53)

-- semicolons and empty statements
local s = 1; local z = 2;
show(s, z)

-- string coercion of numbers
show(12 .. "", 1.5 .. "", 1e15 .. "", 1e16 .. "", -0.0 .. "", 2^63 .. "", 100 / 3 .. "")

-- constant operands of and/or in every combination
show(((1 or false) and true) or false, (false and true) or "x", (nil or false) and 1, true and nil or 2)
show(false and nil or 1, not (false and nil), (true or nil) and false, nil and nil or nil)
local fv, tv = false, true
show((fv and nil) or (tv and 1), (tv or fv) and (fv or tv), not fv and not tv or "last")
