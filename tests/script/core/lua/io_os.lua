-- The io and os libraries of the host: files in the working folder, dates
-- at fixed times, arguments.
print("args", arg[0], arg[1], arg[2], #arg, ...)
local name = "io_os_test.txt"
local f = assert(io.open(name, "w"))
print(io.type(f), io.type(io.stdout), io.type(42))
f:write("line one\n", "line two\n", 3, " ", 4.5, "\n")
f:write("no newline at end")
f:close()
print(io.type(f), pcall(f.write, f, "x"))

for line in io.lines(name) do io.write("[", line, "]") end
print()
f = assert(io.open(name, "r"))
print(f:read("*l"), f:read("*n"), f:read("*n"), f:read("*l"), f:read(4), f:read("*a"), f:read("*a"), f:read("*l"))
print(f:seek("set", 5), f:read(3), f:seek("cur"), f:seek("end"))
f:close()
f = assert(io.open(name, "a+"))
f:write("\nappended")
f:seek("set")
local all = f:read("*a")
f:close()
print(#all, select(2, all:gsub("\n", "")))
local lines = {}
for l in io.lines(name) do lines[#lines + 1] = #l end
print(table.concat(lines, ","))
print(io.open("does/not/exist.txt"))
print(pcall(io.lines, "does/not/exist.txt"))
print(os.remove(name), os.remove(name))
print(os.rename("missing-a", "missing-b"))

io.output():write("via io.output\n")
io.write("io.write returns file: ", tostring(io.write("") == io.stdout), "\n")

-- dates at fixed times in UTC
print(os.date("!%Y-%m-%d %H:%M:%S", 0), os.date("!%j %A %B", 86400 * 40))
local t = os.date("!*t", 1000000000)
print(t.year, t.month, t.day, t.hour, t.min, t.sec, t.wday, t.yday, t.isdst)
print(os.time({year = 2020, month = 1, day = 1, hour = 12}) - os.time({year = 2020, month = 1, day = 1, hour = 11}))
print(os.difftime(10, 4), type(os.time()), type(os.clock()), os.getenv("THIS_VARIABLE_IS_NOT_SET"))
print(pcall(os.date, "*t", "x"))
local tmp = os.tmpname()
print(type(tmp), #tmp > 0)
os.remove(tmp)

-- string.dump through a file and loadfile/dofile
local chunkFile = "chunk.luac"
local fn = function(a) return a * 3 end
f = assert(io.open(chunkFile, "wb"))
f:write(string.dump(fn))
f:close()
print(loadfile(chunkFile)(5))
f = assert(io.open("source.lua", "w"))
f:write("return ...,  'from dofile'")
f:close()
print(dofile("source.lua"), loadfile("source.lua")("x"))
print(loadfile("missing.lua"))
os.remove(chunkFile)
os.remove("source.lua")

-- require through package.path in the working folder
f = assert(io.open("mymodule.lua", "w"))
f:write("local M = {} M.name = ... M.value = 99 return M")
f:close()
package.path = "./?.lua"
package.cpath = "./?.so"
local m = require("mymodule")
print(m.name, m.value, package.loaded.mymodule == m, require("mymodule") == m)
print(pcall(require, "no_such_module_here"))
os.remove("mymodule.lua")
