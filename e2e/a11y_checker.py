#!/usr/bin/python3
# What a screen reader sees of a program, read through libatspi (the client library Orca
# uses) on the session's accessibility bus. Runs inside a private session bus
# (e2e/a11y_check.sh sets it up); announces itself as a screen reader, registers its event
# listeners, then starts the program and checks its tree and events.
#
#   a11y_checker.py demo PROGRAM       the demo: tree, names, states, actions and events
#   a11y_checker.py showcase PROGRAM   the showcase: 20 tabs, a menu, a hint, a card
#   a11y_checker.py qt PROGRAM         the Qt example's bar and its tabs
#   a11y_checker.py gtk PROGRAM        the GTK example's bar through GTK's own accessibility
#   a11y_checker.py gtk-wayland PROGRAM   the same on Wayland (a11y_check.sh starts weston)
#   a11y_checker.py off PROGRAM        no screen reader: the program maps no ATK library
#
# Exits 0 when every check passes, 1 otherwise; each check prints a line.
import os
import subprocess
import sys
import time

import warnings

import gi

gi.require_version("Atspi", "2.0")
from gi.repository import Atspi, Gio, GLib  # noqa: E402

FAILURES = []
# Atspi.Action.get_action_name is the name every libatspi version has.
warnings.simplefilter("ignore", DeprecationWarning)


def check(what, ok, detail=""):
    print(("ok: " if ok else "FAILED: ") + what + ("" if ok else f" ({detail})"), flush=True)
    if not ok:
        FAILURES.append(what)
    return ok


def pump(seconds):
    """Lets events arrive for a while."""
    end = time.monotonic() + seconds
    context = GLib.MainContext.default()
    while time.monotonic() < end:
        while context.iteration(False):
            pass
        time.sleep(0.005)


def wait_for(condition, seconds=10.0):
    end = time.monotonic() + seconds
    context = GLib.MainContext.default()
    while time.monotonic() < end:
        while context.iteration(False):
            pass
        try:
            value = condition()
        except GLib.Error:
            value = None
        if value:
            return value
        time.sleep(0.01)
    return None


def set_screen_reader(enabled):
    bus = Gio.bus_get_sync(Gio.BusType.SESSION, None)
    bus.call_sync("org.a11y.Bus", "/org/a11y/bus", "org.freedesktop.DBus.Properties", "Set",
                  GLib.Variant("(ssv)", ("org.a11y.Status", "ScreenReaderEnabled",
                                         GLib.Variant("b", enabled))),
                  None, Gio.DBusCallFlags.NONE, 5000, None)


class Events:
    """Every event of the kinds asked for, as (type, source name, detail1, any_data name)."""

    def __init__(self, kinds):
        self.log = []
        self.listener = Atspi.EventListener.new(self.on_event)
        for kind in kinds:
            self.listener.register(kind)

    def on_event(self, event):
        try:
            name = event.source.get_name()
        except GLib.Error:
            name = None
        data = event.any_data
        data_name = None
        if isinstance(data, Atspi.Accessible):
            try:
                data_name = data.get_name()
            except GLib.Error:
                data_name = "<gone>"
        self.log.append((event.type, name, event.detail1, data_name, time.monotonic()))

    def find(self, type_, name=None, detail1=None):
        for e in self.log:
            if e[0] == type_ and (name is None or e[1] == name) and (
                    detail1 is None or e[2] == detail1):
                return e
        return None

    def wait(self, type_, name=None, detail1=None, seconds=5.0):
        return wait_for(lambda: self.find(type_, name, detail1), seconds)


def find_app(name, seconds=15.0):
    def look():
        desktop = Atspi.get_desktop(0)
        for i in range(desktop.get_child_count()):
            app = desktop.get_child_at_index(i)
            if app is not None and app.get_name() == name:
                return app
        return None
    return wait_for(look, seconds)


def children(node):
    return [node.get_child_at_index(i) for i in range(node.get_child_count())]


