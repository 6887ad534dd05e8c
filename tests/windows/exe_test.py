#!/usr/bin/python3
"""The real KelvoCalculator.exe under wine, black box, on the session's X server under openbox.

At one screen resolution (wine's LogPixels) in a prefix of its own: checks the title, the
window's resolution, the locked outer width by the rule and the client width inside wine's frame
(read on Windows' side by the windowrect probe), no control cut off, the centring, a
calculation, typing into a field, the exit button's status 0, and the window's layout against
the Linux window of the same run at the same resolution. Run by CTest inside
scripts/windows-test.sh's wine session (DISPLAY and WINEPREFIX set).
"""

import argparse
import os
import re
import shutil
import subprocess
import sys
import tempfile
import time

from design import CAPTION, Design
from drive import clipboard_after
from harness import check, report, run, wait_for

TOOLS = ["wine", "xdotool", "xprop", "xwininfo", "xclip", "import", "compare", "convert"]
# Share of the client's pixels that may differ from the Linux window's: the text differs (GDI's
# rasteriser and hinting, and no bold from Liberation Sans through the Arial replacement), the
# places do not. Measured under wine 8 (Debian 12): 6.6 % at 96 dpi, 5.3 % at 120, 5.6 % at 144,
# and 6.6 % at 96 with the stand-in faces; a face the stand-ins fail to replace (a serif face for
# both) makes 12.7 %, a copy moved by 2 px 25 % or more at every resolution.
LAYOUT_TOLERANCE = 0.09
# A copy of the window moved by this many pixels must fail the comparison.
SHIFT = 2
# The design's faces, and the stand-ins for them in the order the program asks for them
# (toolkit/windowsystem/windows/standinfonts.cpp); without the design's faces and wine's own only
# the system's Liberation Sans is left to draw.
DESIGN_FACES = ["MS Sans Serif", "Arial"]
STAND_INS = ["Microsoft Sans Serif", "Liberation Sans", "Tahoma"]
STAND_IN_DRAWN = "Liberation Sans"
# Every control with text is in Arial (the form's MS Sans Serif draws none of it), which the design
# faces' prefix maps to Liberation Sans, Arial's metric twin: the stand-in drawing Arial's text is
# that same face, so the two windows are alike. Measured under wine 8: no pixel differs; a face the
# stand-ins fail to replace draws a serif and differs in far more than this share.
MAX_FACE_DIFFERENCE = 0.01


def windows_rects(probe):
    """Window and client rectangles as Windows (wine) sees them."""
    out = run("wine", probe, CAPTION)
    values = {}
    for line in out.splitlines():
        name, *numbers = line.split()
        values[name] = [int(n) for n in numbers]
    return values


def faces_check(probe, stand_ins):
    """The faces Windows (wine) offers the program: the design's, or only the stand-ins'."""
    out = run("wine", probe, *DESIGN_FACES, *STAND_INS)
    present = {line.split(" ", 1)[1] for line in out.splitlines() if line.startswith("present ")}
    print(f"# faces present: {', '.join(sorted(present)) or 'none'} of "
          f"{', '.join(DESIGN_FACES + STAND_INS)}", flush=True)
    if not stand_ins:
        for face in DESIGN_FACES:
            check(face in present, f"the design's {face} is there")
        return
    for face in DESIGN_FACES:
        check(face not in present, f"the design's {face} is not there")
    first = next((face for face in STAND_INS if face in present), None)
    check(first == STAND_IN_DRAWN, f"the first stand-in there is {STAND_IN_DRAWN}: {first}")


def faces_alike(shot, design_shot, workdir):
    """The stand-ins' window against the design faces' one of the same resolution."""
    if not os.path.exists(design_shot):
        check(False, f"no window with the design's faces to compare with: {design_shot}")
        return
    size = run("identify", "-format", "%w %h", shot)
    design_size = run("identify", "-format", "%w %h", design_shot)
    if not check(size == design_size, f"the window is {size} as with the design's faces"):
        return
    w, h = (int(v) for v in size.split())
    share = differing_pixels(shot, design_shot, workdir) / (w * h)
    check(share <= MAX_FACE_DIFFERENCE,
          f"{share:.1%} of the pixels differ from the window in the design's faces (at most "
          f"{MAX_FACE_DIFFERENCE:.0%}: {STAND_IN_DRAWN} draws Arial's text in both)")


def differing_pixels(a, b, workdir):
    r = subprocess.run(["compare", "-metric", "AE", "-fuzz", "12%", a, b,
                        os.path.join(workdir, "diff.png")], capture_output=True, text=True)
    return float(r.stderr.split()[0])


def crop(picture, box, workdir, name):
    w, h, x, y = box
    out = os.path.join(workdir, name + ".png")
    run("convert", picture, "-crop", f"{w}x{h}+{x}+{y}", "+repage", out)
    return out


