-- Ardour session, second half: the saved session loaded again (the plug-in
-- gets its program and bank chunk back), exported once more and saved as the
-- snapshot "reloaded", whose chunk is what the reloaded instance hands back.
-- Environment: TOVERA_LUA_DIR, TOVERA_SESSION_DIR, and those of session_common.lua.
dofile(os.getenv("TOVERA_LUA_DIR") .. "/session_common.lua")

run_session(function()
  assert(load_session(assert(os.getenv("TOVERA_SESSION_DIR")), "tovera"), "cannot load")
  export_and_save("reloaded")
end)
