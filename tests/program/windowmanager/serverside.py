"""What the X server did with a program's window and with the frame a manager put it in, seen
from the server's side: every creation, map, unmap, configure and reparent of the screen's
top-level windows and of what they hold, with its time, from before the program starts, and the
moment each first shows the program's drawing at a size. The program's own reports cannot show
a frame mapped at the wrong place, nor a picture shown before the window stands still."""

import threading
import time

from Xlib import X, display, error
from Xlib.ext import damage

# The least step between two events' times: each event's time is later than every one before.
TICK = 1e-6


class ServerRecord:
    def __init__(self, display_name, drawn):
        """drawn(colour, width, height): whether a window of that size shows the program's
        drawing, colour(x, y) giving its pixels; asked at each damage until it says so at that
        size (damage alone would count the server's copies of a moved window too)."""
        self.drawn = drawn
        self.geometries = {}  # window: (x, y, width, height) in its parent, as last seen
        self.parents = {}
        self.mapped = set()
        self.watched = set()
        self.shown = {}  # window: the sizes at which it has shown the drawing
        self.name = display_name
        self.d = display.Display(display_name)
        self.d.damage_query_version()
        self.d.set_error_handler(lambda *args: None)  # windows vanish while being watched
        self.root = self.d.screen().root
        self.root.change_attributes(event_mask=X.SubstructureNotifyMask)
        self.d.sync()
        # (time, kind, window, (x, y, width, height), the parent, or the size drawn at)
        self.events = []
        self.lock = threading.Lock()
        self.stopping = False
        self.thread = threading.Thread(target=self._run, daemon=True)
        self.thread.start()

    def _watch(self, window):
        if window in self.watched:
            return
        self.watched.add(window)
        w = self.d.create_resource_object("window", window)
        try:
            w.change_attributes(event_mask=X.StructureNotifyMask | X.SubstructureNotifyMask)
            w.damage_create(damage.DamageReportRawRectangles)
            # What the window became before the watch began (a client may resize itself at once).
            g = w.get_geometry()
        except error.XError:
            return
        self._configured(window, (g.x, g.y, g.width, g.height))

    def _note(self, kind, window, value):
        with self.lock:
            # Strictly increasing, so that the times say which came first.
            last = self.events[-1][0] if self.events else 0.0
            self.events.append((max(time.monotonic(), last + TICK), kind, window, value))

    def _configured(self, window, geometry):
        if self.geometries.get(window) != geometry:
            self.geometries[window] = geometry
            self._note("configure", window, geometry)

    def _damaged(self, window):
        geometry = self.geometries.get(window)
        if geometry is None or window not in self.mapped:
            return
        size = geometry[2:]
        if size in self.shown.get(window, ()):
            return
        w = self.d.create_resource_object("window", window)

        def colour(x, y):
            try:
                data = w.get_image(x, y, 1, 1, X.ZPixmap, 0xFFFFFFFF).data
            except error.XError:
                return None
            return (data[2], data[1], data[0]) if len(data) >= 3 else None
        if not self.drawn(colour, *size):
            return
        try:
            now = w.get_geometry()
        except error.XError:
            return
        if (now.width, now.height) != size:
            # Resized while the pixels were read: what they showed belongs to a later damage.
            return
        self.shown.setdefault(window, set()).add(size)
        # Stamped at this damage, before the events that came in while the pixels were read:
        # the drawing was there when the damage was made, and a move made since is after it.
        self._note("drawn", window, size)

    def _run(self):
        while not self.stopping:
            if not self.d.pending_events():
                time.sleep(0.001)
                continue
            self._handle(self.d.next_event())

    def _handle(self, e):
        if e.type == X.CreateNotify:
            geometry = (e.x, e.y, e.width, e.height)
            self.geometries[e.window.id] = geometry
            self.parents[e.window.id] = e.parent.id
            self._note("create", e.window.id, geometry)
            self._watch(e.window.id)
        elif e.type in (X.MapNotify, X.UnmapNotify):
            # Heard through the window itself and through its parent: noted once.
            window, mapping = e.window.id, e.type == X.MapNotify
            if (window in self.mapped) != mapping:
                (self.mapped.add if mapping else self.mapped.discard)(window)
                self._note("map" if mapping else "unmap", window, None)
        elif e.type == X.ConfigureNotify and not e.send_event:
            # Heard through the window and through its parent: noted once it changes. A
            # manager's own (sent) configure says where it has the client on the screen, not
            # what the server did.
            self._configured(e.window.id, (e.x, e.y, e.width, e.height))
        elif e.type == X.ReparentNotify:
            window = e.window.id
            if self.parents.get(window) != e.parent.id:
                self.parents[window] = e.parent.id
                self._note("reparent", window, e.parent.id)
                size = self.geometries.get(window, (0, 0, 0, 0))[2:]
                self._configured(window, (e.x, e.y) + size)  # its place in the new parent
            self._watch(window)
        elif type(e).__name__ == "DamageNotify":  # a copy of the class, made per display
            self._damaged(e.drawable.id)

    def forget_drawn(self):
        """From now on the first drawing at any size is noted again, the sizes already drawn
        at included."""
        self.shown.clear()

    def close(self):
        self.stopping = True
        self.thread.join(timeout=2)
        self.d.close()

    def frame_of(self, client):
        """The window just below the root that holds the client, or the client itself, asked of
        the server while the window is there: a manager may make it and the windows between
        before the watch could see them."""
        frame = client
        d = display.Display(self.name)
        try:
            while True:
                up = d.create_resource_object("window", frame).query_tree().parent.id
                if up in (0, self.root.id):
                    break
                frame = up
        except error.XError:
            pass
        finally:
            d.close()
        return frame

    def story(self, client, until=None):
        """The client's and its frame's story up to until (a monotonic time; all without it):
        each one's geometry when first mapped, what the server did with it after that (time,
        kind, value: configures that change the geometry, maps, unmaps, reparents) and its last
        geometry; and when the client first showed the drawing. Geometries of the frame are on
        the screen, the client's inside its parent."""
        with self.lock:
            events = [e for e in self.events if until is None or e[0] <= until]
        frame = self.frame_of(client)
        story = {"frame": frame, "client": client}
        for role, window in (("frame", frame), ("client", client)):
            geometry, first_map, after = None, None, []
            for t, kind, w, value in events:
                if w != window or kind == "drawn":
                    continue
                if kind in ("create", "configure"):
                    geometry = value
                if first_map is not None and kind != "create":
                    after.append((t, kind, value))
                elif kind == "map":
                    first_map = (t, geometry)
            story[role] = {"id": window, "first_map": first_map, "after": after,
                           "final": geometry}
        story["drawn"] = next((t for t, kind, w, _ in events if kind == "drawn" and w == client),
                              None)
        return story

    def during(self, client, since, until=None):
        """What the server did with the client and its frame from since to until (monotonic
        times): (time, role, kind, value), every kind but creation, drawn with the size at which
        the client showed the drawing (the frame shows the client's drawing too: not noted)."""
        frame = self.frame_of(client)
        roles = {frame: "frame", client: "client"}
        with self.lock:
            return [(t, roles[w], kind, value) for t, kind, w, value in self.events
                    if t >= since and (until is None or t <= until) and w in roles
                    and kind != "create" and (kind != "drawn" or w == client)]
