#!/usr/bin/env python3
"""Writes the seed corpus of the fuzz harnesses: fuzz/corpus/<harness>/<case>.

Each seed is an edge case of its harness's input, laid out as the harness's
header comment describes. Run from anywhere; it rewrites the files it names
and leaves others (such as inputs kept from fuzzing) alone.
"""

import math
import os
import random
import struct

HERE = os.path.dirname(os.path.abspath(__file__))

PRINTER_KNOWN = [
    "d", "i", "u", "ld", "li", "lu", "hd", "hi", "hu", "c",
    "s", "f", "F", "e", "E", "g", "G", "lf", "lF", "le",
    "lE", "lg", "lG", "Lf", "Le", "Lg", "lf mm", "le mm", "lf deg", "e deg",
]
PROMPT_KNOWN = [
    "d", "i", "u", "hd", "hu", "ld", "lu", "c", "s", "f", "lf", "le", "Lg", "%8.3e",
    "%10.4lf", "lf mm", "No. %5d",
]


def write(harness, name, data):
    directory = os.path.join(HERE, "corpus", harness)
    os.makedirs(directory, exist_ok=True)
    with open(os.path.join(directory, name), "wb") as f:
        f.write(data)


def value_bytes(spec, value):
    """The value in the width of the class that `spec` names."""
    if "c" in spec:
        return struct.pack("<b", value)
    if "s" in spec:
        return b""
    floating = any(c in spec for c in "eEfFgG")
    if floating:
        return struct.pack("<d" if ("l" in spec or "L" in spec) else "<f", value)
    unsigned = "u" in spec
    if "l" in spec:
        return struct.pack("<I" if unsigned else "<i", value)
    return struct.pack("<H" if unsigned else "<h", value)


def printer_seeds():
    integers = [0, 1, 999, 1000, 1234, 12345, -1, -123, -1234, -32768, 32767]
    longs = integers + [-2147483648, 2147483647, 1234567]
    unsigned = [0, 1, 1000, 65535]
    unsigned_long = unsigned + [4294967295, 1234567]
    doubles = [0.0, -0.0, 1.0, 0.5, -2.25, 1.0 / 3, 1e-10, 0.0123, 0.00047,
               -0.000000047, -1500.0, 5.0, 0.001, 999999.0, 299792458.0,
               999.9999999999, 12.5, 1.5, 1234.5678, 123456789012.0, 1e-310,
               5e-324, 1.7976931348623157e308, -1.7976931348623157e308,
               math.inf, -math.inf, math.nan, 1200.0, 1234.0, 1e22, 1e100]
    floats = [0.0, -0.5, 0.1, 0.00001, 12345.678, 3.4028234663852886e38,
              1e-45, 1.17549435e-38, math.inf, math.nan, 1e-10, 999.99994]
    for index, spec in enumerate(PRINTER_KNOWN):
        if "c" in spec:
            values = [0, 65, 32, -1, 10]
        elif "s" in spec:
            values = [None]
        elif any(c in spec for c in "eEfFgG"):
            values = doubles if ("l" in spec or "L" in spec) else floats
        elif "l" in spec:
            values = unsigned_long if "u" in spec else longs
        else:
            values = unsigned if "u" in spec else integers
        for n, value in enumerate(values):
            for label in ((0, 1) if n == 0 else (0,)):
                if "s" in spec:
                    for m, text in enumerate([b"", b"text", b"a%sb%n", b"x" * 300]):
                        write("printer", f"known_{index:02d}_{m}_{label}",
                              bytes([2 | label, index]) + bytes(8) + text + b"\0")
                    continue
                write("printer", f"known_{index:02d}_{n:02d}_{label}",
                      bytes([2 | label, index]) + value_bytes(spec, value).ljust(8, b"\0"))
    # Specifications outside the table, and full forms at their limits.
    others = [
        ("x", 0), ("", 0), ("h", 0), ("hx", 0), ("l", 0), ("lx", 0), ("hf", 0),
        ("hlf", 0.5), ("lc", 65), ("du", 7), ("de", 0.5), ("%d items", 1),
        ("%.3f sec", 65), ("%8.2lf", 0.5), ("%8.3lf", -1.0 / 3), ("%.3le", 1234.5678),
        ("%c", 65), ("%s%n", None), ("%d %d", 1), ("%099d", -32768),
        ("%0+99.99lf", -1.7976931348623157e308), ("%-99.99le", 1e-310),
        ("%#99.99lg", 1.7976931348623157e308), ("%%%d", 1234), ("No. %5d", 1234),
        ("%hx", 255), ("%lX", 4294967295), ("d\n", 1234), ("\nlf", 0.5),
        ("%.99lf", -1.7976931348623157e308), ("%.99s", None), ("%-99s", None),
        ("%5.2s", None), ("%lf%%", 12.5), ("%", 0), ("%%", 0), ("%5", 0),
        ("%123d", 1), ("%.123lf", 1.0), ("%hhd", 1), ("%lld", 1), ("%*d", 1),
        ("%ld mm2", 1234), ("lf in.", 1234.0), ("%Lf deg", 1.5), ("%#.0lf", 1234.0),
        ("%+ 08.3le", -0.0123), ("%hu", 65535), ("%lu", 4294967295), ("%li", -1),
        ("%#o", 8), ("%lg", 1e-5), ("%G", 1e-5), ("%F", 1e-5), ("%le", 0.0),
        ("le\n", -4.7e-8), ("e mm", 12.5),
    ]
    for n, (spec, value) in enumerate(others):
        if value is None:
            raw = bytes(8) + b"a text of some length" + b"\0"
        else:
            try:
                raw = value_bytes(spec, value).ljust(8, b"\0")
            except struct.error:
                raw = bytes(8)
        write("printer", f"spec_{n:02d}", bytes([1]) + spec.encode() + b"\0" + raw)


