"""What tinywm.py and the harness that runs it (tree_test.py) both need: the frame it draws around
each client, and the line it says once it manages the screen."""

# Left, top, right, bottom.
FRAME = (4, 24, 4, 4)
READY = "tinywm ready"
