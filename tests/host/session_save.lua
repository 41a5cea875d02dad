-- Ardour session, first half: white noise into a bus through the plug-in,
-- a factory program loaded, the bus exported as a WAV file, the session saved
-- (which stores the plug-in's bank chunk).
-- Environment: TOVERA_SESSION_DIR, TOVERA_EXPORT_DIR, TOVERA_PROGRAM, TOVERA_SECONDS,
-- TOVERA_EXPORT_PRESET.
local function log(...)
  local parts = {}
  for _, v in ipairs({...}) do parts[#parts + 1] = tostring(v) end
  io.stderr:write(table.concat(parts, " "), "\n")
end

local dir = assert(os.getenv("TOVERA_SESSION_DIR"))
local rate = 48000

AudioEngine:set_backend("None (Dummy)", "", "")

-- Locals live in here only: Lua must drop its references to the routes
-- before the session goes, or Ardour frees them twice.
local function work()
  assert(create_session(dir, "tovera", rate), "cannot create the session")
  local routes = Session:new_audio_route(2, 2, nil, 1, "Filter",
                                         ARDOUR.PresentationInfo.Flag.AudioBus,
                                         ARDOUR.PresentationInfo.max_order)
  local bus = routes:front()
  local noise = ARDOUR.LuaAPI.new_luaproc(Session, "ACE Noise")
  assert(not noise:isnil(), "no noise generator")
  bus:add_processor_by_index(noise, 0, nil, true)

  local proc = ARDOUR.LuaAPI.new_plugin(Session, "Quenz toVera", ARDOUR.PluginType.LXVST, "")
  assert(not proc:isnil(), "Ardour does not know the plug-in (scan cache?)")
  bus:add_processor_by_index(proc, 1, nil, true)
  local plugin = proc:to_insert():plugin(0)
  local preset = plugin:preset_by_label(assert(os.getenv("TOVERA_PROGRAM")))
  assert(preset, "no such program")  -- a nil preset would crash Ardour
  assert(plugin:load_preset(preset), "the program did not load")
  log("loaded program", preset.label)

  local export = Session:simple_export()
  assert(export:set_preset(assert(os.getenv("TOVERA_EXPORT_PRESET"))), "no export preset")
  export:set_range(0, rate * tonumber(os.getenv("TOVERA_SECONDS")))
  export:set_folder(assert(os.getenv("TOVERA_EXPORT_DIR")))
  export:set_name("filtered")
  assert(export:run_export(), "export failed")
  log("exported")
  Session:save_state("", false, false, false, false, false)
  log("saved")
end

work()
collectgarbage()
collectgarbage()
close_session()
log("done")