def prompt_seed(name, spec, default, answer, label=b"Number of holes", units=b"",
                text=b"initial"):
    if spec in PROMPT_KNOWN:
        head = bytes([1, PROMPT_KNOWN.index(spec)]) + struct.pack("<d", default)
    else:
        head = bytes([0]) + struct.pack("<d", default) + spec.encode() + b"\0"
    write("prompt", name, head + label + b"\0" + units + b"\0" + text + b"\0" + answer)


def prompt_seeds():
    long_digits = b"1" * 400
    cases = {
        "d": (5.0, [b"", b"\n", b"12abc\n", b"abc\n", b"  7\n", b"1,234\n", b"40000\n",
                    b"-32768\n", b"-32769\n", b"-0\n", b"0x10\n", b"+\n", b"-\n", b".\n",
                    b"\0 7\n", b"7\0 8\n", b"7\r\n8\n", b"7\r8\n", b"7", b"\r\n",
                    long_digits + b"\n", b" " * 5000 + b"7\n"]),
        "lf": (1.0, [b"1e400\n", b"1e-400\n", b"1e-310\n", b"4.9e-324\n", b"2.4e-324\n",
                     b"nan\n", b"inf\n", b"-inf\n", b".\n", b"1,5\n", b".5e1x\n", b"5e\n",
                     b"5e+\n", b"-0\n", b"0x1p3\n", b"1.7976931348623157e308\n",
                     b"1.7976931348623159e308\n", b"0." + b"0" * 399 + b"1\n",
                     b"0.4" + b"9" * 398 + b"\n", long_digits + b"\n",
                     b"1" + b"0" * 900 + b"e-900\n", b"0." + b"0" * 900 + b"1e901\n",
                     b"1e99999999999999999999\n", b"   -12.5e-1 mm\n"]),
        "f": (0.1, [b"3.4028235e38\n", b"3.4028236e38\n", b"1e-45\n", b"7e-46\n",
                    b"0.1\n", b"\n", b"1e39\n"]),
        "c": (65.0, [b" y\n", b"yes\n", b"\n", b"\0\n", b"\r\n", b"\r"]),
        "s": (0.0, [b"\n", b"   \n", b"x" * 100 + b"\n", b"new\r\n", b"a\0b\n"]),
        "hu": (-1.0, [b"\n", b"65535\n", b"65536\n", b"-1\n"]),
        "hd": (70000.0, [b"\n", b"300\n"]),
        "u": (2.9, [b"\n"]),
        "ld": (-2.9, [b"\n", b"2147483648\n", b"-2147483648\n"]),
        "lu": (-1.0, [b"\n", b"4294967295\n", b"4294967296\n"]),
        "le": (0.00047, [b"\n", b"12.3e-3\n"]),
        "Lg": (1e300, [b"\n", b"1e-5\n"]),
        "%8.3e": (1e30, [b"\n", b"2\n"]),
        "%10.4lf": (math.nan, [b"\n"]),
        "lf mm": (0.5, [b"\n", b"2 mm\n"]),
        "No. %5d": (1234.0, [b"\n", b"5\n"]),
    }
    for spec, (default, answers) in cases.items():
        safe = "".join(c if c.isalnum() else "_" for c in spec)
        for n, answer in enumerate(answers):
            prompt_seed(f"{safe}_{n:02d}", spec, default, answer)
    prompt_seed("units_34", "lf", 0.0, b"\n", units=b"u" * 34)
    prompt_seed("units_200", "lf", 0.0, b"\n", units=b"u" * 200)
    prompt_seed("no_label", "d", 5.0, b"\n", label=b"")
    prompt_seed("percent_label", "d", 5.0, b"\n", label=b"%s%n%d", units=b"%n")
    prompt_seed("string_full", "s", 0.0, b"\n", text=b"t" * 39)
    for n, spec in enumerate(["x", "", "h", "%d items", "%.3f sec", "%d %d", "lx",
                              "hf", "%s%n", "%123d", "d\n", "\nlf", "%8.2lf", "hlf"]):
        prompt_seed(f"spec_{n:02d}", spec, 5.0, b"7\nnext\n")
    prompt_seed("huge_default", "d", 1e300, b"\n")
    prompt_seed("nan_default", "d", math.nan, b"\n")


