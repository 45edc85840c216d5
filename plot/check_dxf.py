#!/usr/bin/python3
"""Checks a DXF drawing of boltcircle-plot against its report, through ezdxf.

    check_dxf.py DXF REPORT INSUNITS
    -> 0 and "DXF: N holes as in REPORT", or 1 and one line per fault

The file must hold its sections, handles and owners in order (ezdxf mends
those unasked on loading), ezdxf must read it and its audit find no error and
fix nothing; the
layers must be exactly 0, HOLES, CENTERS and LAYOUT; in model space, HOLES a
CIRCLE per row at the row's X and Y to the fourth decimal with half the hole
diameter (none for a diameter of 0), CENTERS a POINT per row likewise, LAYOUT
the axes, two LINEs through the centre in a colour of their own, the bolt
circle at the centre with the radius (none for 0), the two LINEs of the
centre's cross, a TEXT per row with its number, all in the report's order;
then the lines' names beyond their positive ends, X and Y where the centre
is X0 Y0 and CL otherwise; a datum symbol at X0 Y0 (a CIRCLE and six SOLIDs)
with its label, or a note that says where X0 Y0 lies; the words on the scale,
NOT TO SCALE for INSUNITS 0 and TRUE SIZE, PRINT AT 100 % for any other, with
the page it needs; and the table of the holes, to the right of the pattern:
for each column a heading HOLE, X, Y and then each row's number, X and Y as
the report prints them, every row of the report once and in its order, each
TEXT starting (group 10) right of the pattern; past MOST_TABLE_HOLES rows a
line saying that the report has the table, and no table. Every circle and
text within $EXTMIN and $EXTMAX, and with a unit those within the paper's
limits less a 10 mm margin. $INSUNITS as given. The
report is read here on its own, not by the program's reader. Exits 77 when
ezdxf cannot be imported.
"""

import re
import sys

try:
    import ezdxf
    from ezdxf.lldxf.tagger import ascii_tags_loader
except ImportError as error:
    print(f"check_dxf.py: no ezdxf: {error}", file=sys.stderr)
    sys.exit(77)

NUMBER = r"-?\d+\.\d{4}"
ROW = re.compile(rf"^\s*(\d+)\s+({NUMBER})\s+({NUMBER})\s+({NUMBER})$")
HEAD = {
    "radius": "Radius of bolt circle = ",
    "diameter": "Bolt hole diameter = ",
    "x": "X offset of bolt circle center = ",
    "y": "Y offset of bolt circle center = ",
}


def read_report(path):
    with open(path, encoding="ascii", newline="") as report:
        lines = report.read().split("\r\n")
    head, rows = {}, []
    for line in lines:
        for key, start in HEAD.items():
            if line.startswith(start):
                head[key] = line[len(start):]
        match = ROW.match(line)
        if match:
            rows.append((int(match[1]), match[3], match[4]))
    return head, rows


# The most rows that the drawing puts in its table.
MOST_TABLE_HOLES = 100
TRUE_SIZE = "TRUE SIZE, PRINT AT 100 %"
NOT_TO_SCALE = "NOT TO SCALE"
TABLE_IN_REPORT = "X and Y of every hole: see the report"

SECTIONS = ["HEADER", "CLASSES", "TABLES", "BLOCKS", "ENTITIES", "OBJECTS"]


