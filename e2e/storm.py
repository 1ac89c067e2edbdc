#!/usr/bin/python3
# A storm of random input across three showcase windows in a real X server, with a screen
# reader reading the program's tree all the while. Runs inside a private session bus
# (e2e/storm_e2e.sh sets it up, with the X server and the window manager).
#
#   storm.py PROGRAM SECONDS SEED      the storm: the driver, which starts the program and a
#                                      reader, then plays seeded random input through xdotool
#   storm.py reader STOPFILE           the reader: walks the program's whole tree again and
#                                      again until STOPFILE exists
#
# The driver reads every window's tabs twice over after each step: from the accessibility tree
# and from the window titles (which count the tabs). What a step may do to the tabs is known
# from the step: a drag, a tear-off, a drop, a reorder, a key or a menu that only selects keep
# every tab exactly once; an add adds at most one new tab; a close takes at most one away, or
# some of one window's tabs; a window closed takes exactly its tabs. Anything else is a lost
# or a doubled tab. At the end: resident memory flat after the first minute, no processor time
# used once the input stops, every window closed, and the program, the reader and this driver
# ending with status 0 and the program with nothing on its standard error.
#
# Sections: 1. the screen reader's side, 2. the screen's side, 3. the steps, 4. the storm.
import collections
import os
import random
import re
import subprocess
import sys
import time
import warnings

import gi

gi.require_version("Atspi", "2.0")
from gi.repository import Atspi, Gio, GLib  # noqa: E402

warnings.simplefilter("ignore", DeprecationWarning)

# Resident memory, with a given number of windows open, may grow this much past its peak with
# as many windows over the first minute (caption layouts, the allocator's pools); a leak of a
# few kilobytes a step passes it within minutes.
RSS_GROWTH_LIMIT_KIB = 4 * 1024
# Processor time the program may use in the seconds after the storm stops, in clock ticks
# (1/100 s): none, give or take one tick of a stray event at the start.
IDLE_TICKS_LIMIT = 1
IDLE_SECONDS = 3
# The storm keeps this many windows and tabs standing, so that every step has something to
# act on and nothing grows without end.
MIN_WINDOWS, MAX_WINDOWS = 3, 5
MIN_TABS, MAX_TABS = 12, 40
# A progress in a tab's description, which moves on of itself.
TRANSIENT = re.compile(r"\d+% done")
SUFFIX = re.compile(r"(?:^|.* - )NimbTabs showcase \((\d+) tabs?\)$")
TITLE_PATTERN = r"NimbTabs showcase \([0-9]+ tabs?\)$"

# --- 1. The screen reader's side --------------------------------------------------------------


def iterate():
    context = GLib.MainContext.default()
    while context.iteration(False):
        pass


def pump(seconds):
    end = time.monotonic() + seconds
    while time.monotonic() < end:
        iterate()
        time.sleep(0.005)


def set_screen_reader(enabled):
    bus = Gio.bus_get_sync(Gio.BusType.SESSION, None)
    bus.call_sync("org.a11y.Bus", "/org/a11y/bus", "org.freedesktop.DBus.Properties", "Set",
                  GLib.Variant("(ssv)", ("org.a11y.Status", "ScreenReaderEnabled",
                                         GLib.Variant("b", enabled))),
                  None, Gio.DBusCallFlags.NONE, 5000, None)


def find_app(name, seconds=15.0):
    end = time.monotonic() + seconds
    while time.monotonic() < end:
        iterate()
        desktop = Atspi.get_desktop(0)
        for i in range(desktop.get_child_count()):
            app = desktop.get_child_at_index(i)
            try:
                if app is not None and app.get_name() == name:
                    return app
            except GLib.Error:
                pass
        time.sleep(0.05)
    return None


def children(node):
    return [c for c in (node.get_child_at_index(i) for i in range(node.get_child_count()))
            if c is not None]


def has_state(node, state):
    return node.get_state_set().contains(state)


def extents(node):
    e = node.get_extents(Atspi.CoordType.SCREEN)
    return (e.x, e.y, e.width, e.height)