def run_seeds():
    cases = {
        "empty": b"",
        "defaults": b"\n" * 6,
        "four_holes": b"4\n",
        "touching": b"6\n1\n1\n",
        "two_touching": b"2\n1\n2\n",
        "zero_holes": b"0\n",
        "minus_zero_holes": b"-0\n",
        "negative_holes": b"-4\n",
        "one_hole": b"1\n",
        "one_hole_no_diameter": b"1\n\n0\n",
        "not_reduced": b"4\n\n\n350\n",
        "radius_zero": b"\n0\n",
        "radius_minus_zero": b"\n-0\n",
        "most_holes": b"32767\n",
        "least_holes": b"-32768\n",
        "past_most_holes": b"32768\n",
        "radius_huge": b"2\n1e308\n",
        "radius_overflow": b"2\n1.7e308\n",
        "x_offset_huge": b"3\n\n\n\n1.7976931348623157e308\n",
        "x_and_radius_huge": b"3\n1e308\n\n\n1.7976931348623157e308\n",
        "offset_huge": b"9\n\n\n1e308\n",
        "crlf": b"4\r\n2\r\n0.25\r\n90\r\n1\r\n-1\r\n",
        "bare_cr": b"4\r2\r0.25\r90\r1\r-1\r",
        "nul_after": b"4\x009\n2\n",
        "nul_before": b"\x004\n2\n",
        "hex": b"0x10\n0x10\n",
        "out_of_range": b"1e400\n1e400\n1e-400\n",
        "nan_inf": b"nan\ninf\n-inf\nnan\n",
        "signs": b"+\n-\n.\n1,5\n",
        "digits_400": b"1" * 400 + b"\n" + b"1" * 400 + b"\n0." + b"0" * 399 + b"1\n",
        "no_last_line_end": b"4\n2\n0.25\n90\n1\n-1",
        "long_line": b"x" * 5000 + b"\n3\n",
        "spaces_then_count": b" " * 3000 + b"7\n",
    }
    for k in range(1, 7):
        cases[f"ends_after_{k}"] = b"".join(a + b"\n" for a in
                                           [b"4", b"2", b"0.25", b"90", b"1", b"-1"][:k])
    rng = random.Random(4)
    for n in range(4):
        cases[f"random_{n}"] = bytes(rng.randrange(256) for _ in range(600))
    for name, data in cases.items():
        write("run", name, data)


