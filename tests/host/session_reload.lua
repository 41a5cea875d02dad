-- Ardour session, second half: the saved session loaded again (the plug-in
-- gets its program and bank chunk back), exported once more and saved as a
-- second snapshot, whose chunk is what the reloaded instance hands back.
-- Environment: TOVERA_SESSION_DIR, TOVERA_EXPORT_DIR, TOVERA_SECONDS, TOVERA_EXPORT_PRESET.
local function log(...)
  local parts = {}
  for _, v in ipairs({...}) do parts[#parts + 1] = tostring(v) end
  io.stderr:write(table.concat(parts, " "), "\n")
end

local rate = 48000

AudioEngine:set_backend("None (Dummy)", "", "")

local function work()
  assert(load_session(assert(os.getenv("TOVERA_SESSION_DIR")), "tovera"), "cannot load")
  local export = Session:simple_export()
  assert(export:set_preset(assert(os.getenv("TOVERA_EXPORT_PRESET"))), "no export preset")
  export:set_range(0, rate * tonumber(os.getenv("TOVERA_SECONDS")))
  export:set_folder(assert(os.getenv("TOVERA_EXPORT_DIR")))
  export:set_name("filtered")
  assert(export:run_export(), "export failed")
  log("exported")
  Session:save_state("reloaded", false, false, false, false, false)
  log("saved")
end

work()
collectgarbage()
collectgarbage()
close_session()
log("done")