def differing_share(shot, reference, design, workdir):
    """Share of the client's pixels that differ from the Linux window's, place for place.

    The Linux window has no frame here, so its client is Windows' frame wider; the controls keep
    their places from the left, and the exit button keeps its place from the panel's right end.
    So the part above the panel and the panel's left part are compared where they stand, the
    panel's right end (the exit button and its margin) aligned at the right.
    """
    sw, sh = (int(v) for v in run("identify", "-format", "%w %h", shot).split())
    rw = int(run("identify", "-format", "%w", reference))
    panel = design.panel[3]
    strip = design.bexit[2] + 10 + 4
    pairs = [((sw, sh - panel, 0, 0), (sw, sh - panel, 0, 0)),
             ((sw - strip, panel, 0, sh - panel), (sw - strip, panel, 0, sh - panel)),
             ((strip, panel, sw - strip, sh - panel), (strip, panel, rw - strip, sh - panel))]
    count = 0
    for n, (mine, theirs) in enumerate(pairs):
        count += differing_pixels(crop(shot, mine, workdir, f"shot{n}"),
                                  crop(reference, theirs, workdir, f"reference{n}"), workdir)
    return count / (sw * sh)


def layout_check(shot, reference, design, outer, frame_width, workdir):
    width, height = (int(v) for v in run("identify", "-format", "%w %h", shot).split())
    ref_width, ref_height = (int(v) for v in run("identify", "-format", "%w %h",
                                                 reference).split())
    # The Linux window on a bare X server has no frame: its client is the locked outer width.
    size_ok = check(ref_width == outer, f"the Linux window is {ref_width} wide, the locked outer "
                    f"width {outer} on both systems")
    size_ok &= check(height == ref_height,
                     f"the client is {height} high as the Linux window's {ref_height}")
    size_ok &= check(width == ref_width - frame_width,
                     f"the client {width} wide shows the Linux window's {ref_width} less wine's "
                     f"frame {frame_width}")
    if not size_ok:
        return
    share = differing_share(shot, reference, design, workdir)
    shifted = os.path.join(workdir, "shifted.png")
    run("convert", shot, "-roll", f"+{SHIFT}+{SHIFT}", shifted)
    shifted_share = differing_share(shifted, reference, design, workdir)
    check(share <= LAYOUT_TOLERANCE,
          f"{share:.1%} of the pixels differ from the Linux window's (at most "
          f"{LAYOUT_TOLERANCE:.0%}: the text's rasteriser and faces)")
    check(shifted_share > LAYOUT_TOLERANCE,
          f"the comparison sees a layout {SHIFT} px off: {shifted_share:.1%} differ then")
    # The spin button is the program's own drawing on the style's button face: no text in it, so
    # it is the Linux window's pixel for pixel (another style's face would show here).
    x, y, w, h = design.field
    side = h - 6
    button = (side, side, x + w - 3 - side, y + 3)
    differing = differing_pixels(crop(shot, button, workdir, "button"),
                                 crop(reference, button, workdir, "reference-button"), workdir)
    check(differing == 0, f"MessageLength's spin button is the Linux window's: {differing:.0f} "
          f"of its {side * side} pixels differ")


