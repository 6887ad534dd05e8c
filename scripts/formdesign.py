"""formdesign.py [FORM.ui]: the design's place and size of every control of the form (by default
resources/main.ui), one line each, "NAME X Y WIDTH HEIGHT", in the form's client coordinates at the
design's resolution (a control inside a panel counted from the form, not from the panel); the form
itself comes first, with its position on the screen. Scripts read the coordinates from here rather
than copy them; boxes() gives them to Python."""
import os
import sys
import xml.etree.ElementTree as ET

DEFAULT_FORM = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "resources", "main.ui")


def _rect(widget):
    rect = widget.find("property[@name='geometry']/rect")
    if rect is None:
        return None
    return [int(rect.find(k).text) for k in ("x", "y", "width", "height")]


def boxes(ui_path=DEFAULT_FORM):
    """{name: (x, y, width, height)}, the form first, then its controls in the form's order."""
    form = ET.parse(ui_path).getroot().find("widget")
    found = {form.get("name"): tuple(_rect(form))}

    def walk(parent, left, top):
        for child in parent.findall("widget"):
            r = _rect(child)
            if r is None:
                walk(child, left, top)
                continue
            x, y = left + r[0], top + r[1]
            found[child.get("name")] = (x, y, r[2], r[3])
            walk(child, x, y)

    walk(form, 0, 0)
    return found


def main():
    for name, box in boxes(sys.argv[1] if len(sys.argv) > 1 else DEFAULT_FORM).items():
        print(name, *box)


if __name__ == "__main__":
    main()
