"""Writes drawings with ezdxf as it writes them unless asked otherwise (the
header's extents left "not computed", 1e+20 and -1e+20) into the folder
named on the command line, for the DXF reader's peer test. Each is a
long-arm pantograph: a zigzag of four loops, in millimetres.

  pantograph.dxf          100 x 245 mm from the origin, one LWPOLYLINE (R2000)
  far_lines.dxf           500 x 245 mm from x = 4,500 mm, LINEs (R12)
  closed.dxf              100 x 245 mm at x = -1,000 mm, closed POLYLINE (R12)

and drawings whose first entity starts at the origin, as CAD drawings
often do:

  origin_lines_<v>.dxf    250 x 100 mm, LINEs, in every version ezdxf writes
  origin_polyline.dxf     250 x 100 mm, one POLYLINE (R12)
  origin_lwpolyline.dxf   250 x 100 mm, one LWPOLYLINE (R2018)
  origin_l.dxf            10 x 10 mm, two joining LINEs (0,0)-(10,0)-(10,10)
"""
import os
import sys

import ezdxf

VERSIONS = ("R12", "R2000", "R2004", "R2007", "R2010", "R2013", "R2018")


def zigzag(x0, width, height):
    return [(x0 + width * k / 8, 0 if k % 2 == 0 else height) for k in range(9)]


def add_lines(msp, corners):
    for start, end in zip(corners, corners[1:]):
        msp.add_line(start, end)


def main(folder):
    doc = ezdxf.new("R2000")
    doc.modelspace().add_lwpolyline(zigzag(0, 100, 245))
    doc.saveas(os.path.join(folder, "pantograph.dxf"))

    doc = ezdxf.new("R12")
    add_lines(doc.modelspace(), zigzag(4500, 500, 245))
    doc.saveas(os.path.join(folder, "far_lines.dxf"))

    doc = ezdxf.new("R12")
    doc.modelspace().add_polyline2d(zigzag(-1000, 100, 245), close=True)
    doc.saveas(os.path.join(folder, "closed.dxf"))

    for version in VERSIONS:
        doc = ezdxf.new(version)
        add_lines(doc.modelspace(), zigzag(0, 250, 100))
        doc.saveas(os.path.join(folder, "origin_lines_%s.dxf" % version))

    doc = ezdxf.new("R12")
    doc.modelspace().add_polyline2d(zigzag(0, 250, 100))
    doc.saveas(os.path.join(folder, "origin_polyline.dxf"))

    doc = ezdxf.new("R2018")
    doc.modelspace().add_lwpolyline(zigzag(0, 250, 100))
    doc.saveas(os.path.join(folder, "origin_lwpolyline.dxf"))

    doc = ezdxf.new("R12")
    add_lines(doc.modelspace(), [(0, 0), (10, 0), (10, 10)])
    doc.saveas(os.path.join(folder, "origin_l.dxf"))


if __name__ == "__main__":
    main(sys.argv[1])
