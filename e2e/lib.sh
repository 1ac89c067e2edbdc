# Shared helpers for the end-to-end checks: a private X server (E2E_XVFB_ARGS adds options to
# it), the real demo program in it, screenshots and pixel probes with ImageMagick, and pointer
# input with xdotool.

E2E_FAILURES=0
E2E_PASSES=0

e2e_start() {
    E2E_DIR=$(mktemp -d)
    unset WAYLAND_DISPLAY
    e2e_xvfb E2E_XVFB "$E2E_DIR" -screen 0 1280x800x24 ${E2E_XVFB_ARGS:-}
}

# Starts a private Xvfb with the given options on a display number the server finds free itself
# (-displayfd: it binds the first number no other server holds, its abstract socket included,
# which lock files in /tmp do not show when a server runs in another root on this machine), and
# waits until it answers. Sets DISPLAY and the variable named first to the server's process;
# logs into DIR/xvfb.log. -noreset: by default the server resets when its last client leaves,
# and a program that connects during that reset (right after the probe below) is turned away.
#   e2e_xvfb VAR DIR [Xvfb options...]
e2e_xvfb() {
    local var=$1 dir=$2 pid number
    shift 2
    : >"$dir/xvfb.display"
    # shellcheck disable=SC2068 # the options are words
    Xvfb -displayfd 3 -nolisten tcp -noreset "$@" 3>"$dir/xvfb.display" >"$dir/xvfb.log" 2>&1 &
    pid=$!
    printf -v "$var" %s "$pid"
    for _ in $(seq 1 200); do
        kill -0 "$pid" 2>/dev/null || break
        number=$(head -n 1 "$dir/xvfb.display")
        if [ -n "$number" ]; then
            export DISPLAY=":$number"
            xdpyinfo >/dev/null 2>&1 && return 0
        fi
        sleep 0.05
    done
    echo "Xvfb did not start:" >&2
    cat "$dir/xvfb.log" >&2
    kill "$pid" 2>/dev/null
    wait "$pid" 2>/dev/null
    return 1
}

# Whether an X server holds display number N: its socket file, its lock file, or its abstract
# socket (which a server in another root on this machine holds without either file here).
e2e_display_taken() {
    [ -e "/tmp/.X11-unix/X$1" ] || [ -e "/tmp/.X$1-lock" ] ||
        grep -q "@/tmp/.X11-unix/X$1\$" /proc/net/unix 2>/dev/null
}

# The first display number from N on that no server holds, for checks of a dead display.
e2e_free_display() {
    local n=$1
    while e2e_display_taken "$n"; do n=$((n + 1)); done
    echo "$n"
}

e2e_stop() {
    [ -n "${E2E_APP:-}" ] && kill "$E2E_APP" 2>/dev/null && wait "$E2E_APP" 2>/dev/null
    [ -n "${E2E_WM:-}" ] && kill "$E2E_WM" 2>/dev/null && wait "$E2E_WM" 2>/dev/null
    [ -n "${E2E_XVFB:-}" ] && kill "$E2E_XVFB" 2>/dev/null && wait "$E2E_XVFB" 2>/dev/null
    rm -rf "$E2E_DIR"
}

# Starts openbox on the private server and waits until it manages windows (a loaded machine
# may take a while: up to 30 s); sets E2E_WM, which e2e_stop ends. Fails, saying why, when
# openbox or wmctrl is missing or the manager does not come up.
e2e_start_wm() {
    e2e_need openbox wmctrl || return 1
    openbox >"$E2E_DIR/wm.log" 2>&1 &
    E2E_WM=$!
    for _ in $(seq 1 600); do
        wmctrl -m >/dev/null 2>&1 && return 0
        sleep 0.05
    done
    echo "e2e: the window manager did not come up" >&2
    return 1
}

# Fails, naming the first one missing, unless every tool named is installed.
e2e_need() {
    local tool
    for tool in "$@"; do
        command -v "$tool" >/dev/null || { echo "e2e: $tool is missing (run ./test.sh, which installs it)"; return 1; }
    done
}

