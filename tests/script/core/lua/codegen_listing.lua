-- Compiles a set of chunks (this script included) and prints everything the
-- compiler produced, decoded from string.dump: instructions, constants,
-- nested functions, line information, local-variable ranges and upvalue
-- names. Both interpreters must generate the same code; the decoder reads
-- the size of size_t from the chunk header, so the two chunk layouts print
-- alike.
local function reader(chunk)
  local pos = 1
  local r = {}
  function r.byte() local b = chunk:byte(pos); pos = pos + 1; return b end
  function r.bytes(n) local s = chunk:sub(pos, pos + n - 1); pos = pos + n; return s end
  function r.uint(n)
    local v, scale = 0, 1
    for i = 0, n - 1 do v = v + chunk:byte(pos + i) * scale; scale = scale * 256 end
    pos = pos + n
    return v
  end
  return r
end

local function hex(s) return (s:gsub(".", function(c) return string.format("%02x", c:byte()) end)) end

local function list(r, sizeT, out, depth)
  local function int() return r.uint(4) end
  local function str()
    local n = r.uint(sizeT)
    if n == 0 then return "(none)" end
    return string.format("%q", r.bytes(n):sub(1, -2))
  end
  local pad = string.rep("  ", depth)
  local function put(...) out[#out + 1] = pad .. table.concat({...}, " ") end
  put("source", str(), "lines", int(), int())
  put("upvalues", r.byte(), "params", r.byte(), "vararg", r.byte(), "stack", r.byte())
  local n = int()
  for pc = 1, n do put(string.format("  [%d] %08x", pc, r.uint(4))) end
  n = int()
  for i = 1, n do
    local t = r.byte()
    if t == 0 then put("  k nil")
    elseif t == 1 then put("  k bool", r.byte())
    elseif t == 3 then put("  k num", hex(r.bytes(8)))
    elseif t == 4 then put("  k str", str())
    else put("  k ?", t) end
  end
  n = int()
  for i = 1, n do put("function", i); list(r, sizeT, out, depth + 1) end
  n = int()
  local lines = {}
  for i = 1, n do lines[i] = int() end
  put("lineinfo", table.concat(lines, ","))
  n = int()
  for i = 1, n do put("  local", str(), int(), int()) end
  n = int()
  for i = 1, n do put("  upvalue", str()) end
end

local function listing(text, name)
  local f, err = loadstring(text, name)
  if not f then return "error: " .. err end
  local chunk = string.dump(f)
  local r = reader(chunk)
  local header = r.bytes(12)
  local sizeT = header:byte(9)
  local out = {"header " .. hex(header:sub(1, 8)) .. " " .. hex(header:sub(10, 12))}
  list(r, sizeT, out, 0)
  return table.concat(out, "\n")
end

local snippets = {
  "local a, b, c = 1, 2 return a + b * c - (a / b) % c ^ 2",
  "local t = {1, 2, 3; x = 1, ['y'] = 2, [3 + 1] = 4, f(), ...}",
  "local s = 0 for i = 1, 10 do s = s + i end for i = 10, 1, -2 do s = s - i end return s",
  "for k, v in pairs(t) do print(k, v) end for a, b, c, d in f() do end",
  "while x do if y then break end x = x - 1 end repeat local z = x until z",
  "local a = x and y or z local b = not (x == y) local c = x ~= y and x <= y or x > y",
  "if a then f() elseif b then g() elseif c then h() else i() end",
  "local function f(a, b, ...) local n = select('#', ...) return f(a, b, n) end",
  "function obj.method(self, x) return self.x + x end function obj:m2() return self end",
  "local x = 1 local function g() x = x + 1 return function() return x end end",
  "a, b.c, d[e] = 1, 2, 3 a, b = b, a local t = {} t.x, t.y = t.y, t.x",
  "return f(g(h(1)))",
  "return (f())",
  "return 'a' .. 'b' .. c .. 'd' .. e",
  "local a = -x local b = #t local c = - - 3 local d = not not nil",
  "local t = {} t[1], t[2] = t[2], t[1] local x = t.a.b.c[1]['k']",
  "do local a = 1 local f = function() return a end end local b = 2",
  "repeat local v = f() local g = function() return v end until v",
  "local a local b = nil local c, d = nil, nil a = nil",
  "x = 2 ^ 53 y = 1e300 * 1e10 z = -0 w = 0 / 0 v = 3 % 0",
  "local t = {" .. string.rep("1, ", 120) .. "}",
  "local t = {" .. string.rep("x = 1, ", 3) .. string.rep("'s', ", 60) .. "g()}",
  "local a = {} a:b(1):c'x':d{2}",
  "return ...",
  "local a, b = ... return select(2, ...)",
  "if x == nil then return true elseif x == false then return false end return x == 1 or x == 'a'",
  "local up1, up2 = 1, 2 function f() local function g() return up1 + up2 end return g end",
  "for i = 1, 3 do local function f() return i end end",
  "local x = f() or {} local y = x.a or x.b and x.c",
  "goto = 1",
}
for i, text in ipairs(snippets) do
  print("== snippet " .. i)
  print(listing(text, "=snippet"))
end

-- Random expressions and statements from a fixed-seed generator (its own
-- arithmetic, so both interpreters draw the same sequence): each is
-- compiled, listed and run with a few argument sets.
local seed = 20240601
local function random(n)
  seed = (seed * 1103515245 + 12345) % 2147483648
  return math.floor(seed / 65536) % n + 1
end
local atoms = {"nil", "true", "false", "0", "1", "2.5", "-3", "'s'", "'10'", "a", "b", "c", "t.x", "t[a]", "f(a)", "#t", "..."}
local binary = {"and", "or", "and", "or", "and", "or", "==", "~=", "<", "<=", ">", ">=", "+", "-", "*", "/", "%", "^", ".."}
local unary = {"not ", "not ", "-", "#"}
local function expression(depth)
  local pick = random(10)
  if depth <= 0 or pick <= 3 then return atoms[random(#atoms)] end
  if pick <= 4 then return unary[random(#unary)] .. "(" .. expression(depth - 1) .. ")" end
  if pick <= 5 then return "(" .. expression(depth - 1) .. ")" end
  return expression(depth - 1) .. " " .. binary[random(#binary)] .. " " .. expression(depth - 1)
end
local shapes = {
  function(e) return "return " .. e end,
  function(e) return "local x = " .. e .. " return x" end,
  function(e) return "if " .. e .. " then return 1 else return 2 end" end,
  function(e) return "local n = 0 while " .. e .. " do n = n + 1 if n > 2 then break end end return n" end,
  function(e) return "local x, y = " .. e .. ", " .. expression(2) .. " return y, x" end,
  function(e) return "t.y = " .. e .. " return t.y" end,
  function(e) return "local r = {" .. e .. ", " .. expression(1) .. "} return r[1], r[2]" end,
  function(e) return "repeat local z = " .. e .. " if z then return z end until true return 'none'" end,
}
local argumentSets = {{1, 2, "x"}, {nil, false, 0}, {"5", 5, true}}
local function runAll(f)
  local results = {}
  for _, args in ipairs(argumentSets) do
    local t = {x = args[1], [1] = "one"}
    setfenv(f, {})
    local ok, r1, r2 = pcall(f, args[1], args[2], args[3], t, function(v) return v end)
    results[#results + 1] = tostring(ok) .. ":" .. tostring(r1) .. "," .. tostring(r2)
  end
  return table.concat(results, " ")
end
for i = 1, 1000 do
  local text = "local a, b, c, t, f = ... " .. shapes[random(#shapes)](expression(4))
  print("== random " .. i .. ": " .. text)
  local f = loadstring(text, "=random")
  if f then print(runAll(f)) end
  print(listing(text, "=random"))
end

-- Random small programs: nested blocks, loops, local functions capturing
-- locals, multiple assignment and method calls.
local function statements(depth, names)
  local out = {}
  local count = random(3)
  for _ = 1, count do
    local pick = random(depth > 0 and 11 or 4)
    local e = expression(2):gsub("%f[%w]a%f[%W]", names[random(#names)])
    if pick == 1 then
      local name = "v" .. random(50)
      out[#out + 1] = "local " .. name .. " = " .. e
      names[#names + 1] = name
    elseif pick == 2 then
      out[#out + 1] = names[random(#names)] .. ", t[" .. names[random(#names)] .. "] = " .. e .. ", " .. expression(1)
    elseif pick == 3 then
      out[#out + 1] = "g" .. random(3) .. " = " .. e
    elseif pick == 4 then
      out[#out + 1] = "t.n = (t.n or 0) + 1"
    elseif pick == 5 then
      out[#out + 1] = "if " .. e .. " then " .. statements(depth - 1, names) .. " else " .. statements(depth - 1, names) .. " end"
    elseif pick == 6 then
      out[#out + 1] = "for i = 1, " .. random(3) .. " do " .. statements(depth - 1, names) .. " end"
    elseif pick == 7 then
      out[#out + 1] = "for k, v in ipairs({" .. e .. ", 2}) do " .. statements(depth - 1, names) .. " end"
    elseif pick == 8 then
      out[#out + 1] = "while " .. e .. " do " .. statements(depth - 1, names) .. " break end"
    elseif pick == 9 then
      local inner = {"a", "b"}
      out[#out + 1] = "do local w = " .. e .. " local function h(p, ...) " .. statements(depth - 1, inner)
        .. " return w, p, ... end g1 = h(" .. names[random(#names)] .. ", 7) end"
    elseif pick == 10 then
      out[#out + 1] = "t.m = function(self, q) return self.x, q end g2 = t:m(" .. e .. ")"
    else
      out[#out + 1] = "repeat local u = " .. e .. " g3 = function() return u end until " .. expression(1) .. " or true"
    end
  end
  return table.concat(out, " ")
end
for i = 1, 300 do
  local text = "local a, b, c, t, f = ... " .. statements(3, {"a", "b", "c"}) .. " return g1, g2, g3, t.n"
  print("== program " .. i .. ": " .. text)
  local program = loadstring(text, "=program")
  if program then print(runAll(program)) end
  print(listing(text, "=program"))
end

-- this script and the other scripts of the corpus, read from their files
local files = {arg[0], "baselib.lua", "closures.lua", "coroutines.lua", "debuglib.lua", "errors.lua",
  "gc_weak.lua", "io_os.lua", "language.lua", "metatables.lua", "numbers.lua", "strings.lua",
  "syntax_errors.lua", "tables.lua"}
for _, name in ipairs(files) do
  local file = io.open(name, "rb")
  if file then
    local text = file:read("*a")
    file:close()
    print("== file " .. name)
    print(listing(text, "=" .. name))
  end
end
