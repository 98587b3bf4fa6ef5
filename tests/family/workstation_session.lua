-- Run by the workstation's headless Lua tool: every device on a track of its own, a tone through
-- each, one of its level parameters turned and heard, then the project saved, reloaded, and the
-- setting found intact. Prints one "ok <device>" line per device; any failure ends with "FAIL".
local folder = os.getenv("QM_SESSION_FOLDER")
-- Each device's parameter that sets its output level, and the value it is turned to.
local turns = {
  ["Amberlin"] = "Output", ["Corvin"] = "Output", ["Doriel"] = "Make-up Gain", ["Lumisk"] = "Out Trim",
  ["Pellan"] = "Output Gain L", ["Sarrow"] = "Output", ["Tessaly Bus Compressor"] = "Output",
  ["Verrow"] = "Output Gain",
}
local failed = false
local function fail(text) print("FAIL " .. text) failed = true end

local function find_param(plug, label)
  for i = 0, plug:parameter_count() - 1 do
    local n = plug:nth_parameter(i, true)
    if plug:parameter_label(n) == label then return i end
  end
  return -1
end

local function peak_db(route)
  ARDOUR.LuaAPI.usleep(600000)
  local meter = route:peak_meter()
  meter:reset_max()
  ARDOUR.LuaAPI.usleep(400000)
  return math.max(meter:meter_level(0, ARDOUR.MeterType.MeterPeak), meter:meter_level(1, ARDOUR.MeterType.MeterPeak))
end

local backend = AudioEngine:set_backend("None (Dummy)", "", "")
backend:set_device_name("Sine Wave")
create_session(folder, "family", 48000)
if not Session then fail("no session") return end

local found = {}
for p in ARDOUR.LuaAPI.list_plugins():iter() do
  if p.type == ARDOUR.PluginType.VST3 and turns[p.name] then found[#found + 1] = p end
end
print("found " .. #found)

local expected = {}
for _, p in ipairs(found) do
  local tracks = Session:new_audio_track(2, 2, nil, 1, p.name, ARDOUR.PresentationInfo.max_order,
                                         ARDOUR.TrackMode.Normal, true)
  local track = tracks:front()
  track:monitoring_control():set_value(ARDOUR.MonitorChoice.MonitorInput, PBD.GroupControlDisposition.NoGroup)
  local proc = ARDOUR.LuaAPI.new_plugin(Session, p.unique_id, ARDOUR.PluginType.VST3, "")
  if proc:isnil() then fail(p.name .. ": not created") goto next end
  track:add_processor_by_index(proc, 0, nil, true)
  do
    local plug = proc:to_insert():plugin(0)
    local index = find_param(plug, turns[p.name])
    if index < 0 then fail(p.name .. ": no parameter " .. turns[p.name]) goto next end
    local before = peak_db(track)
    local _, desc = plug:get_parameter_descriptor(plug:nth_parameter(index, true), ARDOUR.ParameterDescriptor())
    local value = desc[2].lower + 0.25 * (desc[2].upper - desc[2].lower)
    ARDOUR.LuaAPI.set_processor_param(proc, index, value)
    local after = peak_db(track)
    print(string.format("%s: %.1f dB, %s to %g: %.1f dB", p.name, before, turns[p.name], value, after))
    if not (before > -60) then fail(p.name .. ": no tone through it") end
    if not (math.abs(after - before) > 3) then fail(p.name .. ": the turn is not heard") end
    expected[p.name] = {index, ARDOUR.LuaAPI.get_processor_param(proc, index)}
  end
  ::next::
end

Session:save_state("", false, false, false, false, false)
close_session()
load_session(folder, "family")
if not Session then fail("reload failed") return end
local reloaded = 0
for route in Session:get_routes():iter() do
  local proc = route:nth_plugin(0)
  local want = expected[route:name()]
  if want and not proc:isnil() then
    local value = ARDOUR.LuaAPI.get_processor_param(proc, want[1])
    if value == want[2] then
      reloaded = reloaded + 1
      print("ok " .. route:name())
    else
      fail(route:name() .. ": " .. tostring(value) .. " after reload, was " .. tostring(want[2]))
    end
  end
end
print("reloaded " .. reloaded)
if failed then print("FAIL") end
close_session()