# Starts PROGRAM (the demo, $E2E_DEMO, by default) and waits for its window, found by TITLE (an
# xdotool --name pattern; the demo's title by default). Its output goes to $E2E_DIR/app.log.
# Sets E2E_APP, E2E_WIN, WIN_X, WIN_Y (client origin on the screen), WIN_W, WIN_H.
e2e_launch() {
    local program=${1:-$E2E_DEMO} title=${2:-'^TNimbTabs Example$'}
    "$program" "${@:3}" >"$E2E_DIR/app.log" 2>&1 &
    E2E_APP=$!
    for _ in $(seq 1 200); do
        E2E_WIN=$(xdotool search --name "$title" 2>/dev/null | head -n 1)
        [ -n "$E2E_WIN" ] && break
        sleep 0.05
    done
    [ -n "$E2E_WIN" ] || { echo "the window of $program did not appear" >&2; cat "$E2E_DIR/app.log" >&2; return 1; }
    e2e_settle
    eval "$(xdotool getwindowgeometry --shell "$E2E_WIN")"
    WIN_X=$X WIN_Y=$Y WIN_W=$WIDTH WIN_H=$HEIGHT
}

# Opens the showcase (PROGRAM, then its arguments) as e2e_launch does, focused, with the pointer
# resting over its page, away from the strip.
e2e_launch_showcase() {
    e2e_launch "$1" ' - NimbTabs showcase \(' "${@:2}" || return 1
    xdotool windowfocus --sync "$E2E_WIN" 2>/dev/null
    e2e_move 450 300
    e2e_settle
}

# Gives the program time to handle input and repaint.
e2e_settle() { sleep "${1:-0.3}"; }

e2e_shot() {
    E2E_SHOT="$E2E_DIR/shot-$RANDOM.png"
    import -window root "$E2E_SHOT" 2>/dev/null
}

# The colour of client pixel (x, y) in the last screenshot, as RRGGBB.
e2e_pixel() {
    convert "$E2E_SHOT" -format "%[hex:u.p{$((WIN_X + $1)),$((WIN_Y + $2))}]" info: 2>/dev/null |
        cut -c1-6
}

# A checksum of a client rectangle (x y w h) in the last screenshot.
e2e_region() {
    convert "$E2E_SHOT" -crop "$3x$4+$((WIN_X + $1))+$((WIN_Y + $2))" +repage -depth 8 rgb:- |
        md5sum | cut -d' ' -f1
}

e2e_move() { xdotool mousemove --sync $((WIN_X + $1)) $((WIN_Y + $2)); }
e2e_click() {
    e2e_move "$1" "$2"
    xdotool click 1
    e2e_settle
}

e2e_pointer() {
    eval "$(xdotool getmouselocation --shell)"
    POINTER_X=$((X - WIN_X)) POINTER_Y=$((Y - WIN_Y))
}

check() {
    local what=$1
    shift
    if "$@"; then
        E2E_PASSES=$((E2E_PASSES + 1))
        echo "ok: $what"
    else
        E2E_FAILURES=$((E2E_FAILURES + 1))
        echo "FAILED: $what"
        [ -n "${E2E_SHOT:-}" ] && cp "$E2E_SHOT" "/tmp/e2e-failed-$E2E_FAILURES.png" 2>/dev/null &&
            echo "  screenshot kept as /tmp/e2e-failed-$E2E_FAILURES.png"
    fi
}

# Waits up to $2 seconds for process $1 (a child of this shell) to end and sets E2E_EXIT to its
# exit status, or to "hung" after killing it, so a program that does not end fails its check
# instead of stalling the run.
e2e_wait_exit() {
    local pid=$1 limit=$2 _
    for _ in $(seq 1 $((limit * 20))); do
        kill -0 "$pid" 2>/dev/null || break
        sleep 0.05
    done
    if kill -0 "$pid" 2>/dev/null; then
        kill -KILL "$pid" 2>/dev/null
        wait "$pid" 2>/dev/null
        E2E_EXIT=hung
        return
    fi
    wait "$pid"
    E2E_EXIT=$?
}
