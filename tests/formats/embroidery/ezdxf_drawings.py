"""Writes drawings with ezdxf as it writes them unless asked otherwise (the
header's extents left "not computed", 1e+20 and -1e+20) into the folder
named on the command line, for the DXF reader's peer test. Each is a
long-arm pantograph: a zigzag of four loops, in millimetres.

  pantograph.dxf   100 x 245 mm from the origin, one LWPOLYLINE (R2000)
  far_lines.dxf    500 x 245 mm from x = 4,500 mm, LINEs (R12)
  closed.dxf       100 x 245 mm at x = -1,000 mm, closed POLYLINE (R12)
"""
import os
import sys

import ezdxf


def zigzag(x0, width, height):
    return [(x0 + width * k / 8, 0 if k % 2 == 0 else height) for k in range(9)]


def main(folder):
    doc = ezdxf.new("R2000")
    doc.modelspace().add_lwpolyline(zigzag(0, 100, 245))
    doc.saveas(os.path.join(folder, "pantograph.dxf"))

    doc = ezdxf.new("R12")
    msp = doc.modelspace()
    corners = zigzag(4500, 500, 245)
    for start, end in zip(corners, corners[1:]):
        msp.add_line(start, end)
    doc.saveas(os.path.join(folder, "far_lines.dxf"))

    doc = ezdxf.new("R12")
    doc.modelspace().add_polyline2d(zigzag(-1000, 100, 245), close=True)
    doc.saveas(os.path.join(folder, "closed.dxf"))


if __name__ == "__main__":
    main(sys.argv[1])
