#!/usr/bin/env python3
"""Builds the golden window files from the published layout of the window
file, independently of the C++ writer. Run it from this folder; it rewrites
the .bin files beside it."""
import struct


def dw(v):  # DWORD, signed or not
    return struct.pack("<I", v & 0xFFFFFFFF)


def s(text):  # archive string
    b = text.encode("cp1252")
    n = len(b)
    if n < 0xFF:
        head = struct.pack("<B", n)
    elif n < 0xFFFE:
        head = b"\xff" + struct.pack("<H", n)
    else:
        head = b"\xff\xff\xff" + struct.pack("<I", n)
    return head + b


def ws(text):  # archive string in the 2-byte form, which the suite only reads
    units = text.encode("utf-16-le")
    n = len(units) // 2
    length = struct.pack("<B", n) if n < 0xFF else b"\xff" + struct.pack("<H", n)
    return b"\xff" + struct.pack("<H", 0xFFFE) + length + units


def num(d):
    return dw(1) + struct.pack("<d", d)


def txt(t):
    return dw(2) + s(t)


def rect(l, t, r, b):
    return dw(l) + dw(t) + dw(r) + dw(b)


def term(param, panel, value, op, link):
    return dw(param) + dw(panel) + value + op.encode() + link.encode()


def part(name, nxt, param, panel, value):
    return s(name) + dw(nxt) + dw(param) + dw(panel) + struct.pack("<d", value)


def control(param, panel, kind, cid, help_id, style, ex, r, colour, combo=(), text="", vis=(), events=(), check=()):
    out = dw(param) + dw(panel) + dw(kind) + dw(cid) + dw(help_id) + dw(style) + dw(ex) + rect(*r) + dw(colour)
    out += dw(len(combo)) + b"".join(s(d) + v for d, v in combo)
    out += s(text)
    out += dw(len(vis)) + b"".join(vis)
    out += dw(len(events))
    for code, actions in events:
        out += dw(code) + dw(len(actions))
        for then, other, conds in actions:
            out += part(*then) + part(*other) + dw(len(conds)) + b"".join(conds)
    out += dw(len(check)) + b"".join(check)
    return out


def window(name, r, number, help_id, colour, controls):
    return s(name) + rect(*r) + dw(number) + dw(0) + dw(help_id) + dw(colour) + dw(len(controls)) + b"".join(controls)


def word_map(keys):
    return struct.pack("<H", len(keys)) + b"".join(struct.pack("<HH", k, 0) for k in sorted(keys))


def header(mode, count):
    return dw(mode) + dw(0x10000) + dw(count)


GREY = 0xC0C0C0
all_panels = header(-1, 2) + window("TI_1@ @TI_2", (10, 20, 300, 200), 11, 5, GREY, [
    control(3, 0, 2, 100, 21, 0x50800000, 0x200, (1, 2, 3, 4), GREY,
            vis=[term(2, 1, num(0.0), ">", ";")],
            events=[(0x200, [(("SetzeWertMdatum", -1, 1, 0, 5.0), ("LeerFunktion", -1, 0, 0, 0.0), [])])]),
    control(30, 0, 1, 101, 0, 0x40200003, 0, (5, 6, 7, 8), GREY,
            combo=[("TI_3", txt("x y")), ("zwei", txt(""))]),
    control(-1, -1, 3, -1, 0, 0x40000000, 0, (0, 0, 10, 10), GREY, text="a" * 300),
]) + window("", (0, 0, 0, 0), 12, 0, 0xFFFFFF, []) + b"\x00" + word_map([1, 3, 30]) + word_map([2])

summary = header(-2, 2) + window("TI_1", (0, 0, 200, 150), 1, 3, 0xFFFFFF, [
    control(-1, -1, 4, 1, 0, 0x50000000, 0, (10, 10, 60, 30), 0xFFFFFF, text="Achse",
            events=[(0, [(("FensterOeffnen", -1, 10, 0, 0.0), ("LeerFunktion", -1, 0, 0, 0.0),
                          [term(1, 0, num(1.0), "=", "|"), term(2, 0, num(3.0), "&", ";")])])]),
    control(-1, -1, 3, -1, 0, 0x40000000, 0, (70, 10, 190, 30), 0xFFFFFF, text="TI_10"),
]) + window("Vergleich", (16, 154, 702, 281), 1000, 1020, 0xFFFFFF, [])

axis = header(-3, 1) + window("TI_1@ @TI_20", (0, 0, 300, 100), 20, 3, 0xE0FFE0, [
    control(4, 1, 2, 1, 0, 0x50000000, 0, (100, 10, 180, 30), 0xE0FFE0),
]) + b"\x01" + dw(1) + word_map([4, 5])


def control_old(param, panel, kind, cid, r, colour, combo, vis):
    out = dw(param) + dw(panel) + dw(kind) + dw(cid) + dw(0) + dw(0x40000000) + dw(0) + rect(*r) + dw(colour)
    out += dw(len(combo)) + b"".join(s(d) + struct.pack("<d", v) for d, v in combo)
    out += s("")
    out += dw(len(vis)) + b"".join(dw(p) + dw(q) + struct.pack("<d", v) + op.encode() + ln.encode()
                                   for p, q, v, op, ln in vis)
    return out + dw(0) + dw(0)


without_version = dw(3) + window("Alt", (0, 0, 10, 10), 1, 0, 0xFFFFFF, [
    control_old(3, 0, 1, 100, (1, 1, 5, 5), 0xFFFFFF, [("TI_1", 2.5)], [(3, 0, 7.0, "<", ";")]),
]) + window("Zwei", (0, 0, 10, 10), 2, 0, 0xFFFFFF, []) + window("Drei", (0, 0, 10, 10), 3, 0, 0xFFFFFF, [])

# Strings in the 2-byte form: the window name, a combo entry and a control
# text longer than 254 characters; one character outside the code page.
wide_strings = header(-1, 1) + ws("Förder € \u201eNeu\u201c") + rect(0, 0, 10, 10) + dw(7) + dw(0) + dw(0) \
    + dw(0xFFFFFF) + dw(1) + dw(30) + dw(0) + dw(1) + dw(100) + dw(0) + dw(0x40200003) + dw(0) \
    + rect(1, 1, 5, 5) + dw(0xFFFFFF) + dw(1) + ws("Maß") + txt("x") + ws("Ä" * 300 + "\u6f22") \
    + dw(0) + dw(0) + dw(0)

for name, data in [("all_panels_with_maps.bin", all_panels), ("summary_with_comparison.bin", summary),
                   ("axis_file.bin", axis), ("without_version.bin", without_version),
                   ("wide_strings.bin", wide_strings)]:
    with open(name, "wb") as f:
        f.write(data)