def test(args, workdir):
    design = Design(args.ui, args.dpi)
    # The pointer rests in the screen's corner, away from where the window shows: where the last
    # test left it, over a button, its hint would show in the screenshot.
    run("xdotool", "mousemove", "0", "0")
    log = open(os.path.join(workdir, "program.log"), "w")
    started = time.monotonic()
    program = subprocess.Popen(["wine", args.program], stdout=log, stderr=subprocess.STDOUT)
    try:
        wid = wait_for("the window", lambda: run("xdotool", "search", "--onlyvisible", "--name",
                                                 CAPTION, check_rc=False).split(), 30)[0]
        print(f"# the window mapped {time.monotonic() - started:.2f} s after exec", flush=True)
        wait_for("the first activation",
                 lambda: run("xdotool", "getactivewindow", check_rc=False).strip() == wid, 10)
        time.sleep(0.5)
        title = run("xprop", "-id", wid, "-notype", "_NET_WM_NAME").split("=", 1)[-1].strip()
        check(title == f'"{CAPTION}"', f"the title is {title}")

        rects = windows_rects(args.probe)
        l, t, r, b = rects["window"]
        cw, ch = rects["client"]
        cx, cy = rects["origin"]
        sw, sh = rects["screen"]
        ow, oh = r - l, b - t
        frame = (cx - l, cy - t, r - cx - cw, b - cy - ch)
        xinfo = run("xwininfo", "-id", wid)
        xw = int(re.search(r"Width:\s+(\d+)", xinfo).group(1))
        xh = int(re.search(r"Height:\s+(\d+)", xinfo).group(1))
        print(f"# Windows' view at {rects['dpi'][0]} dpi: window {ow}x{oh} at {l},{t}, frame "
              f"l,t,r,b {','.join(map(str, frame))}, client {cw}x{ch}, drawn bounds "
              f"{rects.get('drawn', 'none')}, screen {sw}x{sh}; X window {xw}x{xh}; openbox "
              f"frame {run('xprop', '-id', wid, '_NET_FRAME_EXTENTS', check_rc=False).strip()}",
              flush=True)
        check(rects["dpi"] == [args.dpi], f"the window is at the prefix's {args.dpi} dpi: "
              f"{rects['dpi'][0]}")
        lock_w = design.lock_width
        check(ow == lock_w, f"the locked outer width {ow} = But2's right edge + 10 = {lock_w}")
        check(cw == lock_w - frame[0] - frame[2],
              f"the client {cw} wide is the outer width less wine's frame "
              f"{frame[0]} + {frame[2]}")
        check(cw >= design.controls_right,
              f"no control is cut off: the client {cw} holds the rightmost control's edge "
              f"{design.controls_right}")
        lock_h = design.lock_client_height
        check(ch == lock_h, f"the locked client height {ch} = But3's bottom "
              f"{design.but3[1] + design.but3[3]} + Panel1 {design.panel[3]} + 10 = {lock_h}")
        check((xw, xh) == (cw, ch), f"the X window {xw}x{xh} is the client {cw}x{ch}")
        # Centred as first shown, at the design's size in Windows' frame; the lock keeps the corner.
        design_outer = (design.client[0] + ow - cw, design.client[1] + oh - ch)
        want = (max(0, (sw - design_outer[0]) // 2), max(0, (sh - design_outer[1]) // 2))
        check(abs(l - want[0]) <= 1 and abs(t - want[1]) <= 1,
              f"the outer frame of the design's {design_outer[0]}x{design_outer[1]} is centred: "
              f"corner {l},{t}, by the rule {want[0]},{want[1]}")

        shot = os.path.join(workdir, "window.png")
        run("import", "-window", wid, shot)
        if args.screenshot:
            shutil.copy(shot, args.screenshot)
        layout_check(shot, args.reference, design, lock_w, frame[0] + frame[2], workdir)
        if args.faces:
            faces_check(args.faces, args.stand_ins)
        if args.design_faces_screenshot:
            faces_alike(shot, args.design_faces_screenshot, workdir)

        # The focus starts in MessageLength; NotifyLength, which But1 answers into, is two tab
        # stops on. With the values at start: (30 + 15) s x 100 subscribers / 4 channels / 60 =
        # 18.75 minutes, written as 19.
        bx, by = design.centre("But1")
        run("xdotool", "mousemove", "--window", wid, str(bx), str(by), "click", "1")
        time.sleep(0.5)
        answer = clipboard_after("Tab", "Tab", "ctrl+a", "ctrl+c")
        check(answer == "19", f"But1 with the values at start writes 19 into NotifyLength: "
              f"read {answer!r}")
        run("xdotool", "type", "--window", wid, "42")
        time.sleep(0.3)
        typed = clipboard_after("ctrl+a", "ctrl+c")
        check(typed == "42", f"typing 42 over the selected field leaves it reading {typed!r}")

        ex, ey = design.exit_centre(cw, ch)
        run("xdotool", "mousemove", "--window", wid, str(ex), str(ey), "click", "1")
        try:
            status = program.wait(timeout=10)
        except subprocess.TimeoutExpired:
            status = None
        check(status == 0, f"the exit button ends the program with status 0: {status}")
    finally:
        if program.poll() is None:
            program.kill()
            program.wait()
        log.close()


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--program", required=True)
    parser.add_argument("--probe", required=True, help="windowrect.exe")
    parser.add_argument("--ui", required=True, help="the form definition")
    parser.add_argument("--reference", required=True,
                        help="the Linux window of this run at the same resolution")
    parser.add_argument("--dpi", type=int, default=96)
    parser.add_argument("--prefix", help="the wine prefix to run in, by its folder's name beside "
                        "the session's own (its resolution set)")
    parser.add_argument("--screenshot")
    parser.add_argument("--faces", help="fontfaces.exe: check which faces wine offers")
    parser.add_argument("--stand-ins", action="store_true",
                        help="the design's faces are kept out: only the stand-ins may be there")
    parser.add_argument("--design-faces-screenshot",
                        help="the window in the design's faces at this resolution, which the "
                        "window here is compared with")
    args = parser.parse_args()
    if args.prefix and os.environ.get("WINEPREFIX"):
        os.environ["WINEPREFIX"] = os.path.join(os.path.dirname(os.environ["WINEPREFIX"]),
                                                args.prefix)
    missing = [t for t in TOOLS if not shutil.which(t)]
    if missing or not os.environ.get("WINEPREFIX") or not os.environ.get("DISPLAY"):
        print("FAIL missing tools or no wine session:", " ".join(missing),
              "(run through scripts/windows-test.sh)")
        return 1
    with tempfile.TemporaryDirectory() as workdir:
        try:
            test(args, workdir)
        except RuntimeError as e:
            check(False, str(e))
        return report(workdir)


if __name__ == "__main__":
    sys.exit(main())
