# Sourced by the Wine scripts: the environment that every Windows program of the build runs in,
# the making of a build folder's Wine prefix, and the one X server of a test run.

# The environment for the Wine prefix $1. LANG is pinned because Wine derives the ANSI code page
# (GetACP) from it: C.UTF-8 gives code page 1252 on every machine.
wine_env() {
  WINEPREFIX=$(realpath -m "$1")
  export WINEPREFIX
  export WINEDEBUG=-all
  export LANG=C.UTF-8
  export LC_ALL=C.UTF-8
  # Wine would offer to install its Mono and Gecko add-ons when it makes or updates a prefix.
  export WINEDLLOVERRIDES="mscoree=;mshtml="
}

# The Wine architecture of a configured Windows build folder (win32 or win64).
wine_arch_of_build() {
  sed -n 's/^FILEFIND_WINEARCH:[A-Z]*=//p' "$1/CMakeCache.txt"
}

# Makes the prefix $1 for the architecture $2 unless it is ready: Wine's virtual desktop of
# 1280x800 (windows get frames and hide at once without a window manager), Wine's own fonts
# (caption buttons would otherwise draw as letters), and no crash dialog: a program that crashes
# prints its backtrace and ends with its exception code (5 for an access violation) instead of
# waiting on a dialog that nobody closes. Needs the X display.
wine_prefix_setup() {
  local prefix=$1 arch=$2
  [ -f "$prefix/.filefind-prefix-ready" ] && return 0
  rm -rf "$prefix"
  mkdir -p "$prefix"
  (
    wine_env "$prefix"
    export WINEARCH=$arch
    wineboot -i
    wine reg add 'HKCU\Software\Wine\Explorer' /v Desktop /d Default /f >/dev/null
    wine reg add 'HKCU\Software\Wine\Explorer\Desktops' /v Default /d 1280x800 /f >/dev/null
    wine reg add 'HKCU\Software\Wine\WineDbg' /v ShowCrashDialog /t REG_DWORD /d 0 /f >/dev/null
    wineserver -w
    cp /usr/share/wine/fonts/*.ttf "$prefix/drive_c/windows/Fonts/"
  )
  touch "$prefix/.filefind-prefix-ready"
}

# Starts the persistent wineserver of the prefix $1 and warms it up, so that each later Wine
# start takes a fraction of a second and no background process holds ctest's output open.
wine_server_start() {
  (
    wine_env "$1"
    wineserver -p
    wineboot
  )
}

wine_server_stop() {
  (
    wine_env "$1"
    wineserver -k 2>/dev/null || true
  )
}

# Starts Xvfb on a free display and exports DISPLAY; XVFB_PID names the server.
xvfb_start() {
  local displayFile
  displayFile=$(mktemp)
  Xvfb -displayfd 3 -screen 0 1280x800x24 -nolisten tcp 3>"$displayFile" >/dev/null 2>&1 &
  XVFB_PID=$!
  for _ in $(seq 100); do
    [ -s "$displayFile" ] && break
    sleep 0.1
  done
  if [ ! -s "$displayFile" ]; then
    echo "wine: Xvfb did not start" >&2
    rm -f "$displayFile"
    return 1
  fi
  export DISPLAY=":$(tr -d '\n' <"$displayFile")"
  rm -f "$displayFile"
}

xvfb_stop() {
  if [ -n "${XVFB_PID:-}" ]; then
    kill "$XVFB_PID" 2>/dev/null || true
    wait "$XVFB_PID" 2>/dev/null || true
    XVFB_PID=
  fi
}
