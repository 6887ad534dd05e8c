#!/usr/bin/python3
"""KelvoCalculator.exe read as a file, as Windows reads it before it runs a line of it.

Checks that it is a 64-bit GUI program (no console) of subsystem 6.0, that it imports only DLLs
Windows itself has (those of a fresh wine prefix's system32, and Windows' API sets: no Qt, C++
runtime or other library beside it), that it carries the icon of resources/icon.ico, its
version and Russian description, and a manifest that names Windows 10 and 11 and per-monitor
DPI awareness.
"""

import argparse
import os
import re
import struct
import subprocess
import sys

from harness import check, report


def utf16(text):
    return text.encode("utf-16-le")


def version_value(data, key):
    """A string of the version resource: its key, padding to 32 bits, then the value."""
    at = data.find(utf16(key) + b"\0\0")
    if at < 0:
        return None
    at += len(utf16(key)) + 2
    at += (-at) % 4
    end = at
    while data[end:end + 2] != b"\0\0":
        end += 2
    return data[at:end].decode("utf-16-le")


def icon_images(path):
    """The pictures of an .ico file, each as its bytes."""
    with open(path, "rb") as f:
        ico = f.read()
    _, kind, count = struct.unpack_from("<HHH", ico, 0)
    images = []
    for i in range(count):
        size, offset = struct.unpack_from("<II", ico, 6 + 16 * i + 8)
        images.append(ico[offset:offset + size])
    return kind, images


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--program", required=True)
    parser.add_argument("--objdump", required=True)
    parser.add_argument("--icon", required=True, help="resources/icon.ico")
    parser.add_argument("--title", required=True, help="the program's Russian description")
    parser.add_argument("--version", required=True)
    args = parser.parse_args()
    prefix = os.environ.get("WINEPREFIX")
    system32 = os.path.join(prefix or "", "drive_c", "windows", "system32")
    if not prefix or not os.path.isdir(system32):
        print("FAIL no wine prefix with a system32 (run through scripts/windows-test.sh)")
        return 1

    headers = subprocess.run([args.objdump, "-p", args.program], capture_output=True, text=True,
                             check=True).stdout
    field = lambda name: (re.search(rf"^{name}\s+(.*)$", headers, re.M) or [None, ""])[1].strip()
    check("(Windows GUI)" in field("Subsystem"), f"a GUI program: Subsystem {field('Subsystem')}")
    check(field("Magic").startswith("020b"), f"64-bit (PE32+): Magic {field('Magic')}")
    subsystem = (field("MajorSubsystemVersion"), field("MinorSubsystemVersion"))
    check(subsystem == ("6", "0"), f"subsystem version 6.0: {'.'.join(subsystem)}")

    dlls = sorted(set(re.findall(r"^\s*DLL Name: (\S+)", headers, re.M)), key=str.lower)
    present = {name.lower() for name in os.listdir(system32)}
    # The API sets (api-ms-win-...) are names Windows' loader maps to its own DLLs, no files.
    foreign = [d for d in dlls
               if d.lower() not in present and not d.lower().startswith("api-ms-win-")]
    check(dlls and not foreign, f"imports only Windows' own DLLs ({', '.join(dlls)}); "
          f"not Windows': {foreign}")

    with open(args.program, "rb") as f:
        data = f.read()
    kind, images = icon_images(args.icon)
    check(kind == 1 and images and all(image in data for image in images),
          f"carries every picture of {os.path.basename(args.icon)} ({len(images)})")
    check(version_value(data, "FileDescription") == args.title,
          f"describes itself as {args.title!r}: {version_value(data, 'FileDescription')!r}")
    check(version_value(data, "ProductVersion") == args.version,
          f"version {args.version}: {version_value(data, 'ProductVersion')!r}")
    manifest = re.search(rb"<assembly .*?</assembly>", data, re.S)
    text = manifest.group(0).decode() if manifest else ""
    check("{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}" in text,
          "its manifest names Windows 10 and 11 as the systems it is written for")
    check(re.search(r"<dpiAwareness[^>]*>PerMonitorV2</dpiAwareness>", text) is not None,
          "its manifest makes it aware of each monitor's scaling (PerMonitorV2)")

    return report()


if __name__ == "__main__":
    sys.exit(main())
