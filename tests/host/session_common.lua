-- What both session scripts share: a log on standard error, the export of the
-- session's whole range with the test's preset, and the saving of a snapshot.
-- Environment: TOVERA_EXPORT_DIR, TOVERA_SECONDS, TOVERA_EXPORT_PRESET.
kRate = 48000

function log(...)
  local parts = {}
  for _, v in ipairs({...}) do parts[#parts + 1] = tostring(v) end
  io.stderr:write(table.concat(parts, " "), "\n")
end

-- Runs work() with the dummy backend and closes the session after it. Locals
-- live in work() only: Lua must drop its references to routes and plug-ins
-- before the session goes, or Ardour frees them twice.
function run_session(work)
  AudioEngine:set_backend("None (Dummy)", "", "")
  work()
  collectgarbage()
  collectgarbage()
  close_session()
  log("done")
end

-- Exports the master bus to TOVERA_EXPORT_DIR/filtered.wav, then saves the
-- session as the given snapshot ("" for the session's own file).
function export_and_save(snapshot)
  local export = Session:simple_export()
  assert(export:set_preset(assert(os.getenv("TOVERA_EXPORT_PRESET"))), "no export preset")
  export:set_range(0, kRate * tonumber(os.getenv("TOVERA_SECONDS")))
  export:set_folder(assert(os.getenv("TOVERA_EXPORT_DIR")))
  export:set_name("filtered")
  assert(export:run_export(), "export failed")
  log("exported")
  Session:save_state(snapshot, false, false, false, false, false)
  log("saved", snapshot)
end
