-- Ardour's own plug-in discovery, with its default folders: a session on the
-- dummy backend makes Ardour look through its plug-in paths (new modules go
-- into its scan log, scanned ones come from its cache); then every Linux VST
-- it knows is printed as "LXVST|name|creator|path".
-- Environment: TOVERA_SESSION_DIR (a folder that does not exist yet).
AudioEngine:set_backend("None (Dummy)", "", "")
assert(create_session(assert(os.getenv("TOVERA_SESSION_DIR")), "scan", 48000),
       "cannot create the session")
for info in ARDOUR.LuaAPI.list_plugins():iter() do
  if info.type == ARDOUR.PluginType.LXVST then
    print(table.concat({"LXVST", info.name, info.creator, info.path}, "|"))
  end
end
close_session()
