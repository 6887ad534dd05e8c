"""What the X server did with a program's window and with the frame a manager put it in, seen
from the server's side: every creation, map, configure and reparent of the screen's top-level
windows and of what they hold, with its time, from before the program starts, and the moment
each first shows the program's drawing. The program's own reports cannot show a frame mapped
at the wrong place, nor a picture shown before the window stands still."""

import threading
import time

from Xlib import X, display, error
from Xlib.ext import damage


class ServerRecord:
    def __init__(self, display_name, drawn):
        """drawn(colour, width, height): whether a window of that size shows the program's
        drawing, colour(x, y) giving its pixels; asked at each damage until it says so (damage
        alone would count the server's copies of a moved window too)."""
        self.drawn = drawn
        self.sizes = {}
        self.shown = set()
        self.name = display_name
        self.d = display.Display(display_name)
        self.d.damage_query_version()
        self.d.set_error_handler(lambda *args: None)  # windows vanish while being watched
        self.root = self.d.screen().root
        self.root.change_attributes(event_mask=X.SubstructureNotifyMask)
        self.d.sync()
        self.events = []  # (time, kind, window, (x, y, width, height) or parent)
        self.lock = threading.Lock()
        self.stopping = False
        self.thread = threading.Thread(target=self._run, daemon=True)
        self.thread.start()

    def _watch(self, window):
        w = self.d.create_resource_object("window", window)
        try:
            w.change_attributes(event_mask=X.StructureNotifyMask | X.SubstructureNotifyMask)
            w.damage_create(damage.DamageReportRawRectangles)
            self.d.flush()
        except error.XError:
            pass

    def _note(self, kind, window, value):
        if kind in ("create", "configure"):
            self.sizes[window] = value[2:]
        with self.lock:
            self.events.append((time.monotonic(), kind, window, value))

    def _damaged(self, window):
        if window in self.shown or window not in self.sizes:
            return
        w = self.d.create_resource_object("window", window)

        def colour(x, y):
            try:
                data = w.get_image(x, y, 1, 1, X.ZPixmap, 0xFFFFFFFF).data
            except error.XError:
                return None
            return (data[2], data[1], data[0]) if len(data) >= 3 else None
        if self.drawn(colour, *self.sizes[window]):
            self.shown.add(window)
            # What the server did before it answered comes first: the events that came in
            # while the pixels were asked for are older than the drawing seen.
            while self.d.pending_events():
                self._handle(self.d.next_event())
            self._note("drawn", window, None)

    def _run(self):
        while not self.stopping:
            if not self.d.pending_events():
                time.sleep(0.001)
                continue
            self._handle(self.d.next_event())

    def _handle(self, e):
        if e.type == X.CreateNotify:
            self._note("create", e.window.id, (e.x, e.y, e.width, e.height))
            self._watch(e.window.id)
        elif e.type == X.MapNotify:
            if e.event.id == e.window.id or e.event.id == self.root.id:
                self._note("map", e.window.id, None)
        elif e.type == X.ConfigureNotify:
            if e.event.id == e.window.id or e.event.id == self.root.id:
                self._note("configure", e.window.id, (e.x, e.y, e.width, e.height))
        elif e.type == X.ReparentNotify:
            self._note("reparent", e.window.id, e.parent.id)
            self._watch(e.window.id)
        elif type(e).__name__ == "DamageNotify":  # a copy of the class, made per display
            self._damaged(e.drawable.id)

    def close(self):
        self.stopping = True
        self.thread.join(timeout=2)
        self.d.close()

    def story(self, client):
        """The client's and its frame's story: the frame (the window just below the root that
        holds the client, or the client itself), each one's geometry when first mapped and every
        geometry after. Geometries of the frame are on the
        screen, the client's inside its parent."""
        with self.lock:
            events = list(self.events)
        # The frame, asked of the server while the window is there: a manager may make it and
        # the windows between before the watch could see them.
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
        story = {"frame": frame, "client": client}
        for role, window in (("frame", frame), ("client", client)):
            geometry, first_map, after = None, None, []
            for t, kind, w, value in events:
                if w != window:
                    continue
                if kind in ("create", "configure"):
                    if first_map is not None and value != geometry:
                        after.append((t, value))
                    geometry = value
                elif kind == "map" and first_map is None:
                    first_map = (t, geometry)
            story[role] = {"id": window, "first_map": first_map, "after": after,
                           "final": geometry}
        story["drawn"] = next((t for t, kind, w, _ in events if kind == "drawn" and w == client),
                              None)
        return story