def check_structure(path, fault):
    """What ezdxf would mend on loading without a word: the sections, every
    object's handle (unique, below $HANDSEED), every owner and dictionary
    entry naming an object of the file, each entity owned by *Model_Space."""
    with open(path, encoding="cp1252") as stream:
        tags = list(ascii_tags_loader(stream))
    sections, objects = [], []  # objects: (section, type, handle, owner, name)
    section, seed, references = None, None, []
    for index, tag in enumerate(tags):
        if tag.code == 0 and tag.value == "SECTION":
            section = tags[index + 1].value
            sections.append(section)
        elif tag.code == 0 and tag.value not in ("ENDSEC", "ENDTAB", "EOF"):
            objects.append([section, tag.value, None, None, None])
        elif section == "HEADER":
            if tag.code == 5:
                seed = int(tag.value, 16)
        elif objects and tag.code in (5, 105) and objects[-1][2] is None:
            objects[-1][2] = tag.value
        elif objects and tag.code == 330 and objects[-1][3] is None:
            objects[-1][3] = tag.value
        elif objects and tag.code == 2 and objects[-1][4] is None:
            objects[-1][4] = tag.value
        if tag.code in (330, 350):
            references.append(tag.value)
    if sections != SECTIONS:
        fault(f"sections {sections}")
    if seed is None:
        fault("no $HANDSEED")
        seed = 0
    handles = set()
    for where, kind, handle, _, _ in objects:
        if handle is None or handle in handles or int(handle, 16) >= seed:
            fault(f"{where} {kind}: handle {handle} missing, repeated or not below the seed")
        handles.add(handle)
    for reference in references:
        if reference != "0" and reference not in handles:
            fault(f"a reference to {reference}, which is no object")
    model = [o[2] for o in objects if o[1] == "BLOCK_RECORD" and o[4] == "*Model_Space"]
    for where, kind, handle, owner, _ in objects:
        if where == "ENTITIES" and [owner] != model:
            fault(f"{kind} {handle} owned by {owner}, not *Model_Space {model}")


def four(value):
    """A number as the report prints it, to four decimals."""
    return f"{value:.4f}"


