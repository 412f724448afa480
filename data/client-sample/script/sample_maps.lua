-- The world map's table: showing the player's map opens the world map on
-- the region the user stands in (the sample green, region 1, when the
-- user knows none); the mouse over the map and the clicks on it are the
-- map's own (a click walks the user there); the level's NPCs fill its
-- NPC tree.

WorldMap = WorldMap or {}

-- The region the user stands in by the region table, else the green.
local function userRegion()
  local actor = GetUser()
  if actor == nil or actor._pUnit == nil then
    return 1
  end
  local index = actor._pUnit:getRegionIndex()
  if index == nil or index <= 0 then
    return 1
  end
  return index
end

function WorldMap.showPlayerCurrentMap(first, second)
  local map = GetDlgBase('map')
  if map == nil then
    LogInfo('[sample] no world map to show\r\n')
    return
  end
  map:Show(true, true)
  local level = g_pClientGame ~= nil and g_pClientGame:GetLevelID() or 1
  local region = userRegion()
  map:setMapCamera(level, region)
  LogInfo(string.format('[sample] the world map shows region %d of map %d\r\n', region, level))
end

function WorldMap.onMouseMove(x, y, worldX, worldZ)
end

-- Nothing consumed: the map walks the user to the click.
function WorldMap.onClickCheck(event)
  return 0
end

-- The world map's NPC tree follows the level's NPCs: it is emptied with
-- the NPCs' dots, and every NPC with a dot on this map goes under its
-- type's folder (config/npctree.xml; a type in no folder adds nothing).
function WorldMap.clearNpcDots()
  local map = GetDlgBase('map')
  if map ~= nil then
    map:clearNPCTree()
  end
end

function WorldMap.addNpcToList(npc, map, x, z, y, value, flag)
  local dialog = GetDlgBase('map')
  if flag and dialog ~= nil then
    dialog:insertNPCToTree(npc)
  end
end