def report(holes=5, radius=1.0, diameter=0.5, offset=0.0, x=0.0, y=0.0, end="\r\n"):
    """A report as the calculator lays it out; the digits need only look right."""
    step = 360.0 / holes if holes > 0 else 0.0
    chord = 2 * radius * math.sin(math.radians(step) / 2) if holes > 1 else 0.0
    lines = [
        "Kestramond specification:",
        f"Radius of bolt circle = {radius:.4f}",
        f"Bolt hole diameter = {diameter:.4f}",
        f"Spacing between hole edges = {chord - diameter:.4f}",
        f"Angular offset of first hole = {offset:.4f} deg",
        f"X offset of bolt circle center = {x:.4f}",
        f"Y offset of bolt circle center = {y:.4f}",
        "",
        "HOLE       ANGLE     X-COORD     Y-COORD",
        "",
    ]
    for i in range(max(holes, 0)):
        angle = offset + i * step
        lines.append(f"{i + 1:4d}  {angle:10.4f}"
                     f"  {x + radius * math.cos(math.radians(angle)):10.4f}"
                     f"  {y + radius * math.sin(math.radians(angle)):10.4f}")
    return "".join(line + end for line in lines).encode()


def companions_seeds():
    good = report()
    cases = {
        "empty": b"",
        "defaults": good,
        "lf": report(end="\n"),
        "one_hole": report(holes=1, radius=2, offset=370),
        "no_holes": report(holes=0),
        "eight_off_centre": report(holes=8, radius=50, offset=22.5, x=10, y=-20),
        "overlap": report(holes=6, radius=1, diameter=2),
        "negative_offset": report(holes=7, radius=3, offset=-400),
        "huge": report(holes=3, radius=1e300, x=-1e300),
        "beyond_machines": report(holes=2, radius=5, y=-1e7),
        "table_full": report(holes=100, radius=200),
        "table_left_out": report(holes=101, radius=200),
        "truncated": good[:-30],
        "no_last_line_end": good[:-1],
        "rows_out_of_order": good.replace(b"\n   3 ", b"\n   4 "),
        "bare_cr": good.replace(b"\r\n", b"\r"),
        "short_number": good.replace(b"0.6756", b"0.67"),
        "binary": b"\x7fELF\x02\x01\x01\x00\x00\n",
    }
    for name, data in cases.items():
        write("companions", name, data)


def holes_text(points, decimals=4, end="\n"):
    return "".join(f"{px:.{decimals}f} {py:.{decimals}f}{end}" for px, py in points).encode()


def circle_points(holes, radius, offset=0.0, x=0.0, y=0.0, places=None):
    places = range(holes) if places is None else places
    return [(x + radius * math.cos(math.radians(offset + 360.0 * p / holes)),
             y + radius * math.sin(math.radians(offset + 360.0 * p / holes))) for p in places]


def fit_seeds():
    rng = random.Random(22)
    scattered = [(px + rng.gauss(0, 0.002), py + rng.gauss(0, 0.002))
                 for px, py in circle_points(12, 40, 15, 3, -7)]
    cases = {
        "empty": b"",
        "six": holes_text(circle_points(6, 50, 10, 100, 200)),
        "two_missing": holes_text(circle_points(8, 25, 0, -5, 5, [0, 1, 2, 4, 5, 7])),
        "three": holes_text(circle_points(5, 10, places=[0, 1, 3])),
        "collinear": b"0 0\n1 1\n2 2\n",
        "coincident": b"1 1\n1 1\n1 1\n2 0\n",
        "comments_and_blanks": b"# flange 4711\n\n" + holes_text(circle_points(4, 2)) +
                               b"  # end\n",
        "crlf": holes_text(circle_points(5, 3), end="\r\n"),
        "scatter": holes_text(scattered),
        "rectangle": b"0 0\n4 0\n4 2\n0 2\n",
        "whole_numbers": b"1 0\n0 1\n-1 0\n0 -1\n",
        "bad_line": b"1.0 0.0\n0.0 1.0\nx y\n",
        "exponent": b"1e1 0\n0 1\n-1 0\n",
        "many_decimals": b"1.0000000000001 0\n0 1\n-1 0\n",
        "too_large": b"1000000 0\n0 1\n-1 0\n",
        "forty": holes_text(circle_points(40, 300, 4.5)),
        "uneven": holes_text(circle_points(360, 20, places=[0, 10, 25, 70, 200])),
    }
    for name, data in cases.items():
        write("fit", name, data)


printer_seeds()
prompt_seeds()
run_seeds()
companions_seeds()
fit_seeds()
