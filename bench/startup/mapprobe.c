// mapprobe: starts one program on $DISPLAY and reports, from X events alone, how long after its
// exec the first top-level window is mapped and when its first paint is done, then its VmRSS.
//
//   mapprobe [--timeout S] [--rss-delay S] [--settle-gap MS] [--trace FILE] -- PROGRAM [ARG...]
//
// Prints one line of key=value pairs: map_ms, paint_first_ms, paint_ms (end of the first burst of
// drawing after the map: the last damage before a pause longer than the settle gap), damage
// events, window geometry, rss_kb and pss_kb sampled rss-delay seconds after the map; under a
// window manager also the frame it published for the window (extents=left,right,top,bottom, or
// none) and when (extents_ms), and how often the frame or the client moved or changed size after
// the first damage (changes_after_paint). --trace writes every event of the program's windows and
// their frames to FILE, one a line, in ms from the exec: what the server did with them, and when.
// Exit status: 0 done, 2 timed out, 3 the program ended before mapping a window, 1 other errors.
#define _GNU_SOURCE
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/extensions/Xdamage.h>
#include <errno.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

static double now_ms(void) {
    struct timespec ts;
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return (double)ts.tv_sec * 1e3 + (double)ts.tv_nsec / 1e6;
}

// Windows vanish while we attach damage to them; such errors are expected and harmless.
static int ignore_x_error(Display* display, XErrorEvent* error) {
    (void)display;
    (void)error;
    return 0;
}

// Reads "Key:   123 kB" from a /proc file; -1 when absent.
static long proc_kb(pid_t pid, const char* file, const char* key) {
    char path[64];
    snprintf(path, sizeof path, "/proc/%d/%s", (int)pid, file);
    FILE* f = fopen(path, "r");
    if (!f)
        return -1;
    char line[256];
    long kb = -1;
    size_t n = strlen(key);
    while (fgets(line, sizeof line, f)) {
        if (strncmp(line, key, n) == 0 && line[n] == ':') {
            kb = strtol(line + n + 1, NULL, 10);
            break;
        }
    }
    fclose(f);
    return kb;
}

// Ends the program: SIGTERM, then SIGKILL if it lingers for three seconds.
static void stop_child(pid_t pid) {
    if (waitpid(pid, NULL, WNOHANG) == pid)
        return;
    kill(pid, SIGTERM);
    for (int i = 0; i < 300; i++) {
        if (waitpid(pid, NULL, WNOHANG) == pid)
            return;
        usleep(10000);
    }
    kill(pid, SIGKILL);
    waitpid(pid, NULL, 0);
}

// An atom's name, asked of the server once: a round trip per event would delay the later ones.
static const char* atom_name(Display* display, Atom atom) {
    static Atom atoms[128];
    static char* names[128];
    static int count;
    for (int k = 0; k < count; ++k)
        if (atoms[k] == atom)
            return names[k];
    char* name = XGetAtomName(display, atom);
    if (!name)
        return "?";
    if (count < 128) {
        atoms[count] = atom;
        names[count++] = name;
    }
    return name;
}

// One line of the trace: the event's kind, its window and what it says.
static void trace_event(FILE* out, Display* display, const XEvent* ev, int damage_event,
                        double ms) {
    if (ev->type == CreateNotify) {
        const XCreateWindowEvent* e = &ev->xcreatewindow;
        fprintf(out, "trace %9.3f create 0x%lx %dx%d+%d+%d%s\n", ms, e->window, e->width, e->height,
                e->x, e->y, e->override_redirect ? " override-redirect" : "");
    } else if (ev->type == ReparentNotify && ev->xreparent.event == ev->xreparent.window) {
        fprintf(out, "trace %9.3f reparent 0x%lx into 0x%lx at %d,%d\n", ms, ev->xreparent.window,
                ev->xreparent.parent, ev->xreparent.x, ev->xreparent.y);
    } else if (ev->type == MapNotify && ev->xmap.event == ev->xmap.window) {
        fprintf(out, "trace %9.3f map 0x%lx\n", ms, ev->xmap.window);
    } else if (ev->type == UnmapNotify && ev->xunmap.event == ev->xunmap.window) {
        fprintf(out, "trace %9.3f unmap 0x%lx\n", ms, ev->xunmap.window);
    } else if (ev->type == ConfigureNotify && ev->xconfigure.event == ev->xconfigure.window) {
        const XConfigureEvent* e = &ev->xconfigure;
        fprintf(out, "trace %9.3f configure 0x%lx %dx%d+%d+%d border %d%s\n", ms, e->window,
                e->width, e->height, e->x, e->y, e->border_width,
                e->send_event ? " (sent by a client)" : "");
    } else if (ev->type == PropertyNotify) {
        fprintf(out, "trace %9.3f property 0x%lx %s %s\n", ms, ev->xproperty.window,
                atom_name(display, ev->xproperty.atom),
                ev->xproperty.state == PropertyNewValue ? "set" : "deleted");
    } else if (ev->type == damage_event + XDamageNotify) {
        const XDamageNotifyEvent* e = (const XDamageNotifyEvent*)ev;
        fprintf(out, "trace %9.3f damage 0x%lx %dx%d+%d+%d\n", ms, e->drawable, e->area.width,
                e->area.height, e->area.x, e->area.y);
    }
}

