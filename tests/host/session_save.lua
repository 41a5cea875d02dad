-- Ardour session, first half: white noise into a bus through the plug-in,
-- a factory program loaded, the bus exported as a WAV file, the session saved
-- (which stores the plug-in's bank chunk).
-- Environment: TOVERA_LUA_DIR, TOVERA_SESSION_DIR, TOVERA_PROGRAM,
-- TOVERA_PLUGIN_TYPE (LXVST or VST3), and those of session_common.lua.
dofile(os.getenv("TOVERA_LUA_DIR") .. "/session_common.lua")

run_session(function()
  assert(create_session(assert(os.getenv("TOVERA_SESSION_DIR")), "tovera", kRate),
         "cannot create the session")
  local routes = Session:new_audio_route(2, 2, nil, 1, "Filter",
                                         ARDOUR.PresentationInfo.Flag.AudioBus,
                                         ARDOUR.PresentationInfo.max_order)
  local bus = routes:front()
  local noise = ARDOUR.LuaAPI.new_luaproc(Session, "ACE Noise")
  assert(not noise:isnil(), "no noise generator")
  bus:add_processor_by_index(noise, 0, nil, true)

  local proc = ARDOUR.LuaAPI.new_plugin(Session, "Quenz toVera", ARDOUR.PluginType[os.getenv("TOVERA_PLUGIN_TYPE")], "")
  assert(not proc:isnil(), "Ardour does not know the plug-in (scan cache?)")
  bus:add_processor_by_index(proc, 1, nil, true)
  local plugin = proc:to_insert():plugin(0)
  local preset = plugin:preset_by_label(assert(os.getenv("TOVERA_PROGRAM")))
  assert(preset, "no such program")  -- a nil preset would crash Ardour
  assert(plugin:load_preset(preset), "the program did not load")
  log("loaded program", preset.label)

  export_and_save("")
end)
