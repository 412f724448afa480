-- Compile errors: the message of each bad chunk, as loadstring reports it.
local cases = {
  "x = ",
  "x = 1 +",
  "local = 1",
  "for i = 1 do end",
  "for i in do end",
  "for a b in pairs(t) do end",
  "if x then",
  "if x then else elseif y then end",
  "while true do",
  "repeat x = 1",
  "function f( end",
  "function f(a,) end",
  "function f(..., a) end",
  "local function end",
  "return return",
  "return 1; x = 2",
  "break",
  "do break end",
  "x = ...",
  "function f() return ... end",
  "x = 'unfinished",
  "x = \"line\nbreak\"",
  "x = [[never closed",
  "--[[ never closed",
  "x = [==[ mismatched ]=]",
  "x = [=",
  "x = [[ a [[ nested ]] ]]",
  "x = 3x",
  "x = 0x",
  "x = 1e+",
  "x = 1..2",
  "x = '\\300'",
  "x = '\\999'",
  "x = @",
  "x = \1",
  "a.b:c = 1",
  "f() = 1",
  "(a) = 1",
  "a, b() = 1, 2",
  "x = {1, 2,, 3}",
  "x = {[1] 2}",
  "x = a.1",
  "f\n(1)",
  "local t = {} t\n.x = 1",
  "x = function",
  "x = not",
  "x = #",
  "goto label",
  "::label::",
  "x = 1 y = 2",
  "local a <const> = 1",
  "x = a..",
  "f{",
  "f'str' 'more'(",
  "end",
  "x = }",
  "while 1 do end end",
  "local a, b, = 1",
  "return 1,",
  "x = (1)(2)(",
  "if x then return 1 y = 2 end",
  "\n\n\nx = = 1",
  "for i = 1, 2, 3, 4 do end",
  "local function f() end f() = 1",
  "x = y z",
}
for i, src in ipairs(cases) do
  local f, err = loadstring(src)
  print(i, f and "compiled" or err)
end

-- chunk names in messages
print(select(2, loadstring("x =", "=custom name")))
print(select(2, loadstring("x =", "@some/file.lua")))
print(select(2, loadstring("x =", "a source\nwith two lines")))
print(select(2, loadstring("x =", string.rep("long", 30))))
print(select(2, loadstring("\n\n\n\n  x =")))
print(select(2, load(function() return nil end)))
local pieces = {"local a", " = ", "1 +", nil}
local k = 0
print(select(2, load(function() k = k + 1; return pieces[k] end, "=pieces")))

-- limits
local many = {}
for i = 1, 201 do many[#many + 1] = "local v" .. i .. " = " .. i end
print(select(2, loadstring(table.concat(many, "\n"))))
local ups = {"local f = function() local x = 0"}
for i = 1, 61 do ups[#ups + 1] = "local u" .. i .. " = " .. i end
ups[#ups + 1] = "return function() return 0"
for i = 1, 61 do ups[#ups + 1] = " + u" .. i end
ups[#ups + 1] = " end end"
print(select(2, loadstring(table.concat(ups, "\n"))))
print(select(2, loadstring("x = " .. string.rep("(", 300) .. "1" .. string.rep(")", 300))))
print(select(2, loadstring(string.rep("do ", 300) .. string.rep("end ", 300))))
print(select(2, loadstring("x = " .. string.rep("-", 300) .. "1")))
local deepTable = "x = " .. string.rep("{", 250) .. string.rep("}", 250)
print(select(2, loadstring(deepTable)))
local lhs = {}
for i = 1, 210 do lhs[#lhs + 1] = "a" .. i end
print(select(2, loadstring(table.concat(lhs, ", ") .. " = 1")))
