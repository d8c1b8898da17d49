# Sourced by the Wine test scripts: a Wine prefix of our own inside the Windows build folder,
# set up once (quietly, bounded in time), and a persistent wineserver for the duration of a run.
# Needs WIN (the Windows build folder) to be set.
export WINEPREFIX="$WIN/wineprefix"
export WINEDEBUG=-all
# No Mono or Gecko installers: nothing may ask questions or reach the network.
export WINEDLLOVERRIDES="mscoree,mshtml="

wine_start() {
  if [ ! -f "$WINEPREFIX/.kav-ready" ]; then
    echo "kav: setting up the Wine prefix $WINEPREFIX" >&2
    mkdir -p "$WINEPREFIX"
    timeout 300 wineboot -i </dev/null >/dev/null 2>&1 || true
    # Windows that Wine draws and manages itself: without a window manager (Xvfb), managed
    # windows make every DestroyWindow wait two seconds for a state change that never comes.
    timeout 60 wine reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /d N /f \
      </dev/null >/dev/null 2>&1
    # Courier New is the Windows font of the history lists; Wine draws it with the metric
    # twin that Debian ships.
    timeout 60 wine reg add 'HKCU\Software\Wine\Fonts\Replacements' /v 'Courier New' \
      /d 'Liberation Mono' /f </dev/null >/dev/null 2>&1
    timeout 60 wineserver -w || true
    touch "$WINEPREFIX/.kav-ready"
  fi
  # The server and Wine's services start with no pipe of ours open: a test that reads a
  # program's output then sees its end when the program ends, not when Wine shuts down.
  wineserver -p </dev/null >/dev/null 2>&1 || true  # already running is fine
  timeout 60 wine cmd /c exit </dev/null >/dev/null 2>&1 || true
}

wine_stop() {
  wineserver -k </dev/null >/dev/null 2>&1 || true
}

# Wine's screen DPI (its LogPixels setting) for the programs started from now on: the setting is
# written, and the server and services are started afresh so that nothing keeps the old value.
wine_use_dpi() { # dots per inch
  timeout 60 wine reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d "$1" /f \
    </dev/null >/dev/null 2>&1
  wine_stop
  timeout 60 wineserver -w || true
  wine_start
}
