"""The form's design, read from its definition (resources/main.ui) by the one reader the harnesses
and scripts/formdesign.py share.

Every box is (x, y, width, height) in its parent's client coordinates, as the form definition
gives it and as the window places it: a control on the form counts from the form's client corner,
bExit from Panel1's (296,4), which the panel carries wherever its bottom alignment puts it.
"""

import os
import xml.etree.ElementTree as ET

FORM = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "..", "resources",
                    "main.ui")


# bExit's gap to the panel's right end, the same at every resolution: the program puts it there
# whenever the panel's width changes (TForm1::Panel1Resize).
EXIT_RIGHT_MARGIN = 10


def _number(widget, name):
    return int(widget.find(f"property[@name='{name}']/number").text)


class Form:
    """The form definition as designed: each control's box, parent and class."""

    def __init__(self, ui_path=FORM):
        form = ET.parse(ui_path).getroot().find("widget")
        self.name = form.get("name")
        self.caption = form.find("property[@name='windowTitle']/string").text
        self.ppi = _number(form, "PixelsPerInch")
        self.text_height = _number(form, "TextHeight")
        self.font_height = _number(form, "FontHeight")
        # name: (x, y, width, height), the form first, then its controls in the file's order.
        self.boxes, self.parents, self.classes = {}, {}, {}

        def walk(widget, parent):
            rect = widget.find("property[@name='geometry']/rect")
            name = widget.get("name")
            if rect is not None:
                self.boxes[name] = tuple(int(rect.find(k).text)
                                         for k in ("x", "y", "width", "height"))
                self.parents[name] = parent
                self.classes[name] = widget.get("class")
            for child in widget.findall("widget"):
                walk(child, name if rect is not None else parent)

        walk(form, None)


# The form's scaling rule: multiplications round halves away from zero.
def mul_div(value, m, d):
    q, r = divmod(abs(value * m), d)
    q += 1 if 2 * r >= d else 0
    return q if value * m >= 0 else -q


# Line height of the face the design was made in, for a character height (its bitmap sizes).
def design_text_height(character_height):
    sizes = [(10, 13), (13, 16), (16, 20), (19, 24), (24, 29), (32, 37)]
    line = sizes[0][1]
    for character, height in sizes:
        if character <= character_height:
            line = height
    return line


class Design:
    """What the window should measure at a resolution: the form's boxes scaled as the program
    scales them, by the ratio of the design face's line heights."""

    def __init__(self, ui_path=FORM, dpi=None):
        self.form = form = Form(ui_path)
        dpi = form.ppi if dpi is None else dpi
        self.m, self.d = form.text_height, form.text_height
        if dpi != form.ppi:
            self.m = design_text_height(-mul_div(form.font_height, dpi, form.ppi))
        self.client = tuple(self.s(v) for v in form.boxes[form.name][2:])
        self.but1, self.but2, self.but3 = self.box("But1"), self.box("But2"), self.box("But3")
        self.panel, self.bexit = self.box("Panel1"), self.box("bExit")
        self.field = self.box("MessageLength")
        # The size lock by the rule: the outer width But2's right edge + 10, the client height
        # But3's bottom + Panel1 + 10.
        self.lock_width = self.but2[0] + self.but2[2] + 10
        self.lock_client_height = self.but3[1] + self.but3[3] + self.panel[3] + 10
        self.fields = {name: self.box(name) for name, c in form.classes.items()
                       if c == "TRxSpinEdit"}
        # The client width that shows every control whole: the controls on the form, but for the
        # wallpaper and the panel, which follow the window's width.
        self.controls_right = max(x + w for name, (x, _, w, _) in self.boxes().items()
                                  if form.parents[name] == form.name
                                  and name not in ("BackImage2", "Panel1"))

    def s(self, v):
        return mul_div(v, self.m, self.d)

    def box(self, name):
        """A control's box at this resolution, in its parent's coordinates."""
        x, y, w, h = self.form.boxes[name]
        left, top = self.s(x), self.s(y)
        return left, top, self.s(x + w) - left, self.s(y + h) - top

    def centre(self, name):
        """A control's centre at this resolution, in its parent's coordinates."""
        x, y, w, h = self.box(name)
        return x + w // 2, y + h // 2

    def exit_centre(self, client_width, client_height):
        """bExit's centre in a client of that size: the panel fills the client's bottom, and the
        button keeps its place from the panel's top and right end."""
        _, y, w, h = self.bexit
        return (client_width - EXIT_RIGHT_MARGIN - w // 2,
                client_height - self.panel[3] + y + h // 2)

    def boxes(self):
        return {name: self.box(name) for name in self.form.boxes if name != self.form.name}


CAPTION = Form().caption
