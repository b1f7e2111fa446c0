# Sourced by the scripts that run Windows programs: gives them an X display.
# start_display: when DISPLAY is unset, starts an Xvfb of our own on a free
# display number and exports DISPLAY. stop_display: stops only what
# start_display started.

quenby_xvfb_pid=""

start_display() {
    if [ -n "${DISPLAY:-}" ]; then
        return 0
    fi
    local n=90
    while [ -e "/tmp/.X11-unix/X$n" ] || [ -e "/tmp/.X$n-lock" ]; do
        n=$((n + 1))
    done
    Xvfb ":$n" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
    quenby_xvfb_pid=$!
    export DISPLAY=":$n"
    local i
    for i in $(seq 100); do
        if xdpyinfo >/dev/null 2>&1; then
            return 0
        fi
        sleep 0.1
    done
    echo "Xvfb did not start on $DISPLAY" >&2
    return 1
}

stop_display() {
    if [ -n "$quenby_xvfb_pid" ]; then
        kill "$quenby_xvfb_pid" 2>/dev/null || true
        wait "$quenby_xvfb_pid" 2>/dev/null || true
        quenby_xvfb_pid=""
    fi
}
