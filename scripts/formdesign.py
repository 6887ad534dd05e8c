"""formdesign.py [FORM.ui]: the design's place and size of every control of the form (by default
resources/main.ui), one line each, "NAME X Y WIDTH HEIGHT PARENT", at the design's resolution in
its parent's client coordinates (tests/support/python/design.py, which the harnesses read the
form with); the form itself comes first, with its position on the screen and no parent ("-").
Scripts read the coordinates from here rather than copy them."""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests",
                                "support", "python"))
from design import FORM, Form  # noqa: E402


def main():
    form = Form(sys.argv[1] if len(sys.argv) > 1 else FORM)
    for name, box in form.boxes.items():
        print(name, *box, form.parents[name] or "-")


if __name__ == "__main__":
    main()
