# Sourced by the scripts that run Windows programs: gives them an X display.
# start_display: when DISPLAY is unset, starts an Xvfb of our own and exports
# DISPLAY. stop_display: stops only what start_display started.

quenby_xvfb_pid=""

start_display() {
    if [ -n "${DISPLAY:-}" ]; then
        return 0
    fi
    # Xvfb picks a free display number itself and writes it to the pipe, so
    # two runs started at the same moment never take the same display.
    local fifo
    fifo=$(mktemp -u /tmp/quenby-display.XXXXXX)
    mkfifo "$fifo"
    Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$fifo" >/dev/null 2>&1 &
    quenby_xvfb_pid=$!
    local number=""
    read -r -t 20 number <"$fifo" || true
    rm -f "$fifo"
    if [ -z "$number" ]; then
        echo "Xvfb did not start" >&2
        stop_display
        return 1
    fi
    export DISPLAY=":$number"
    local i
    for i in $(seq 100); do
        if xdpyinfo >/dev/null 2>&1; then
            return 0
        fi
        sleep 0.1
    done
    echo "Xvfb did not answer on $DISPLAY" >&2
    stop_display
    return 1
}

stop_display() {
    if [ -n "$quenby_xvfb_pid" ]; then
        kill "$quenby_xvfb_pid" 2>/dev/null || true
        wait "$quenby_xvfb_pid" 2>/dev/null || true
        quenby_xvfb_pid=""
    fi
}