def main():
    if len(sys.argv) != 4:
        print("usage: check_dxf.py DXF REPORT INSUNITS", file=sys.stderr)
        return 2
    path, report_path, insunits = sys.argv[1], sys.argv[2], int(sys.argv[3])
    head, rows = read_report(report_path)
    faults = []

    def fault(text):
        faults.append(text)

    check_structure(path, fault)
    doc = ezdxf.readfile(path)
    auditor = doc.audit()
    for error in auditor.errors:
        fault(f"audit error: {error.message}")
    for fix in auditor.fixes:
        fault(f"audit fix: {fix.message}")
    if doc.dxfversion != "AC1015":
        fault(f"version {doc.dxfversion}, not AC1015")
    if doc.header.get("$INSUNITS") != insunits:
        fault(f"$INSUNITS {doc.header.get('$INSUNITS')}, not {insunits}")

    # ezdxf adds Defpoints to every drawing it reads; the file has none.
    with open(path, "rb") as raw:
        if b"\nDefpoints\r" in raw.read():
            fault("the file has a layer Defpoints")
    layers = sorted(layer.dxf.name for layer in doc.layers if layer.dxf.name != "Defpoints")
    if layers != sorted(["0", "HOLES", "CENTERS", "LAYOUT"]):
        fault(f"layers {layers}")

    by_layer = {"HOLES": [], "CENTERS": [], "LAYOUT": []}
    for entity in doc.modelspace():
        if entity.dxf.layer not in by_layer:
            fault(f"{entity.dxftype()} on layer {entity.dxf.layer}")
            continue
        by_layer[entity.dxf.layer].append(entity)
    for name in doc.layout_names():
        if name != "Model" and len(doc.layout(name)) != 0:
            fault(f"entities in layout {name}")

    hole_radius = abs(float(head["diameter"])) / 2
    circles = by_layer["HOLES"]
    points = by_layer["CENTERS"]
    expected_circles = len(rows) if hole_radius > 0 else 0
    if len(circles) != expected_circles or len(points) != len(rows):
        fault(f"{len(circles)} circles and {len(points)} points for {len(rows)} rows")
    for index, (number, x, y) in enumerate(rows):
        if index < len(circles) and expected_circles:
            circle = circles[index]
            place = (four(circle.dxf.center.x), four(circle.dxf.center.y))
            if circle.dxftype() != "CIRCLE" or place != (x, y):
                fault(f"hole {number}: {circle.dxftype()} at {place}, not ({x}, {y})")
            if four(2 * circle.dxf.radius) != four(2 * hole_radius):
                fault(f"hole {number}: radius {circle.dxf.radius}")
        if index < len(points):
            point = points[index]
            place = (four(point.dxf.location.x), four(point.dxf.location.y))
            if point.dxftype() != "POINT" or place != (x, y):
                fault(f"centre {number}: {point.dxftype()} at {place}, not ({x}, {y})")

    layout = by_layer["LAYOUT"]
    # The bolt circle comes before the texts, the datum symbol's circle at
    # X0 Y0 after the hole numbers.
    first_text = next((i for i, e in enumerate(layout) if e.dxftype() == "TEXT"), len(layout))
    bolt = [e for e in layout[:first_text] if e.dxftype() == "CIRCLE"]
    datum = [e for e in layout[first_text:] if e.dxftype() == "CIRCLE"]
    solids = [e for e in layout if e.dxftype() == "SOLID"]
    lines = [e for e in layout if e.dxftype() == "LINE"]
    texts = [e for e in layout if e.dxftype() == "TEXT"]
    radius = abs(float(head["radius"]))
    if len(bolt) != (1 if radius > 0 else 0):
        fault(f"{len(bolt)} bolt circles")
    for circle in bolt:
        place = (four(circle.dxf.center.x), four(circle.dxf.center.y))
        if place != (head["x"], head["y"]) or four(circle.dxf.radius) != four(radius):
            fault(f"bolt circle at {place}, radius {circle.dxf.radius}")
    if len(lines) != 4:
        fault(f"{len(lines)} lines for the centre's cross and the axes")
    if lines and [line.dxf.color for line in lines] != [6, 6, 256, 256]:
        fault(f"the cross and the axes in colours {[l.dxf.color for l in lines]}")
    centre = (float(head["x"]), float(head["y"]))
    for index, line in enumerate(lines[0:2]):
        start, end = line.dxf.start, line.dxf.end
        middle = ((start.x + end.x) / 2, (start.y + end.y) / 2)
        along = abs(end.x - start.x) if index == 0 else abs(end.y - start.y)
        if (four(middle[0]), four(middle[1])) != (head["x"], head["y"]) or along <= 2 * radius:
            fault(f"axis {'XY'[index]} from {start} to {end}")
    words = [text.dxf.text for text in texts]
    numbers = words[: len(rows)]
    if numbers != [str(number) for number, _, _ in rows]:
        fault(f"hole numbers {numbers[:5]}... for {len(rows)} rows")
    # The lines through the centre are the axes where the centre is X0 Y0,
    # else its centre lines.
    names = texts[len(rows) : len(rows) + 2]
    at_origin = centre == (0.0, 0.0)
    expected_names = ["X", "Y"] if at_origin else ["CL", "CL"]
    if [t.dxf.text for t in names] != expected_names:
        fault(f"the lines' names {[t.dxf.text for t in names]}, not {expected_names}")
    elif names[0].dxf.align_point.x <= centre[0] + radius or (
        names[1].dxf.align_point.y <= centre[1] + radius
    ):
        fault("the lines' names are not beyond the circle")
    after = len(rows) + 2
    # X0 Y0: a circle there with two quarters filled and its label, or a
    # note that says where it lies.
    if datum:
        marked = datum[0].dxf.center
        if len(datum) != 1 or (marked.x, marked.y) != (0.0, 0.0) or len(solids) != 6:
            fault(f"{len(datum)} datum circles at {marked} with {len(solids)} solids")
        if words[after : after + 1] != ["X0 Y0"]:
            fault(f"the datum's label {words[after : after + 1]}")
        after += 1
    elif solids:
        fault(f"{len(solids)} solids without the datum symbol")
    scale_words = words[after : after + 1]
    if scale_words != [NOT_TO_SCALE if insunits == 0 else TRUE_SIZE]:
        fault(f"the scale's words {scale_words} for $INSUNITS {insunits}")
    # The rest as the words say, so that the table is still read.
    notes = [TRUE_SIZE, "Page: "] if scale_words == [TRUE_SIZE] else [NOT_TO_SCALE]
    if len(rows) > MOST_TABLE_HOLES:
        notes.append(TABLE_IN_REPORT)
    if not datum:
        notes.append("X0 Y0 lies off the drawing, ")
    found = words[after : after + len(notes)]
    if len(found) != len(notes) or not all(w.startswith(n) for w, n in zip(found, notes)):
        fault(f"the notes {found}, not {notes}")

    # The table: texts right-aligned at their second point, each starting at
    # its first, as a reader that ignores the alignment places it.
    table = texts[after + len(notes) :]
    if len(rows) > MOST_TABLE_HOLES:
        if table:
            fault(f"{len(table)} texts where the table is left out")
    elif rows:
        cells = [t.dxf.text for t in table]
        triples = [tuple(cells[i : i + 3]) for i in range(0, len(cells), 3)]
        read_back = [t for t in triples if t != ("HOLE", "X", "Y")]
        if len(cells) % 3 or read_back != [(str(n), x, y) for n, x, y in rows]:
            fault(f"the table {read_back[:3]}... is not the report's {rows[:3]}...")
        # Right-aligned at their second points, each starting to the right of
        # the pattern and before its second point.
        right = max(
            [centre[0] + radius]
            + [float(x) + hole_radius for _, x, _ in rows]
            + [names[0].dxf.align_point.x if names else centre[0]]
        )
        for text in table:
            start = text.dxf.insert.x
            if text.dxf.halign != 2 or start <= right or start >= text.dxf.align_point.x:
                fault(f"table cell {text.dxf.text!r} at {start}, not right of {right}")
                break
    elif table:
        fault(f"a table of {len(table)} texts for no rows")
    if len(bolt) + len(datum) + len(solids) + len(lines) + len(texts) != len(layout):
        fault("other entities on LAYOUT")

    # Everything within the extents, and with a unit the extents on the
    # paper, a page's margin clear of its edges.
    low, high = doc.header.get("$EXTMIN"), doc.header.get("$EXTMAX")
    if low is None or high is None:
        fault("no $EXTMIN or $EXTMAX")
    else:
        def outside(x, y, reach=0.0):
            slack = 1e-9 * max(1.0, abs(x), abs(y))
            return (x - reach < low[0] - slack or x + reach > high[0] + slack
                    or y - reach < low[1] - slack or y + reach > high[1] + slack)
        for entity in doc.modelspace():
            kind = entity.dxftype()
            if kind == "CIRCLE" and outside(entity.dxf.center.x, entity.dxf.center.y, entity.dxf.radius):
                fault(f"a circle beyond the extents at {entity.dxf.center}")
            elif kind == "TEXT" and outside(entity.dxf.insert.x, entity.dxf.insert.y):
                fault(f"text {entity.dxf.text!r} beyond the extents at {entity.dxf.insert}")
        if doc.header.get("$INSUNITS") != 0:
            paper_low, paper_high = doc.header.get("$PLIMMIN"), doc.header.get("$PLIMMAX")
            margin = 10.0 if doc.header.get("$INSUNITS") == 4 else 10.0 / 25.4
            if (paper_low is None or paper_high is None
                    or low[0] < paper_low[0] + margin or low[1] < paper_low[1] + margin
                    or high[0] > paper_high[0] - margin or high[1] > paper_high[1] - margin):
                fault(f"the extents {low} {high} not within the paper {paper_low} {paper_high}")

    for text in faults[:20]:
        print(f"{path}: {text}", file=sys.stderr)
    if faults:
        return 1
    print(f"{path}: {len(rows)} holes as in {report_path}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