static void usage(void) {
    fprintf(stderr,
            "usage: mapprobe [--timeout S] [--rss-delay S] [--settle-gap MS] [--trace FILE] -- "
            "PROGRAM [ARG...]\n");
    exit(1);
}

int main(int argc, char** argv) {
    double timeout_s = 30, rss_delay_s = 1, settle_gap_ms = 100;
    FILE* trace = NULL;
    int i = 1;
    for (; i < argc; i++) {
        if (strcmp(argv[i], "--") == 0) {
            i++;
            break;
        }
        if (i + 1 >= argc)
            usage();
        if (strcmp(argv[i], "--trace") == 0) {
            trace = fopen(argv[++i], "we");
            if (!trace) {
                fprintf(stderr, "mapprobe: cannot write %s: %s\n", argv[i], strerror(errno));
                return 1;
            }
            continue;
        }
        if (strcmp(argv[i], "--timeout") == 0)
            timeout_s = atof(argv[++i]);
        else if (strcmp(argv[i], "--rss-delay") == 0)
            rss_delay_s = atof(argv[++i]);
        else if (strcmp(argv[i], "--settle-gap") == 0)
            settle_gap_ms = atof(argv[++i]);
        else
            usage();
    }
    if (i >= argc)
        usage();
    char** command = argv + i;

    Display* display = XOpenDisplay(NULL);
    if (!display) {
        fprintf(stderr, "mapprobe: cannot open display %s\n", XDisplayName(NULL));
        return 1;
    }
    int damage_event, damage_error;
    if (!XDamageQueryExtension(display, &damage_event, &damage_error)) {
        fprintf(stderr, "mapprobe: the X server has no DAMAGE extension\n");
        return 1;
    }
    XSetErrorHandler(ignore_x_error);
    Window root = DefaultRootWindow(display);
    // Selected before the fork, so no window of the program can be created unseen.
    XSelectInput(display, root, SubstructureNotifyMask);
    Atom extents_atom = XInternAtom(display, "_NET_FRAME_EXTENTS", False);
    XSync(display, False);

    // The child holds a close-on-exec pipe: its end-of-file marks the moment exec succeeded.
    int gate[2];
    if (pipe2(gate, O_CLOEXEC) != 0)
        return 1;
    pid_t pid = fork();
    if (pid < 0)
        return 1;
    if (pid == 0) {
        close(gate[0]);
        close(ConnectionNumber(display));
        execvp(command[0], command);
        int err = errno;
        ssize_t ignored = write(gate[1], &err, sizeof err);
        (void)ignored;
        _exit(127);
    }
    close(gate[1]);
    int exec_errno = 0;
    ssize_t got;
    do {
        got = read(gate[0], &exec_errno, sizeof exec_errno);
    } while (got < 0 && errno == EINTR);
    double t0 = now_ms();
    close(gate[0]);
    if (got > 0) {
        fprintf(stderr, "mapprobe: cannot run %s: %s\n", command[0], strerror(exec_errno));
        waitpid(pid, NULL, 0);
        return 1;
    }

    Window window = None;
    // A frame the manager made override-redirect (fluxbox's): known by the client it takes in.
    Window or_frame = None;
    double map_t = -1, paint_first = -1, paint_end = -1;
    int burst_open = 1, damage_events = 0, exited = 0;
    XWindowAttributes geometry = {0};
    // The frame and the client, with the place and size each was last seen at.
    Window client = None;
    XConfigureEvent last_frame = {0}, last_client = {0};
    double extents_t = -1;
    long extents[4] = {-1, -1, -1, -1};
    int changes_after_paint = 0;
    double deadline = t0 + timeout_s * 1e3;
    int fd = ConnectionNumber(display);
    for (;;) {
        while (XPending(display)) {
            XEvent ev;
            XNextEvent(display, &ev);
            double t = now_ms();
            if (trace)
                trace_event(trace, display, &ev, damage_event, t - t0);
            if (ev.type == CreateNotify && ev.xcreatewindow.parent == root &&
                !ev.xcreatewindow.override_redirect) {
                XDamageCreate(display, ev.xcreatewindow.window, XDamageReportRawRectangles);
                XSelectInput(display, ev.xcreatewindow.window,
                             PropertyChangeMask | StructureNotifyMask);
            } else if (ev.type == PropertyNotify && ev.xproperty.atom == extents_atom &&
                       ev.xproperty.state == PropertyNewValue) {
                Atom type;
                int format;
                unsigned long n, left;
                unsigned char* data = NULL;
                if (XGetWindowProperty(display, ev.xproperty.window, extents_atom, 0, 4, False,
                                       XA_CARDINAL, &type, &format, &n, &left, &data) == Success &&
                    format == 32 && n == 4) {
                    if (extents_t < 0)
                        extents_t = t;
                    client = ev.xproperty.window;
                    for (int k = 0; k < 4; ++k) extents[k] = ((long*)data)[k];
                }
                if (data)
                    XFree(data);
            } else if (ev.type == ConfigureNotify && !ev.xconfigure.send_event &&
                       ev.xconfigure.event == ev.xconfigure.window) {
                XConfigureEvent* c = &ev.xconfigure;
                XConfigureEvent* last = c->window == window   ? &last_frame
                                        : c->window == client ? &last_client
                                                              : NULL;
                if (last) {
                    if (paint_first >= 0 && last->window != None &&
                        (c->x != last->x || c->y != last->y || c->width != last->width ||
                         c->height != last->height))
                        changes_after_paint++;
                    *last = *c;
                }
            } else if (ev.type == ReparentNotify && ev.xreparent.event == root && window == None &&
                       or_frame == None) {
                XWindowAttributes parent;
                if (XGetWindowAttributes(display, ev.xreparent.parent, &parent) &&
                    parent.override_redirect) {
                    or_frame = ev.xreparent.parent;
                    XDamageCreate(display, or_frame, XDamageReportRawRectangles);
                    XSelectInput(display, or_frame, StructureNotifyMask);
                }
            } else if (ev.type == MapNotify && ev.xmap.event == root && window == None &&
                       (!ev.xmap.override_redirect || ev.xmap.window == or_frame)) {
                window = ev.xmap.window;
                map_t = t;
                deadline = t + rss_delay_s * 1e3;
                XGetWindowAttributes(display, window, &geometry);
                last_frame.window = window;
                last_frame.x = geometry.x, last_frame.y = geometry.y;
                last_frame.width = geometry.width, last_frame.height = geometry.height;
            } else if (ev.type == damage_event + XDamageNotify) {
                XDamageNotifyEvent* dev = (XDamageNotifyEvent*)&ev;
                if (window == None || dev->drawable != window)
                    continue;
                damage_events++;
                if (paint_first < 0)
                    paint_first = t;
                if (burst_open && paint_end >= 0 && t - paint_end > settle_gap_ms)
                    burst_open = 0;
                if (burst_open)
                    paint_end = t;
            }
        }
        double t = now_ms();
        if (t >= deadline)
            break;
        if (waitpid(pid, NULL, WNOHANG) == pid) {
            exited = 1;
            break;
        }
        struct pollfd p = {.fd = fd, .events = POLLIN};
        double wait = deadline - t;
        poll(&p, 1, wait > 50 ? 50 : (int)wait + 1);
    }

    if (window == None) {
        if (!exited)
            stop_child(pid);
        fprintf(stderr, "mapprobe: %s\n",
                exited ? "the program ended before mapping a window" : "timed out");
        return exited ? 3 : 2;
    }
    if (exited) {
        fprintf(stderr, "mapprobe: the program ended within %.1f s of its map\n", rss_delay_s);
        return 3;
    }
    long rss = proc_kb(pid, "status", "VmRSS");
    long pss = proc_kb(pid, "smaps_rollup", "Pss");
    stop_child(pid);
    printf(
        "map_ms=%.3f paint_first_ms=%.3f paint_ms=%.3f damage_events=%d geom=%dx%d+%d+%d "
        "rss_kb=%ld pss_kb=%ld extents=%ld,%ld,%ld,%ld extents_ms=%.3f changes_after_paint=%d\n",
        map_t - t0, paint_first < 0 ? -1 : paint_first - t0, paint_end < 0 ? -1 : paint_end - t0,
        damage_events, geometry.width, geometry.height, geometry.x, geometry.y, rss, pss,
        extents[0], extents[1], extents[2], extents[3], extents_t < 0 ? -1 : extents_t - t0,
        changes_after_paint);
    XCloseDisplay(display);
    return 0;
}
