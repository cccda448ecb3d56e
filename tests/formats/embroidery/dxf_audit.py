"""Reads each drawing named on the command line with ezdxf, audits it and
prints what the DXF writer's peer test checks, one fact per line:

  file <path>
  unreadable <reason>          (instead of the rest)
  errors <count>               (the audit's errors, each then as "error ...")
  lines <count>
  layer <colour> <name>
  outside <count>              (LINE ends outside $EXTMIN/$EXTMAX by more
                                than 0.05 mm in the drawing's units)
  span <width> <height>        (of the LINE ends, in the drawing's units)
  text <value>
"""
import sys

import ezdxf


def check(path):
    print("file", path)
    try:
        doc = ezdxf.readfile(path)
    except Exception as error:  # any failure to read is the finding
        print("unreadable", type(error).__name__, str(error).replace("\n", " "))
        return
    auditor = doc.audit()
    print("errors", len(auditor.errors))
    for entry in auditor.errors:
        print("error", entry.code, str(entry.message).replace("\n", " "))
    msp = doc.modelspace()
    lines = msp.query("LINE")
    print("lines", len(lines))
    for layer in doc.layers:
        print("layer", layer.dxf.color, layer.dxf.name)
    inches = doc.header.get("$LUNITS", 2) in (3, 4)
    allowed = 0.05 / 25.4 if inches else 0.05

    def within(value, low, high):
        # Both numbers were single precision: a few of their last digits
        # are noise at large values.
        slack = allowed + 1e-6 + 2.5e-7 * max(abs(low), abs(high))
        return low - slack <= value <= high + slack

    low = doc.header["$EXTMIN"]
    high = doc.header["$EXTMAX"]
    outside = 0
    for line in lines:
        for point in (line.dxf.start, line.dxf.end):
            if not (within(point.x, low[0], high[0]) and within(point.y, low[1], high[1])):
                outside += 1
    print("outside", outside)
    ends = [point for line in lines for point in (line.dxf.start, line.dxf.end)]
    if ends:
        xs = [point.x for point in ends]
        ys = [point.y for point in ends]
        print("span", max(xs) - min(xs), max(ys) - min(ys))
    for text in msp.query("TEXT"):
        print("text", text.dxf.text)


def main():
    for path in sys.argv[1:]:
        check(path)
    return 0


if __name__ == "__main__":
    sys.exit(main())