def find(node, role=None, name=None, depth=0):
    """The first node under node (itself included) with the role and name asked for."""
    if (role is None or node.get_role_name() == role) and (name is None or node.get_name() == name):
        return node
    if depth > 12:
        return None
    for c in children(node):
        if c is None:
            continue
        found = find(c, role, name, depth + 1)
        if found is not None:
            return found
    return None


def states(node):
    s = node.get_state_set()
    return {Atspi.StateType(t).value_nick for t in range(Atspi.StateType.LAST_DEFINED)
            if s.contains(Atspi.StateType(t))}


def attributes(node):
    try:
        return dict(node.get_attributes() or {})
    except GLib.Error:
        return {}


def tab_places(tabs):
    """Each tab's (posinset, setsize) as its attributes give them."""
    return [(attributes(t).get("posinset"), attributes(t).get("setsize")) for t in tabs]


def places_wanted(tabs):
    return [(str(i + 1), str(len(tabs))) for i in range(len(tabs))]


def misplaced(node, depth=0):
    """Every node under node whose extents in its window are negative, or that says it is
    showing with an empty rectangle: (role, name, x, y, width, height)."""
    bad = []
    try:
        ext = node.get_extents(Atspi.CoordType.WINDOW)
        showing = "showing" in states(node)
        if ext.x < 0 or ext.y < 0 or (showing and (ext.width <= 0 or ext.height <= 0)):
            bad.append((node.get_role_name(), node.get_name(), ext.x, ext.y, ext.width,
                        ext.height))
    except (GLib.Error, NotImplementedError):
        pass
    if depth < 12:
        for c in children(node):
            if c is not None:
                bad += misplaced(c, depth + 1)
    return bad


def do_action(node, name):
    for i in range(Atspi.Action.get_n_actions(node)):
        if Atspi.Action.get_action_name(node, i) == name:
            return Atspi.Action.do_action(node, i)
    raise AssertionError(f"{node.get_name()} has no action {name}")


def start(program, args=(), extra_env=None):
    env = dict(os.environ)
    env["DISPLAY"] = os.environ["A11Y_APP_DISPLAY"]
    env.update(extra_env or {})
    return subprocess.Popen([program, *args], env=env, stdout=subprocess.DEVNULL,
                            stderr=subprocess.PIPE)


def xdotool(*args):
    subprocess.run(["xdotool", *args], env={**os.environ,
                                            "DISPLAY": os.environ["A11Y_APP_DISPLAY"]},
                   check=False, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)


EVENT_KINDS = ["object:state-changed:selected", "object:state-changed:focused",
               "object:state-changed:checked", "object:children-changed:add",
               "object:children-changed:remove", "object:property-change:accessible-name",
               "object:selection-changed", "window:activate"]