class Window:
    """One showcase window as the screen reader reads it."""

    def __init__(self, frame):
        self.title = frame.get_name()
        self.frame = extents(frame)
        self.strip = None
        # (name, extents, showing, selected, close button extents, description)
        self.tabs = []
        self.add = None         # the add button's extents
        self.list = None        # the tab list button's extents
        for c in children(frame):
            self._look(c, 0)

    def _look(self, node, depth):
        role = node.get_role_name()
        if role == "page tab list" and self.strip is None:
            self.strip = extents(node)
            for c in children(node):
                r = c.get_role_name()
                if r == "page tab":
                    close = [extents(b) for b in children(c) if b.get_role_name() == "push button"]
                    self.tabs.append((c.get_name(), extents(c),
                                      has_state(c, Atspi.StateType.SHOWING),
                                      has_state(c, Atspi.StateType.SELECTED),
                                      close[0] if close else None, c.get_description()))
                elif r == "push button" and c.get_name() == "New tab":
                    self.add = extents(c)
                elif r == "push button":
                    self.list = extents(c)
            return
        if depth < 4:
            for c in children(node):
                self._look(c, depth + 1)

    def names(self):
        """Each tab's caption, and what its description says of it (pinned, unsaved changes,
        its group), which must travel with it. A call for attention and a progress come and go
        of themselves (a tab shown is no longer calling; a download moves on), so they are left
        out."""
        def lasting(description):
            return ", ".join(p for p in (description or "").split(", ")
                             if p and p != "Needs attention" and not TRANSIENT.fullmatch(p))
        return [t[0] + (f" [{lasting(t[5])}]" if lasting(t[5]) else "") for t in self.tabs]


def read_windows(app):
    """Every showcase window the reader finds, or None while the tree is changing under it."""
    try:
        iterate()
        return [Window(f) for f in children(app)
                if f.get_role_name() == "frame" and SUFFIX.match(f.get_name() or "")]
    except GLib.Error:
        return None


def reader(stop_file):
    """Walks the whole tree, every name, role, state and place, until told to stop."""
    Atspi.init()
    app = find_app("nimbtabs-showcase", 30)
    if app is None:
        print("reader: the showcase is not on the desktop", file=sys.stderr)
        return 1
    walks = answered = 0
    last_answer = time.monotonic()
    worst_silence = 0.0

    def walk(node, depth):
        node.get_name()
        node.get_role_name()
        node.get_state_set()
        node.get_extents(Atspi.CoordType.SCREEN)
        if depth < 12:
            for c in children(node):
                walk(c, depth + 1)

    parent = os.getppid()
    # Ends with its driver too, should the driver go without a word.
    while not os.path.exists(stop_file) and os.getppid() == parent:
        try:
            walk(app, 0)
            answered += 1
        except GLib.Error:
            pass  # something went while being read: a closed tab or window
        now = time.monotonic()
        worst_silence = max(worst_silence, now - last_answer)
        last_answer = now
        walks += 1
        iterate()
    print(f"reader: {walks} walks of the tree, {answered} whole; the longest wait for one "
          f"{worst_silence:.1f} s", flush=True)
    # A program that stops answering holds a walk for the bus's timeout (25 s).
    return 0 if answered > 0 and worst_silence < 20 else 1


# --- 2. The screen's side ---------------------------------------------------------------------


def on_screen():
    """The environment of what runs on the program's X server."""
    return {**os.environ, "DISPLAY": os.environ["STORM_DISPLAY"]}


def x(*args):
    return subprocess.run(list(map(str, args)), check=False, stdout=subprocess.PIPE,
                          stderr=subprocess.DEVNULL, text=True, env=on_screen()).stdout


def xdotool(*args):
    return x("xdotool", *args)


def x_titles():
    """The titles of the showcase's windows as the X server holds them, by window id."""
    ids = xdotool("search", "--onlyvisible", "--name", TITLE_PATTERN).split()
    out = {}
    for w in ids:
        name = xdotool("getwindowname", w).strip()
        if SUFFIX.match(name):
            out[w] = name
    return out


