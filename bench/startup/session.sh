# Sourced by the start-up benchmarks: start_private_session starts a private Xvfb (screen $screen,
# Xft.dpi $xft_dpi when set), a fresh home under $tmp, and a private session bus when $dbus is 1,
# for XDG_CURRENT_DESKTOP $desktop when set; it calls the caller's die on failure.
# stop_private_session ends both and removes $tmp.
xvfb_pid='' dbus_pid=''
stop_private_session() {
    [ -n "$dbus_pid" ] && kill "$dbus_pid" 2>/dev/null
    if [ -n "$xvfb_pid" ]; then
        kill "$xvfb_pid" 2>/dev/null
        wait "$xvfb_pid" 2>/dev/null || true
    fi
    rm -rf "$tmp"
}

start_private_session() {
    local screen=${screen:-1280x1024x24}
    # -displayfd lets the server pick a free display number itself.
    Xvfb -displayfd 3 -screen 0 "$screen" -nolisten tcp -noreset 3>"$tmp/display" \
        >"$tmp/xvfb.log" 2>&1 &
    xvfb_pid=$!
    for _ in $(seq 200); do
        [ -s "$tmp/display" ] && break
        kill -0 "$xvfb_pid" 2>/dev/null || die "Xvfb failed: $(tail -3 "$tmp/xvfb.log")"
        sleep 0.025
    done
    [ -s "$tmp/display" ] || die "Xvfb did not start"
    DISPLAY=:$(head -1 "$tmp/display")
    export DISPLAY
    if [ -n "$xft_dpi" ]; then
        command -v xrdb >/dev/null || die "--xft-dpi needs xrdb (Debian: x11-xserver-utils)"
        printf 'Xft.dpi: %s\n' "$xft_dpi" | xrdb -nocpp -merge -
        xrdb -query | grep -q "^Xft.dpi:[[:space:]]*$xft_dpi\$" || die "xrdb did not set Xft.dpi"
    fi

    export HOME=$tmp/home XDG_CONFIG_HOME=$tmp/home/.config XDG_CACHE_HOME=$tmp/home/.cache
    export XDG_DATA_HOME=$tmp/home/.local/share XDG_RUNTIME_DIR=$tmp/run
    mkdir -p "$XDG_CONFIG_HOME" "$XDG_CACHE_HOME" "$XDG_DATA_HOME"
    mkdir -m 700 "$XDG_RUNTIME_DIR"
    unset WAYLAND_DISPLAY QT_QPA_PLATFORM QT_QPA_PLATFORMTHEME SESSION_MANAGER
    unset DBUS_SESSION_BUS_ADDRESS XDG_CURRENT_DESKTOP DESKTOP_SESSION
    [ -n "$desktop" ] && export XDG_CURRENT_DESKTOP=$desktop
    if [ "$dbus" = 1 ]; then
        command -v dbus-daemon >/dev/null || die "dbus-daemon not found (or use --no-dbus)"
        dbus-daemon --session --fork --nopidfile --print-address=4 --print-pid=5 \
            4>"$tmp/bus.address" 5>"$tmp/bus.pid"
        dbus_pid=$(head -1 "$tmp/bus.pid")
        DBUS_SESSION_BUS_ADDRESS=$(head -1 "$tmp/bus.address")
        export DBUS_SESSION_BUS_ADDRESS
    fi
}
