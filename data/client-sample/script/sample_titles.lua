-- The titles' and the play-time notices' script side: the title list
-- keeps the names the program hands it and notes them, the equipment
-- panel's title label shows the worn title's name, the attributes a title
-- adds or takes are noted, and the fatigue indicator notes each renewal.

Title = Title or {}
Title.names = {}

function Title.insertTitle2List(names, worn)
  Title.names = {}
  local ids = {}
  for id, name in pairs(names) do
    Title.names[id] = name
    table.insert(ids, id)
  end
  table.sort(ids)
  local listed = {}
  for _, id in ipairs(ids) do table.insert(listed, id .. ' ' .. names[id]) end
  LogInfo(string.format('[sample] titles: %s; worn %d\r\n', table.concat(listed, ', '), worn))
end

-- The panel's label, once the panel has one.
function Title.updateTitleWidget(id)
  local label = GetWidget('equip.label.title')
  if label == nil or not label:IsValid() then return end
  label.Caption = Title.names[id] or ''
  LogInfo(string.format('[sample] the title label shows "%s"\r\n', label.Caption))
end

-- The sample has no title list window.
function Title.setNoProWindowShow(shown) end

function Title.onDeleteTitle(id)
  Title.names[id] = nil
end

function Title.onAddProTitle(actor, added, id, kind, attribute, value)
  LogInfo(string.format('[sample] title %d %s attribute (%d, %d) by %d\r\n', id,
                        added and 'adds to' or 'takes from', kind, attribute, value))
end

DlgFatigue = DlgFatigue or {}
function DlgFatigue.changeState()
  LogInfo('[sample] the fatigue indicator is renewed\r\n')
end