def check_demo(program):
    events = Events(EVENT_KINDS)
    pump(0.15)  # the bridge learns of the listeners
    proc = start(program)
    try:
        app = find_app("nimbtabs-demo")
        if not check("the demo is on the desktop", app is not None):
            return
        frame = wait_for(lambda: find(app, "frame", "TNimbTabs Example"))
        check("the frame is named by its caption", frame is not None)
        strip = find(app, "page tab list")
        if not check("the strip is a page tab list", strip is not None):
            return
        check("the strip is heard as 'Tabs'", strip.get_name() == "Tabs", strip.get_name())
        tabs = [c for c in children(strip) if c.get_role_name() == "page tab"]
        check("four page tabs named by their captions",
              [t.get_name() for t in tabs] == ["NimbTab1", "NimbTab2", "NimbTab3", "NimbTab4"],
              [t.get_name() for t in tabs])
        check("each tab tells its place among the tabs (posinset, setsize)",
              tab_places(tabs) == places_wanted(tabs), tab_places(tabs))
        check("the first tab is selectable and selected",
              {"selectable", "selected"} <= states(tabs[0]), states(tabs[0]))
        check("the others are not selected", all("selected" not in states(t) for t in tabs[1:]))
        add = find(strip, "push button", "New tab")
        check("the add button is a push button 'New tab'", add is not None)
        for role, name in [("panel", "Tab1"), ("label", "MaxTabWidth"),
                           ("check box", "ShowCloseButtons"), ("entry", "MaxTabWidth"),
                           ("spin button", "MaxTabWidth"), ("combo box", "Paint style")]:
            check(f"a {role} named '{name}'", find(frame, role, name) is not None)
        box = find(frame, "check box", "ShowAddButton")
        check("a ticked check box is checked", box is not None and "checked" in states(box))
        entry = find(frame, "entry", "MaxTabWidth")
        contents = Atspi.Text.get_text(entry, 0, -1) if entry else None
        check("the edit's text is its contents", contents == "120", contents)
        spin = find(frame, "spin button", "MaxTabWidth")
        value = (Atspi.Value.get_current_value(spin), Atspi.Value.get_minimum_value(spin),
                 Atspi.Value.get_maximum_value(spin)) if spin else None
        check("the up-down has value, minimum and maximum",
              value is not None and value[0] == 120 and value[2] > value[1], value)
        combo = find(frame, "combo box", "Paint style")
        check("the combo box lists its items and the chosen one",
              combo is not None and combo.get_child_count() >= 2
              and Atspi.Selection.get_n_selected_children(combo) == 1,
              combo and combo.get_child_count())
        items = children(combo) if combo else []
        check("a closed combo box's items are not showing",
              items and all("showing" not in states(i) for i in items),
              [states(i) for i in items])
        bad = misplaced(frame) if frame else ["no frame"]
        check("nothing reports a negative place, nor an empty one while showing", not bad, bad)

        # "click" on a tab selects it, and the selected event arrives.
        t0 = time.monotonic()
        do_action(tabs[2], "click")
        got = events.wait("object:state-changed:selected", "NimbTab3", 1)
        check("click on a tab sends state-changed:selected", got is not None)
        if got:
            print(f"   click to selected event: {(got[4] - t0) * 1000:.1f} ms")
        check("the old tab is no longer selected",
              events.wait("object:state-changed:selected", "NimbTab1", 0) is not None)
        check("the strip sends selection-changed",
              events.wait("object:selection-changed") is not None)
        check("the clicked tab reads selected", "selected" in states(tabs[2]))

        # Ticking ShowCloseButtons gives the tabs close buttons.
        show_close = find(frame, "check box", "ShowCloseButtons")
        do_action(show_close, "toggle")
        check("toggling the check box sends checked",
              events.wait("object:state-changed:checked", "ShowCloseButtons", 1) is not None)
        close = wait_for(lambda: find(tabs[3], "push button", "Close NimbTab4"))
        check("close buttons appear on the tabs", close is not None)
        if close is not None:
            do_action(close, "click")
            check("clicking one removes its tab: children-changed:remove",
                  events.wait("object:children-changed:remove") is not None)
            check("three tabs are left",
                  wait_for(lambda: len([c for c in children(strip)
                                        if c.get_role_name() == "page tab"]) == 3))

        # The add button adds a tab through the program's veto, and the new tab is selected.
        do_action(add, "click")
        check("the add button adds a tab: children-changed:add",
              events.wait("object:children-changed:add") is not None)
        # A caption change: the demo captions its panel after the selected tab.
        check("a caption change sends a name change",
              events.wait("object:property-change:accessible-name", "Tab3") is not None)

        # Tab moves the focus, and the focused events follow.
        xdotool("search", "--sync", "--name", "TNimbTabs Example", "windowactivate", "--sync")
        pump(0.3)
        before = len(events.log)
        xdotool("key", "Tab")
        got = wait_for(lambda: any(e[0] == "object:state-changed:focused" and e[2] == 1
                                   for e in events.log[before:]))
        check("Tab sends state-changed:focused", got)
    finally:
        proc.terminate()
        code = proc.wait(timeout=10)
    # Asked to end (as a session's end asks), the program closes its window and exits; the
    # bridge's objects go with the controls.
    check("the demo ends cleanly with the bridge on", code == 0,
          f"status {code}: {proc.stderr.read().decode(errors='replace')[-2000:]}")


