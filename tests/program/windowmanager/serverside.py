"""What the X server did with a program's window and with the frame a manager put it in, seen
from the server's side: every creation, map, configure and reparent of the screen's top-level
windows and of what they hold, with its time, from before the program starts. The program's own reports cannot show a frame mapped at the wrong place."""

import threading
import time

from Xlib import X, display, error


class ServerRecord:
    def __init__(self, display_name):
        self.name = display_name
        self.d = display.Display(display_name)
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
            self.d.flush()
        except error.XError:
            pass

    def _note(self, kind, window, value):
        with self.lock:
            self.events.append((time.monotonic(), kind, window, value))

    def _run(self):
        while not self.stopping:
            if not self.d.pending_events():
                time.sleep(0.001)
                continue
            e = self.d.next_event()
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
        return story