def x_window_at(frame_extents, windows):
    """The X window whose client area stands where the tree puts a frame."""
    fx, fy = frame_extents[0], frame_extents[1]
    for w in windows:
        info = x("xwininfo", "-id", w)
        at = [int(v) for v in re.findall(r"Absolute upper-left [XY]: +(-?\d+)", info)]
        if len(at) == 2 and abs(at[0] - fx) <= 2 and abs(at[1] - fy) <= 2:
            return w
    return None


def rss_kib(pid):
    with open(f"/proc/{pid}/status") as f:
        for line in f:
            if line.startswith("VmRSS:"):
                return int(line.split()[1])
    return 0


def cpu_ticks(pid):
    with open(f"/proc/{pid}/stat") as f:
        fields = f.read().rsplit(")", 1)[1].split()
    return int(fields[11]) + int(fields[12])  # utime, stime


# --- 3. The steps -----------------------------------------------------------------------------

# What a step may do to the tabs.
KEEPS = "keeps every tab"
ADDS = "adds at most one tab"
CLOSES = "closes at most one tab"
CLOSES_SOME = "closes some of one window's tabs"
CLOSES_WINDOW = "closes one window's tabs"
CLOSES_MID_DRAG = "closes one window's tabs while a tab is carried"


class Storm:
    def __init__(self, program, seconds, seed):
        self.rng = random.Random(seed)
        self.program = program
        self.seconds = seconds
        self.seed = seed
        self.failures = []
        self.log = collections.deque(maxlen=12)  # the last steps, for a failure's report
        self.steps = 0
        self.kinds = collections.Counter()
        self.screen = [int(v) for v in re.findall(
            r"dimensions:\s+(\d+)x(\d+)", x("xdpyinfo"))[0]]

    def fail(self, what):
        print(f"FAILED: {what}", flush=True)
        print(f"  seed {self.seed}, step {self.steps}; the last steps:", flush=True)
        for line in self.log:
            print(f"    {line}", flush=True)
        self.failures.append(what)

    # The state, read twice over: the tree and the titles must agree.
    def state(self, accept=lambda windows: True, seconds=6.0):
        """The windows once the tree and the titles agree, stand still over three readings and
        pass accept; the last such reading when accept never holds; None when they never
        agree."""
        end = time.monotonic() + seconds
        last, same, settled = None, 0, None
        while time.monotonic() < end:
            windows = read_windows(self.app)
            titles = x_titles()
            if windows is not None and sorted(w.title for w in windows) == sorted(titles.values()):
                key = [(w.title, w.names(), w.frame) for w in windows]
                same = same + 1 if key == last else 1
                last = key
                if same >= 3 and all(self.whole(w) for w in windows):
                    for w in windows:
                        w.xid = x_window_at(w.frame, [i for i, t in titles.items() if t == w.title])
                    if all(w.xid for w in windows):
                        settled = windows
                        if accept(windows):
                            return windows
            else:
                last, same = None, 0
            pump(0.1)
        return settled

    @staticmethod
    def whole(w):
        """A window agrees with itself: its title counts its tabs and names the selected one."""
        m = SUFFIX.match(w.title)
        selected = [t[0] for t in w.tabs if t[3]]
        if not m or int(m.group(1)) != len(w.tabs) or w.strip is None:
            return False
        if not w.tabs:
            return not selected
        return len(selected) == 1 and w.title.startswith(selected[0] + " - ")

    @staticmethod
    def verdict(kind, before, after, window):
        """What a step that may do kind did to the tabs: (whether it may, what it did)."""
        old = collections.Counter(n for w in before for n in w.names())
        new = collections.Counter(n for w in after for n in w.names())
        gained, lost = new - old, old - new
        if kind == KEEPS:
            ok = not gained and not lost
        elif kind == ADDS:
            ok = not lost and sum(gained.values()) <= 1 and all(
                n.startswith("New tab ") for n in gained)
        elif kind == CLOSES:
            ok = not gained and sum(lost.values()) <= 1
        elif kind == CLOSES_SOME:
            ok = not gained and not (lost - collections.Counter(window.names()))
        elif kind == CLOSES_WINDOW:
            ok = not gained and lost == collections.Counter(window.names())
        else:
            # A window closed while a tab was in the pointer's hand: the window's tabs go, and
            # the tab carried may go with it (its own window closed before the drop, or the
            # drop landed in the window closing) or stay (dropped elsewhere).
            victim, carried = window
            mine = collections.Counter(victim.names())
            ok = (not gained and not (lost - mine - collections.Counter([carried])) and
                  not (mine - lost - collections.Counter([carried])))
        return ok, f"lost {dict(lost)}, gained {dict(gained)}"

    # Pointer and keys.
    def pause(self, most=0.05):
        time.sleep(self.rng.uniform(0, most))

    def move(self, x, y):
        xdotool("mousemove", "--sync", max(0, min(x, self.screen[0] - 1)),
                max(0, min(y, self.screen[1] - 1)))

    def glide(self, x0, y0, x1, y1, steps):
        for i in range(1, steps + 1):
            self.move(x0 + (x1 - x0) * i // steps, y0 + (y1 - y0) * i // steps)
            self.pause(0.03)

    def activate(self, w):
        xdotool("windowactivate", "--sync", w.xid)
        pump(0.1)

    @staticmethod
    def middle(box):
        return box[0] + box[2] // 2, box[1] + box[3] // 2

    def showing_tabs(self, w):
        return [t for t in w.tabs if t[2] and t[1][2] > 8]

    def strip_point(self, w):
        """A point on the strip of w, anywhere along it."""
        x, y, width, height = w.strip
        return x + self.rng.randrange(4, max(5, width - 4)), y + height // 2

    def desktop_point(self, windows):
        """A point of the screen that no window covers, or any point when there is none."""
        for _ in range(40):
            x = self.rng.randrange(20, self.screen[0] - 20)
            y = self.rng.randrange(20, self.screen[1] - 20)
            if not any(f[0] - 8 <= x < f[0] + f[2] + 8 and f[1] - 40 <= y < f[1] + f[3] + 8
                       for f in (w.frame for w in windows)):
                return x, y
        return self.rng.randrange(20, self.screen[0] - 20), self.screen[1] - 30

    def drag_out(self, w, tab, release_at, during=None):
        """Presses on a tab, pulls it down out of the strip, carries it to a screen point, then
        calls during() with the button still down and lets go."""
        self.activate(w)
        x, y = self.middle(tab[1])
        self.move(x, y)
        self.pause()
        xdotool("mousedown", 1)
        for dy in (10, 30, 60, 80):
            self.move(x, y + dy)
            self.pause(0.03)
        self.glide(x, y + 80, release_at[0], release_at[1], self.rng.randint(2, 6))
        if during:
            during()
        self.pause(0.2)
        xdotool("mouseup", 1)

    # The steps: each picks its window and tab from the state read before it, acts, and says
    # what it may do to the tabs (and to which window).
    def step_drag_between(self, windows):
        sources = [w for w in windows if self.showing_tabs(w)]
        if len(windows) < 2 or not sources:
            return None
        source = self.rng.choice(sources)
        target = self.rng.choice([w for w in windows if w is not source])
        self.activate(target)
        # The target was raised last: where windows overlap, its strip is the one in view.
        self.drag_out(source, self.rng.choice(self.showing_tabs(source)), self.strip_point(target))
        return KEEPS, f"dragged a tab from {source.title!r} into {target.title!r}", None

    def step_drop_back(self, windows):
        small = [w for w in windows if 0 < len(w.tabs) <= 2 and self.showing_tabs(w)]
        if not small or len(windows) < 2:
            return None
        source = self.rng.choice(small)
        target = self.rng.choice([w for w in windows if w is not source])
        self.activate(target)
        self.drag_out(source, self.rng.choice(self.showing_tabs(source)), self.strip_point(target))
        return KEEPS, f"dropped {source.title!r}'s tab back into {target.title!r}", None

    def step_tear_off(self, windows):
        sources = [w for w in windows if len(w.tabs) >= 2 and self.showing_tabs(w)]
        if len(windows) >= MAX_WINDOWS or not sources:
            return None
        source = self.rng.choice(sources)
        at = self.desktop_point(windows)
        self.drag_out(source, self.rng.choice(self.showing_tabs(source)), at)
        return KEEPS, f"tore a tab off {source.title!r} at {at}", None

    def step_drag_escape(self, windows):
        sources = [w for w in windows if self.showing_tabs(w)]
        if not sources:
            return None
        source = self.rng.choice(sources)
        at = self.desktop_point(windows)
        self.drag_out(source, self.rng.choice(self.showing_tabs(source)), at,
                      lambda: xdotool("key", "Escape"))
        return KEEPS, f"dragged a tab of {source.title!r} out and gave up with Escape", None

    def step_close_mid_drag(self, windows):
        sources = [w for w in windows if self.showing_tabs(w)]
        if len(windows) <= MIN_WINDOWS or not sources:
            return None
        source = self.rng.choice(sources)
        victim = self.rng.choice(windows)
        at = self.rng.choice([self.desktop_point(windows)] +
                             [self.strip_point(w) for w in windows if w is not victim])

        def close():
            x("wmctrl", "-i", "-c", victim.xid)
            pump(0.3)
        tab = self.rng.choice(self.showing_tabs(source))
        self.drag_out(source, tab, at, close)
        return (CLOSES_MID_DRAG, f"closed {victim.title!r} while dragging {tab[0]!r} of "
                f"{source.title!r}", (victim, tab[0]))

    def step_reorder(self, windows):
        sources = [w for w in windows if len(self.showing_tabs(w)) >= 2]
        if not sources:
            return None
        w = self.rng.choice(sources)
        self.activate(w)
        tab = self.rng.choice(self.showing_tabs(w))
        x, y = self.middle(tab[1])
        to = self.rng.choice(self.showing_tabs(w))
        self.move(x, y)
        xdotool("mousedown", 1)
        self.glide(x, y, self.middle(to[1])[0] + self.rng.randint(-20, 20),
                   y + self.rng.randint(-6, 6), self.rng.randint(3, 8))
        if self.rng.random() < 0.15:
            xdotool("key", "Escape")
        self.pause(0.1)
        xdotool("mouseup", 1)
        return KEEPS, f"dragged {tab[0]!r} along the strip of {w.title!r}", None

    def step_close_button(self, windows):
        choices = [(w, t) for w in windows for t in self.showing_tabs(w) if t[4]]
        if sum(len(w.tabs) for w in windows) <= MIN_TABS or not choices:
            return None
        w, tab = self.rng.choice(choices)
        self.activate(w)
        xdotool("mousemove", "--sync", *self.middle(tab[4]), "click", 1)
        return CLOSES, f"clicked the close button of {tab[0]!r} in {w.title!r}", None

    def step_middle_click(self, windows):
        choices = [(w, t) for w in windows for t in self.showing_tabs(w)]
        if sum(len(w.tabs) for w in windows) <= MIN_TABS or not choices:
            return None
        w, tab = self.rng.choice(choices)
        self.activate(w)
        xdotool("mousemove", "--sync", *self.middle(tab[1]), "click", 2)
        return CLOSES, f"middle-clicked {tab[0]!r} in {w.title!r}", None

    def step_add(self, windows):
        choices = [w for w in windows if w.add]
        if sum(len(w.tabs) for w in windows) >= MAX_TABS or not choices:
            return None
        w = self.rng.choice(choices)
        self.activate(w)
        if self.rng.random() < 0.7:
            xdotool("mousemove", "--sync", *self.middle(w.add), "click", 1)
            return ADDS, f"clicked the add button of {w.title!r}", None
        # A double click on the strip's empty end, between the last tab and the add button
        # (one on a close button would close two tabs: the second press is a press too).
        end = max((t[1][0] + t[1][2] for t in self.showing_tabs(w)), default=w.strip[0])
        if w.add[0] - end < 16:
            return None
        at = (self.rng.randrange(end + 6, w.add[0] - 6), w.add[1] + w.add[3] // 2)
        xdotool("mousemove", "--sync", *at, "click", "--repeat", 2, "--delay", 60, 1)
        return ADDS, f"double-clicked the empty end of the strip of {w.title!r}", None

    def popup_menu(self):
        """The menu that opens, and its items as (name, extents, enabled); (None, []) when none
        opens within 3 s."""
        end = time.monotonic() + 3
        while time.monotonic() < end:
            pump(0.05)
            try:
                menu = next((c for c in children(self.app) if c.get_role_name() == "popup menu"),
                            None)
                if menu is not None:
                    return menu, [(c.get_name(), extents(c),
                                   has_state(c, Atspi.StateType.ENABLED))
                                  for c in children(menu) if c.get_role_name() == "menu item"]
            except GLib.Error:
                pass
        return None, []

    def step_tab_list(self, windows):
        # A window without tabs has no list to open.
        choices = [w for w in windows if w.list and w.tabs]
        if not choices:
            return None
        w = self.rng.choice(choices)
        self.activate(w)
        xdotool("mousemove", "--sync", *self.middle(w.list), "click", 1)
        menu, items = self.popup_menu()
        if menu is None:
            self.fail(f"a click on the tab list button of {w.title!r} opened no list")
            return KEEPS, f"clicked the tab list button of {w.title!r}: no list", None
        showing = [i for i in items if i[2] and i[1][2] > 0 and i[1][3] > 0]
        if not showing or self.rng.random() < 0.2:
            xdotool("key", "Escape")
            return KEEPS, f"opened the tab list of {w.title!r} and left it", None
        name, box, _ = self.rng.choice(showing)
        xdotool("mousemove", "--sync", *self.middle(box), "click", 1)
        return KEEPS, f"chose {name!r} from the tab list of {w.title!r}", None

    def step_menu(self, windows):
        choices = [(w, t) for w in windows for t in self.showing_tabs(w)]
        if not choices:
            return None
        w, tab = self.rng.choice(choices)
        self.activate(w)
        xdotool("mousemove", "--sync", *self.middle(tab[1]), "click", 3)
        menu, items = self.popup_menu()
        if menu is None:
            self.fail(f"a right click on {tab[0]!r} in {w.title!r} opened no menu")
            return KEEPS, f"right-clicked {tab[0]!r} in {w.title!r}: no menu", None
        items = [i for i in items if i[2]]
        total = sum(len(v.tabs) for v in windows)
        if total >= MAX_TABS:
            items = [i for i in items if i[0] != "New tab"]
        if total <= MIN_TABS + 6:
            items = [i for i in items if not i[0].startswith("Close")]
        if not items or self.rng.random() < 0.2:
            xdotool("key", "Escape")
            return KEEPS, f"opened the menu on {tab[0]!r} in {w.title!r} and left it", None
        name, box, _ = self.rng.choice(items)
        xdotool("mousemove", "--sync", *self.middle(box), "click", 1)
        kind = {"New tab": ADDS, "Close tab": CLOSES}.get(
            name, CLOSES_SOME if name.startswith("Close") else KEEPS)
        return kind, f"chose {name!r} from the menu on {tab[0]!r} in {w.title!r}", w

    KEYS = ["ctrl+Tab", "ctrl+shift+Tab", "ctrl+Next", "ctrl+Prior", "ctrl+1", "ctrl+4",
            "ctrl+9", "Left", "Right", "Home", "End", "Escape", "Tab", "shift+Tab", "a", "b",
            "BackSpace", "space"]

    def step_keys(self, windows):
        w = self.rng.choice(windows)
        self.activate(w)
        keys = [self.rng.choice(self.KEYS) for _ in range(self.rng.randint(1, 5))]
        kind = KEEPS
        if self.rng.random() < 0.15:
            keys.append("ctrl+shift+a")
            keys.append(self.rng.choice(["Escape", "Down Return", "Up Up Return"]))
        elif self.rng.random() < 0.15:
            keys.append(self.rng.choice(["shift+F10", "Menu"]))
            keys.append("Escape")
        elif self.rng.random() < 0.1 and sum(len(v.tabs) for v in windows) > MIN_TABS:
            keys.append("Delete")  # closes the focused strip's selected tab
            kind = CLOSES
        for k in " ".join(keys).split():
            xdotool("key", "--clearmodifiers", k)
            self.pause(0.03)
        return kind, f"pressed {' '.join(keys)} in {w.title!r}", None

    def step_wheel(self, windows):
        w = self.rng.choice(windows)
        self.activate(w)
        xdotool("mousemove", "--sync", *self.strip_point(w), "click", "--repeat",
                self.rng.randint(1, 4), self.rng.choice([4, 5]))
        return KEEPS, f"turned the wheel over the strip of {w.title!r}", None

    def step_close_window(self, windows):
        if len(windows) <= MIN_WINDOWS:
            return None
        w = self.rng.choice(windows)
        x("wmctrl", "-i", "-c", w.xid)
        return CLOSES_WINDOW, f"closed the window {w.title!r}", w

    def step_close_with_popup(self, windows):
        choices = [w for w in windows if self.showing_tabs(w)]
        if len(windows) <= MIN_WINDOWS or not choices:
            return None
        w = self.rng.choice(choices)
        self.activate(w)
        tab = self.rng.choice(self.showing_tabs(w))
        what = self.rng.choice(["menu", "tab list", "hint"])
        if what == "menu":
            xdotool("mousemove", "--sync", *self.middle(tab[1]), "click", 3)
        elif what == "tab list":
            xdotool("mousemove", "--sync", *self.middle(tab[1]))
            xdotool("key", "--clearmodifiers", "ctrl+shift+a")
        else:
            xdotool("mousemove", "--sync", *self.middle(tab[1]))
        pump(self.rng.uniform(0.2, 1.0))
        x("wmctrl", "-i", "-c", w.xid)
        pump(0.3)
        xdotool("key", "Escape")
        return CLOSES_WINDOW, f"closed {w.title!r} with its {what} open", w

    STEPS = [("drag between windows", step_drag_between, 6),
             ("drop back", step_drop_back, 3),
             ("tear off", step_tear_off, 3),
             ("drag given up", step_drag_escape, 1),
             ("window closed mid-drag", step_close_mid_drag, 1),
             ("reorder", step_reorder, 4),
             ("close button", step_close_button, 2),
             ("middle click", step_middle_click, 1),
             ("add", step_add, 3),
             ("menu", step_menu, 2),
             ("tab list", step_tab_list, 1),
             ("keys", step_keys, 3),
             ("wheel", step_wheel, 1),
             ("window closed", step_close_window, 1),
             ("window closed with a pop-up open", step_close_with_popup, 1)]

    # --- 4. The storm ---------------------------------------------------------------------------

    def run(self):
        print(f"storm: seed {self.seed}, {self.seconds} s", flush=True)
        set_screen_reader(True)
        Atspi.init()
        stop_file = os.path.join(os.environ["STORM_DIR"], "reader.stop")
        errors = open(os.path.join(os.environ["STORM_DIR"], "program.stderr"), "w+")
        proc = subprocess.Popen([self.program, "--tab-states"], stdout=subprocess.DEVNULL,
                                stderr=errors, env=on_screen())
        self.app = find_app("nimbtabs-showcase")
        if self.app is None:
            self.fail("the showcase is not on the desktop")
            proc.kill()
            return 1
        readers = subprocess.Popen([sys.executable, __file__, "reader", stop_file])
        # News is busy for its first seconds, its hint in its description: the storm starts
        # once it is loaded, so that descriptions change only with the steps.
        windows = self.state(lambda ws: ws and not any("Loading" in n for n in ws[0].names()),
                             seconds=30)
        if not windows:
            self.fail("the first window does not show its twenty tabs")
        # Three windows: two tabs torn off the first one.
        while windows and len(windows) < MIN_WINDOWS:
            windows = self.act(Storm.step_tear_off, windows)
        rss = []  # (seconds into the storm, resident KiB)
        start = time.monotonic()
        while windows and time.monotonic() - start < self.seconds:
            if len(windows) < MIN_WINDOWS:
                step = Storm.step_tear_off
            else:
                step = self.rng.choices([s[1] for s in self.STEPS],
                                        [s[2] for s in self.STEPS])[0]
            windows = self.act(step, windows)
            rss.append((time.monotonic() - start, rss_kib(proc.pid), len(windows or []),
                        sum(len(w.tabs) for w in windows or [])))
        xdotool("mouseup", 1)
        minutes = (time.monotonic() - start) / 60
        print(f"storm: {self.steps} steps in {minutes:.1f} min: " +
              ", ".join(f"{n} {k}" for k, n in sorted(self.kinds.items())), flush=True)

        # The reader stops, then the program must rest.
        open(stop_file, "w").close()
        try:
            reader_status = readers.wait(timeout=60)
        except subprocess.TimeoutExpired:
            readers.kill()
            reader_status = "hung"
        if reader_status != 0:
            self.fail(f"the screen reader ended with {reader_status}")
        if proc.poll() is None:
            self.move(self.screen[0] - 5, self.screen[1] - 5)
            pump(2)
            before = cpu_ticks(proc.pid)
            time.sleep(IDLE_SECONDS)
            used = cpu_ticks(proc.pid) - before
            print(f"storm: {used} ticks of processor time in the {IDLE_SECONDS} s after the "
                  f"storm", flush=True)
            if used > IDLE_TICKS_LIMIT:
                self.fail(f"the program used {used} ticks in {IDLE_SECONDS} s at rest")
        # Like with like: a window more holds its surfaces, so each count of windows is held
        # against the same count's peak in the first minute.
        growths = []
        for n in sorted({r[2] for r in rss}):
            first = [r[1] for r in rss if r[0] <= 60 and r[2] == n]
            later = [r for r in rss if r[0] > 60 and r[2] == n]
            if first and later:
                late = max(later, key=lambda r: r[1])
                growths.append((late[1] - max(first), n, max(first), late))
        if growths:
            growth, n, peak, late = max(growths)
            print(f"storm: resident memory with {n} windows peaks at {peak} KiB in the first "
                  f"minute and {late[1]} KiB after it ({late[3]} tabs, at {late[0]:.0f} s): "
                  f"growth {growth} KiB, {RSS_GROWTH_LIMIT_KIB} allowed", flush=True)
            if growth > RSS_GROWTH_LIMIT_KIB:
                self.fail(f"resident memory grew by {growth} KiB after the first minute")

        # Every window closed, the program ends with the last one.
        for _ in range(20):
            if proc.poll() is not None:
                break
            for xid in x_titles():
                x("wmctrl", "-i", "-c", xid)
                pump(0.3)
            pump(0.5)
        try:
            status = proc.wait(timeout=20)
        except subprocess.TimeoutExpired:
            proc.kill()
            status = "hung"
        if status != 0:
            self.fail(f"the showcase ended with {status}")
        errors.seek(0)
        said = errors.read()
        if said:
            self.fail("the showcase wrote to its standard error:\n" + said)
        print(f"storm: {len(self.failures)} failed (seed {self.seed})", flush=True)
        return 1 if self.failures else 0

    def act(self, step, windows):
        """Plays one step and checks what it did; the state after it, or None when lost."""
        done = step(self, windows)
        if done is None:
            return windows
        kind, what, window = done
        self.steps += 1
        self.kinds[step.__name__[5:]] += 1
        self.log.append(what)
        pump(0.3)
        after = self.state(lambda a: self.verdict(kind, windows, a, window)[0])
        if after is None:
            # The tree and the titles never agreed: say what each shows.
            titles = sorted(x_titles().values())
            seen = read_windows(self.app)
            self.fail("after the step the windows disagree with themselves or the tree: titles "
                      f"{titles}, tree {[(w.title, w.names()) for w in seen or []]}")
            return None
        ok, did = self.verdict(kind, windows, after, window)
        if not ok:
            self.fail(f"a step that {kind}: {did}")
            return None
        return after


def main():
    if len(sys.argv) == 3 and sys.argv[1] == "reader":
        return reader(sys.argv[2])
    if len(sys.argv) != 4:
        print("usage: storm.py PROGRAM SECONDS SEED | storm.py reader STOPFILE", file=sys.stderr)
        return 2
    return Storm(sys.argv[1], float(sys.argv[2]), int(sys.argv[3])).run()


if __name__ == "__main__":
    sys.exit(main())