def check_showcase(program):
    events = Events(EVENT_KINDS + ["object:children-changed"])
    pump(0.15)
    proc = start(program)
    try:
        app = find_app("nimbtabs-showcase")
        if not check("the showcase is on the desktop", app is not None):
            return
        strip = wait_for(lambda: find(app, "page tab list"))
        tabs = [c for c in children(strip) if c.get_role_name() == "page tab"] if strip else []
        check("20 tabs", len(tabs) == 20, len(tabs))
        check("the strip is heard as 'Tabs'", strip is not None and strip.get_name() == "Tabs",
              strip and strip.get_name())
        # The add and tab-list buttons follow the tabs in the list; the tabs' places count the
        # tabs alone.
        check("each tab says 'n of 20' through posinset and setsize",
              tab_places(tabs) == places_wanted(tabs), tab_places(tabs))
        hidden = [t for t in tabs if "showing" not in states(t)]
        check("some tabs are scrolled out of the run", hidden, [states(t) for t in tabs])
        bad = misplaced(strip) if strip else ["no strip"]
        check("no tab and no close button reports a negative place, nor an empty one while "
              "showing", not bad, bad)
        # A screen reader closes News, left of the selected Mail: the selection stays on Mail.
        if len(tabs) == 20:
            do_action(tabs[3], "click")
            wait_for(lambda: "selected" in states(tabs[3]), 5)
            close = find(tabs[1], "push button")
            if check("News has a close button", close is not None):
                do_action(close, "click")

            def selected_names():
                return [c.get_name() for c in children(strip)
                        if c.get_role_name() == "page tab" and "selected" in states(c)]
            check("closing a tab before the selected one leaves it selected",
                  wait_for(lambda: selected_names() == ["Mail"], 5), selected_names())
            tabs = [c for c in children(strip) if c.get_role_name() == "page tab"]
        # The context menu, opened from the keyboard on the strip.
        xdotool("search", "--sync", "--name", "", "windowactivate", "--sync")
        tab_ext = tabs[1].get_extents(Atspi.CoordType.SCREEN) if tabs else None
        if tab_ext:
            xdotool("mousemove", str(tab_ext.x + tab_ext.width // 2),
                    str(tab_ext.y + tab_ext.height // 2), "click", "3")
        menu = wait_for(lambda: find(app, "popup menu"))
        check("a right click opens a popup menu", menu is not None)
        if menu is not None:
            items = [c.get_name() for c in children(menu) if c.get_role_name() == "menu item"]
            check("the menu lists its items", len(items) >= 2, items)
            xdotool("key", "Escape")
            check("the menu goes", wait_for(lambda: find(app, "popup menu") is None))
        # A hint: the pointer rests on the tab with the longest caption, which the strip cuts
        # short and shows whole in its hint.
        longest = max(tabs, key=lambda t: len(t.get_name())) if tabs else None
        ext = longest.get_extents(Atspi.CoordType.SCREEN) if longest else None
        if ext:
            xdotool("mousemove", str(ext.x + 5), str(ext.y + 5))
            pump(0.1)
            xdotool("mousemove", str(ext.x + ext.width // 2), str(ext.y + ext.height // 2))
        tip = wait_for(lambda: find(app, "tool tip"), 5)
        check("resting on a cut tab shows a tool tip with its caption",
              tip is not None and tip.get_name() == longest.get_name(),
              [(c.get_role_name(), c.get_name()) for c in children(app)])
    finally:
        proc.terminate()
        proc.wait(timeout=10)
    check_showcase_states(program)
    check_showcase_side(program)
    check_showcase_cards(program)


def check_showcase_side(program):
    """The showcase with its tabs in a column down the left: a vertical list of rows."""
    pump(0.15)
    proc = start(program, ["--tabs", "left"])
    try:
        app = find_app("nimbtabs-showcase")
        if not check("the showcase with a side column is on the desktop", app is not None):
            return
        strip = wait_for(lambda: find(app, "page tab list"))
        tabs = [c for c in children(strip) if c.get_role_name() == "page tab"] if strip else []
        check("the column holds 20 tabs", len(tabs) == 20, len(tabs))
        check("the column's tab list says it is vertical",
              strip is not None and "vertical" in states(strip), strip and states(strip))
        check("each tab in the column says 'n of 20'", tab_places(tabs) == places_wanted(tabs),
              tab_places(tabs))
        rows = [t.get_extents(Atspi.CoordType.WINDOW) for t in tabs
                if "showing" in states(t)]
        stacked = len(rows) >= 2 and all(
            b.x == a.x and b.width == a.width and b.y == a.y + a.height
            for a, b in zip(rows, rows[1:]))
        check("the shown tabs are rows of one width, each below the last", stacked,
              [(r.x, r.y, r.width, r.height) for r in rows])
        bad = misplaced(strip) if strip else ["no strip"]
        check("nothing in the column reports a negative place, nor an empty one while showing",
              not bad, bad)
    finally:
        proc.terminate()
        proc.wait(timeout=10)


def check_showcase_states(program):
    """With --tab-states, News is busy for its first 10 s: a client reads the busy state and
    hears it go; the pinned, modified and grouped tabs say so."""
    events = Events(["object:state-changed:busy",
                     "object:property-change:accessible-description"])
    pump(0.15)
    proc = start(program, ["--tab-states"])
    try:
        app = wait_for(lambda: find_app("nimbtabs-showcase") if proc.poll() is None else None)
        if not check("the showcase with its tab states is on the desktop", app is not None):
            return
        news = wait_for(lambda: find(app, "page tab", "News"))
        check("the loading tab reads busy", news is not None and "busy" in states(news),
              states(news) if news else None)
        others = [t for t in children(news.get_parent())
                  if t.get_role_name() == "page tab" and t.get_name() != "News"] if news else []
        check("the other tabs do not", others and all("busy" not in states(t) for t in others))
        # What the eye reads off the tabs, a listener hears.
        home = find(app, "page tab", "Home")
        check("the pinned tab offers no close button",
              home is not None and find(home, "push button") is None
              and find(app, "push button", "Close Home") is None,
              home and [(c.get_role_name(), c.get_name()) for c in children(home)])
        check("the pinned tab says so", home is not None
              and "Pinned" in home.get_description()
              and attributes(home).get("pinned") == "true",
              home and (home.get_description(), attributes(home)))
        mail = find(app, "page tab", "Mail")
        check("the modified tab says so", mail is not None
              and "Unsaved changes" in mail.get_description()
              and attributes(mail).get("modified") == "true",
              mail and (mail.get_description(), attributes(mail)))
        check("a close button still closes an unpinned tab",
              mail is not None and find(mail, "push button", "Close Mail") is not None)
        docs = find(app, "page tab", "Docs")
        check("a grouped tab names its group", docs is not None
              and "Group Work" in docs.get_description()
              and attributes(docs).get("group") == "Work",
              docs and (docs.get_description(), attributes(docs)))
        gone = events.wait("object:state-changed:busy", "News", 0, seconds=15)
        check("the busy state's end is reported", gone is not None, events.log)
        check("once loaded the tab no longer reads busy",
              news is not None and "busy" not in states(news), states(news) if news else None)
        # Its hint went with the loading: the new description is reported.
        check("the description's change is reported",
              events.wait("object:property-change:accessible-description", "News") is not None,
              events.log)
        check("the loaded tab's description has lost its hint",
              news is not None and "Loading" not in news.get_description(),
              news and news.get_description())
    finally:
        proc.terminate()
        proc.wait(timeout=10)


def check_showcase_cards(program):
    """With --tab-cards, the card below a rested-on tab is a tool tip a reader reads by the
    tab's caption: it takes no focus, and the tab's own description stays as it was."""
    pump(0.15)
    proc = start(program, ["--tab-cards"])
    try:
        app = wait_for(lambda: find_app("nimbtabs-showcase") if proc.poll() is None else None)
        if not check("the showcase with its cards is on the desktop", app is not None):
            return
        strip = wait_for(lambda: find(app, "page tab list"))
        tabs = [c for c in children(strip) if c.get_role_name() == "page tab"] if strip else []
        longest = max(tabs, key=lambda t: len(t.get_name())) if tabs else None
        ext = longest.get_extents(Atspi.CoordType.SCREEN) if longest else None
        if ext:
            xdotool("mousemove", str(ext.x + 5), str(ext.y + 5))
            pump(0.1)
            xdotool("mousemove", str(ext.x + ext.width // 2), str(ext.y + ext.height // 2))
        card = wait_for(lambda: find(app, "tool tip"), 5)
        check("resting on a tab shows its card, a tool tip named by the whole caption",
              card is not None and card.get_name() == longest.get_name(),
              [(c.get_role_name(), c.get_name()) for c in children(app)])
        if card is not None:
            check("the card takes no focus", not {"focusable", "focused"} & states(card),
                  states(card))
        check("the tab's description is what it was", longest is not None
              and longest.get_description() == "", longest and longest.get_description())
        xdotool("key", "Escape")

        def card_gone():
            c = find(app, "tool tip")
            return c is None or "showing" not in states(c)
        check("a key closes the card", wait_for(card_gone, 5))
    finally:
        proc.terminate()
        proc.wait(timeout=10)


def check_qt(program):
    pump(0.15)
    proc = start(program)
    try:
        def bar():
            desktop = Atspi.get_desktop(0)
            for i in range(desktop.get_child_count()):
                app = desktop.get_child_at_index(i)
                if app is None:
                    continue
                found = find(app, "page tab list")
                if found is not None:
                    return found
            return None
        strip = wait_for(bar, 20)
        if not check("the Qt bar is a page tab list", strip is not None):
            return
        check("the bar is heard by a name", bool(strip.get_name()), strip.get_name())
        tabs = [c for c in children(strip) if c.get_role_name() == "page tab"]
        check("its tabs are page tabs with names", len(tabs) >= 2 and all(
            t.get_name() for t in tabs), [t.get_name() for t in tabs])
        # Qt 6.4 hands its bridge no object attributes: the place ends the description.
        descriptions = [t.get_description() for t in tabs]
        check("each tab's description ends with its place among the tabs",
              all(d.endswith(f"{i + 1} of {len(tabs)}") for i, d in enumerate(descriptions)),
              descriptions)
        selected = [t for t in tabs if "selected" in states(t)]
        check("one tab is selected", len(selected) == 1, [t.get_name() for t in selected])
        if len(tabs) >= 2:
            target = [t for t in tabs if "selected" not in states(t)][0]
            do_action(target, Atspi.Action.get_action_name(target, 0))
            check("its action selects the tab",
                  wait_for(lambda: "selected" in states(target)) is not None)
            # Qt 6.4's bridge passes on neither a selected state's change nor a selection
            # notice: a client reads the new state, as above.
        with open(f"/proc/{proc.pid}/maps") as f:
            check("Qt's own bridge serves it: the screen-reader module is not loaded",
                  "nimbtabs-atk" not in f.read())
    finally:
        proc.terminate()
        proc.wait(timeout=10)


def check_gtk(program):
    pump(0.15)
    events = Events(EVENT_KINDS)
    # gtk-wayland: on the private weston a11y_check.sh started.
    wayland = os.environ.get("A11Y_APP_WAYLAND")
    proc = start(program, extra_env={"GDK_BACKEND": "wayland", "WAYLAND_DISPLAY": wayland}
                 if wayland else {"GDK_BACKEND": "x11"})
    try:
        def bar():
            # GTK 4.8 does not give its application's name to the bus: the program is the
            # one with a page tab list.
            desktop = Atspi.get_desktop(0)
            for i in range(desktop.get_child_count()):
                app = desktop.get_child_at_index(i)
                found = find(app, "page tab list") if app is not None else None
                if found is not None:
                    return found
            return None
        strip = wait_for(bar, 20)
        if not check("the GTK bar is a page tab list", strip is not None):
            return
        check("the bar is heard by its name", strip.get_name() == "Documents", strip.get_name())
        tabs = children(strip)
        check("its children are its tabs, page tabs named by their captions",
              [t.get_role_name() for t in tabs] == ["page tab"] * 4 and
              [t.get_name() for t in tabs] == ["Notes", "Mail", "Music", "Build log"],
              [(t.get_role_name(), t.get_name()) for t in tabs])
        check("each tab knows its place among them",
              [t.get_index_in_parent() for t in tabs] == list(range(len(tabs))))
        check("the first tab is selected, the others not",
              ["selected" in states(t) for t in tabs] == [True, False, False, False],
              [sorted(states(t)) for t in tabs])
        check("no part lies outside the window or shows empty", not misplaced(strip),
              misplaced(strip))
        do_action(tabs[1], "click")
        check("a tab's click selects it",
              wait_for(lambda: "selected" in states(tabs[1])) is not None)
        check("and the reader hears of it",
              events.wait("object:state-changed:selected", "Mail", 1) is not None)
        closes = [c for c in children(tabs[2]) if c.get_role_name() == "push button"]
        check("a tab's close button is a push button named after it",
              [c.get_name() for c in closes] == ["Close Music"],
              [c.get_name() for c in closes])
        def names():
            # A tab removed a moment ago may still be listed, gone from the bus.
            try:
                tabs_now = children(strip)
                return None if None in tabs_now else [t.get_name() for t in tabs_now]
            except GLib.Error:
                return None
        if closes:
            do_action(closes[0], "click")
            check("its click closes the tab",
                  wait_for(lambda: names() == ["Notes", "Mail", "Build log"]) is not None,
                  names())
    finally:
        proc.terminate()
        proc.wait(timeout=10)


def check_off(program):
    """No screen reader announced: the program maps no ATK library, and turns its bridge on
    when one is announced later."""
    set_screen_reader(False)
    proc = start(program)
    try:
        maps = ""
        for _ in range(200):
            time.sleep(0.05)
            try:
                with open(f"/proc/{proc.pid}/maps") as f:
                    maps = f.read()
            except OSError:
                break
            if "nimbtabs-sdl" in maps:
                time.sleep(0.3)
                with open(f"/proc/{proc.pid}/maps") as f:
                    maps = f.read()
                break
        check("the window module is loaded", "nimbtabs-sdl" in maps)
        check("no ATK library and no screen-reader module is mapped",
              "libatk" not in maps and "nimbtabs-atk" not in maps)
        # A screen reader that starts after the program finds it.
        set_screen_reader(True)
        app = find_app(os.path.basename(program), 10)
        check("a screen reader started later finds the program on the desktop", app is not None)
        set_screen_reader(False)
    finally:
        proc.terminate()
        proc.wait(timeout=10)
    # With a screen reader on, NO_AT_BRIDGE=1 still keeps the bridge off.
    set_screen_reader(True)
    proc = start(program, extra_env={"NO_AT_BRIDGE": "1"})
    try:
        app = find_app(os.path.basename(program), 3)
        check("NO_AT_BRIDGE=1 keeps the program off the desktop", app is None)
    finally:
        proc.terminate()
        proc.wait(timeout=10)


def main():
    if len(sys.argv) != 3:
        print(__doc__ or "usage: a11y_checker.py demo|showcase|qt|gtk|gtk-wayland|off PROGRAM", file=sys.stderr)
        return 2
    mode, program = sys.argv[1], sys.argv[2]
    if mode != "off":
        set_screen_reader(True)
    Atspi.init()
    {"demo": check_demo, "showcase": check_showcase, "qt": check_qt, "gtk": check_gtk,
     "gtk-wayland": check_gtk, "off": check_off}[mode](program)
    print(f"{len(FAILURES)} failed")
    return 1 if FAILURES else 0


if __name__ == "__main__":
    sys.exit(main())
