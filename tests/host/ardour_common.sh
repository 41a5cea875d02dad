# What the Ardour session tests share (sourced): a private HOME with the test's
# export preset, the settings of session_common.lua, and run_ardour, which
# runs a Lua session script with ardour7-lua. Needs $work and $here.
command -v ardour7-lua >/dev/null || { echo "missing ardour7-lua (package ardour)"; exit 1; }
export HOME="$work/home"
mkdir -p "$HOME/.config/ardour7/export"
cp "$here"/export/* "$HOME/.config/ardour7/export/"
export TOVERA_LUA_DIR="$here"
export TOVERA_SESSION_DIR="$work/session"
export TOVERA_EXPORT_PRESET=0b9d2f4e-7c31-4a8b-b5e2-3d6f1a9c8e70
export TOVERA_SECONDS=16

# Ardour 7.3's headless export corrupts its own heap now and then, also with
# no plug-in at all (seen in about one run in four): a run that Ardour ends
# with a signal is repeated; a script error or a failed check is not.
run_ardour() {  # script, export dir, files a failed attempt leaves
  local script=$1 out=$2 attempt status
  for attempt in 1 2 3 4 5 6 7 8; do
    rm -rf "$out"
    set +e
    TOVERA_EXPORT_DIR="$out" timeout 300 ardour7-lua "$here/$script" >"$work/ardour.log" 2>&1
    status=$?
    set -e
    [ $status -eq 0 ] && return 0
    if [ $status -lt 128 ] || [ $status -eq 124 ]; then
      cat "$work/ardour.log"; echo "ardour7-lua $script failed ($status)"; return 1
    fi
    echo "Ardour ended with signal $((status - 128)) in attempt $attempt of $script; again"
    shift 2
    rm -rf "$@"
    set -- "$script" "$out" "$@"
  done
  cat "$work/ardour.log"; echo "Ardour crashed in every attempt"; return 1
}
