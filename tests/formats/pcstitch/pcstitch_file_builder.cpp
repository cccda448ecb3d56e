/*
 * Builds PCStitch pattern and border files in memory from plain structs, so that a reader can be
 * tried on exact bytes. Each Build overload writes the head text and then appends fields to one
 * ByteBuilder in file order; that order and the runs of zeros between fields are the layout, so a
 * changed length shifts all that follows. Versions 8, 9 and 10 share the colour and cell block
 * writers, while versions 4 and 5 to 7 have layouts of their own. Values are not checked, and
 * several optional counts replace the real ones, which allows files whose counts disagree with
 * their content.
 */
#include "pcstitch_file_builder.h"

namespace pcs {

namespace {

// Each block is a 32-bit length of 0 with nothing after it.
void PutEmptyBlock32(ByteBuilder& out, int blocks = 1) {
  for (int i = 0; i < blocks; ++i) out.U32(0);
}

void PutRgb(ByteBuilder& out, const std::array<std::int16_t, 3>& rgb) { out.I16(rgb[0]).I16(rgb[1]).I16(rgb[2]); }

void PutSizeAndTexts(ByteBuilder& out, const Pattern& p) {
  // Height comes before width here, the other way round than in the files of versions 5 to 7.
  out.I32(p.height).I32(p.width).I32(p.fabric_x).I32(p.fabric_y);
  for (const std::string& text : p.texts) out.Text32(text);
}

void PutHeaderTable(ByteBuilder& out, const Pattern& p) {
  out.I32(p.table_count);
  for (int k = 0; k < p.table_count; ++k) out.Zeros(12).Text32("table entry");
}

void PutColours(ByteBuilder& out, const Pattern& p, int version, int sub_version) {
  // The count can be set apart from the colours that follow, to make a file that promises more or
  // fewer than it has.
  out.I32(p.colour_count.value_or(static_cast<std::int32_t>(p.colours.size()))).Zeros(4);
  // The last colour has a different ending, which tells whether a list follows the colours, so its
  // writer must know which one is last.
  for (std::size_t i = 0; i < p.colours.size(); ++i)
    PutColour(out, p.colours[i], version, sub_version, i + 1 == p.colours.size(), p.colour_list_flag,
              p.colour_list_count);
}

void PutNote9(ByteBuilder& out, const std::string& text) {
  out.Text32(text);
  // An empty note ends right after its text. One with text is followed by 26 more bytes: 4 for the
  // block, 14 of zeros and 8 for two blocks.
  if (text.empty()) return;
  PutEmptyBlock32(out);
  out.Zeros(4 + 2 + 2 + 6);
  PutEmptyBlock32(out, 2);
}

void PutNote8(ByteBuilder& out, const std::string& text) {
  out.Text32(text);
  // Unlike a note of version 9, an empty one has this tail too: 4 + 1096 + 4 = 1104 bytes.
  PutEmptyBlock32(out);
  out.Zeros(1096);
  PutEmptyBlock32(out);
}

void PutObjects9(ByteBuilder& out, const Pattern& p) {
  out.I32(static_cast<std::int32_t>(p.objects.size()));
  for (const Object& object : p.objects) {
    out.Zeros(4).I32(object.type);
    PutEmptyBlock32(out);
    out.Text32(object.font).I32(object.x0).I32(object.y0).I32(object.w).I32(object.h);
    // Type 4 is a group: it has a list of members, each with its own content, where the other
    // types have 80 bytes and a single cell block.
    if (object.type == 4) {
      PutEmptyBlock32(out);
      out.Zeros(16);
      PutEmptyBlock32(out);
      out.Zeros(20).I32(static_cast<std::int32_t>(object.members.size()));
      for (const GroupMember& m : object.members) {
        out.I32(m.x).I32(m.y).I32(m.w).I32(m.h).Zeros(12).I32(m.kind);
        // A member of kind 13 has 20 plain bytes in place of a cell block.
        if (m.kind == 13) {
          out.Zeros(20);
        } else {
          PutBlock(out, m.block);
        }
      }
    } else {
      out.Zeros(80);
      PutBlock(out, object.block);
    }
  }
}

void PutObjects8(ByteBuilder& out, const Pattern& p) {
  out.I32(static_cast<std::int32_t>(p.objects.size()));
  for (const Object& object : p.objects) {
    out.I32(object.type);
    PutEmptyBlock32(out);
    out.Text32(object.font).Zeros(16).I32(static_cast<std::int32_t>(object.members8.size()));
    for (const Member8& m : object.members8) {
      out.I32(m.x).I32(m.v);
      // The upper 16 bits of v choose the form of the member. With 65535 they are 0, and size and
      // cell block follow; with 65536 they are 1, and 10 bytes follow instead. The cast makes the
      // shift well defined for a negative v, which counts as not zero.
      if ((static_cast<std::uint32_t>(m.v) >> 16) != 0) {
        out.Zeros(10);
      } else {
        out.I32(m.w).I32(m.h).Zeros(12);
        PutBlock(out, m.block);
      }
    }
  }
}

void PutTrailing(ByteBuilder& out, const Pattern& p) {
  out.I16(p.trailing);
  // With -1 more blocks follow; with other values the file ends after these two bytes.
  if (p.trailing != -1) return;
  out.Zeros(76).I32(static_cast<std::int32_t>(p.extra_blocks.size()));
  for (const ExtraBlock& extra : p.extra_blocks) {
    out.I32(extra.x0).I32(extra.y0).I32(extra.w).I32(extra.h).Zeros(16);
    PutBlock(out, extra.block);
  }
}

std::string Build9Or10(const Pattern& p, int version) {
  ByteBuilder out;
  PutHead(out, p.version);
  if (version == 10) {
    out.Zeros(8);
    PutEmptyBlock32(out);
    // Version 10 splits the table into two areas of 8 and 16 bytes an entry with a block between
    // them, where version 9 has one record with a text for each entry.
    out.Text32("PCStitch").I16(0).I16(0).I32(p.table_count).Zeros(8 * static_cast<std::size_t>(p.table_count));
    PutEmptyBlock32(out);
    out.Zeros(16 * static_cast<std::size_t>(p.table_count));
  } else {
    out.Zeros(4).Text32("PCStitch").Zeros(4).I16(0).I16(0).Zeros(2);
    PutHeaderTable(out, p);
  }
  out.I32(p.number).Zeros(4);
  PutSizeAndTexts(out, p);
  if (version == 10) PutEmptyBlock32(out);

  PutEmptyBlock32(out);
  // The colour takes the upper three bytes and leaves the lowest 0: 0x123456 is written as
  // 0x12345600. It must fit in 24 bits, as the shift drops what is above.
  out.Zeros(18).U32(p.fabric_colour << 8).Zeros(34);
  PutEmptyBlock32(out, 2);
  out.I16(p.g);
  PutEmptyBlock32(out);
  // The length depends on g: 28 bytes for 0 and 28 + 1324 = 1352 for -1. A g above 0 would make it
  // negative, and the cast would turn that into a huge size.
  out.Zeros(static_cast<std::size_t>(28 - 1324 * p.g));
  PutEmptyBlock32(out);
  out.Zeros(2);
  PutEmptyBlock32(out);
  out.Zeros(70 + 49);
  for (std::int32_t strands : p.default_strands) out.I32(strands);
  PutColours(out, p, version, 0);
  // The flag and the count were written with the last colour, so without colours there is no list.
  // Each entry takes 9 bytes, two empty blocks and a byte, and 4 bytes close the list.
  if (!p.colours.empty() && p.colour_list_flag != 0) {
    for (int k = 0; k < p.colour_list_count; ++k) {
      PutEmptyBlock32(out, 2);
      out.U8(0);
    }
    out.Zeros(4);
  }
  out.I32(static_cast<std::int32_t>(p.notes.size()));
  for (const std::string& note : p.notes) PutNote9(out, note);
  out.Zeros(version == 10 ? 40 : 36);
  PutBlock(out, p.block);
  PutObjects9(out, p);
  PutTrailing(out, p);
  return out.Data();
}

std::string Build8(const Pattern& p) {
  // The build number in the file, not the version digit, decides the layout. It is written before
  // the first field that depends on it.
  const int s = SubVersion(p.number);
  ByteBuilder out;
  PutHead(out, p.version);
  out.Zeros(4).Text32("PCStitch").Zeros(4).I16(0).I16(0).Zeros(2);
  PutHeaderTable(out, p);
  out.I32(p.number);
  // A number outside the known ranges ends the file here, which makes a pattern whose layout
  // cannot be told.
  if (s == 0) return out.Data();
  if (s >= 3) out.Zeros(4);
  PutSizeAndTexts(out, p);
  PutEmptyBlock32(out);
  out.Zeros(18).U32(p.fabric_colour << 8).Zeros(34);
  PutEmptyBlock32(out, 2);
  out.Zeros(2).Zeros(s == 1 ? 45 : 49);
  const auto& d = p.default_strands;
  out.I32(d[0]).I32(d[1]);
  // The list of default strands grows with the sub-version: two values in 1, five in 2, and a
  // further one from 3 on. Entry 5 is not written; 4 zero bytes stand between entries 4 and 6.
  if (s >= 2) out.I32(d[2]).I32(d[3]).I32(d[4]).Zeros(4);
  if (s >= 3) out.I32(d[6]);
  PutColours(out, p, 8, s);
  out.Zeros(2);
  if (s <= 3) {
    out.I32(static_cast<std::int32_t>(p.notes.size()));
    for (const std::string& note : p.notes) PutNote8(out, note);
    out.Zeros(32);
  } else if (s == 4) {
    out.I32(p.note_length);
    // A length of 0 leaves out the whole notes part, its count included. A positive length adds
    // that many bytes before the notes, and a negative one adds none but still writes the notes.
    if (p.note_length != 0) {
      out.Zeros(static_cast<std::size_t>(p.note_length > 0 ? p.note_length : 0));
      PutEmptyBlock32(out);
      out.U8(0).I32(static_cast<std::int32_t>(p.notes.size()));
      for (const std::string& note : p.notes) PutNote8(out, note);
    }
    out.Zeros(p.number == 80206 ? 28 : 32);
  } else {
    // Sub-version 5 writes no count in front of the notes, and their tail is shorter than in the
    // earlier ones: 4 + 14 + 8 = 26 bytes.
    for (const std::string& note : p.notes) {
      out.Text32(note);
      PutEmptyBlock32(out);
      out.Zeros(14);
      PutEmptyBlock32(out, 2);
    }
    // Normally repeats the width and is followed by 16 bytes. A value that differs from the width
    // is followed by 20, so four more bytes come before the cells.
    const std::int32_t v = p.width_check.value_or(p.width);
    out.Zeros(12).I32(v).Zeros(v == p.width ? 16 : 20);
  }
  PutBlock(out, p.block);
  PutObjects8(out, p);
  PutTrailing(out, p);
  return out.Data();
}

}  // namespace

int SubVersion(std::int32_t number) {
  // Numbers in the gaps, such as 80029 or 80104, belong to no range and give 0, for which Build8
  // stops after the number.
  if (number >= 80000 && number <= 80028) return 1;
  if (number >= 80100 && number <= 80103) return 2;
  if (number >= 80200 && number <= 80203) return 3;
  if (number >= 80204 && number <= 80206) return 4;
  if (number >= 80300 && number <= 80308) return 5;
  return 0;
}

void PutHead(ByteBuilder& out, char version) {
  // The version is a single character, with A for version 10, so the head is 23 bytes long in all
  // versions.
  out.Text("PCStitch ").Bytes(std::string(1, version)).Text(" Pattern File");
}

void PutBlock(ByteBuilder& out, const Block& block) {
  for (const Run& run : block.runs) {
    // A run without layers is written as -1, not 0. A set layer_count replaces the number but not
    // the layers themselves, so the two can be made to disagree. Each layer takes 14 bytes: 6 of
    // zeros, the colour and the kind.
    const std::int32_t layers =
        run.layer_count.value_or(run.layers.empty() ? -1 : static_cast<std::int32_t>(run.layers.size()));
    out.I32(run.count).I32(layers);
    for (const Layer& layer : run.layers) out.Zeros(6).I32(layer.colour).I32(layer.kind);
  }
  // The three lists are written even when empty, as a count of 0, so a block without any runs
  // still takes 12 bytes.
  out.I32(static_cast<std::int32_t>(block.back_stitches.size()));
  for (const BackStitch& b : block.back_stitches)
    out.I16(b.x1).I16(b.y1).I16(b.p1).I16(b.x2).I16(b.y2).I16(b.p2).I32(b.colour).I32(b.style).Zeros(4);
  out.I32(static_cast<std::int32_t>(block.knots.size()));
  for (const Point& k : block.knots) out.I16(k.x).I16(k.y).I16(k.p).Zeros(4).I32(k.colour).I32(k.style);
  out.I32(static_cast<std::int32_t>(block.beads.size()));
  for (const Point& b : block.beads) out.I16(b.x).I16(b.y).I16(b.p).Zeros(4).I32(b.colour);
}

void PutColour(ByteBuilder& out, const Colour& c, int version, int sub_version, bool last, std::int16_t list_flag,
               std::int16_t list_count) {
  PutEmptyBlock32(out, 2);
  // The flag must match the part written below: -1 announces the second colour of a blend, 0 means
  // that it is absent.
  out.Zeros(4).I16(c.blend ? -1 : 0);
  out.Text32(c.brand_code).Text32(c.number).Text32(c.brand_name).I32(c.source).Text32(c.name);
  PutRgb(out, c.rgb);
  out.Zeros(10);
  if (c.blend) {
    out.Zeros(4).Text32(c.blend_brand_code).Text32(c.blend_number);
    PutEmptyBlock32(out);
    out.Zeros(4).Text32(c.blend_name);
    PutRgb(out, c.blend_rgb);
    out.Zeros(10);
  }
  out.Zeros(8).I32(c.line_style).Zeros(4).I32(c.knot_style).Zeros(6).Text32(c.symbol_font).I32(c.symbol);
  // Eight equal groups of 42 + 4 + 4 = 50 bytes, 400 in all.
  for (int k = 0; k < 8; ++k) {
    out.Zeros(42);
    PutEmptyBlock32(out);
    out.Zeros(4);
  }
  out.Zeros(50);
  const auto& s = c.strands;
  if (version >= 9) {
    out.I32(s[0]).I32(s[1]).I32(s[2]).I32(s[3]).I32(s[4]).Zeros(4).I32(s[5]);
    // The last colour ends with 10 bytes, holding the flag and count of the list after the
    // colours, where the others end with 8. A wrong last would shift the rest of the file by two
    // bytes.
    if (last) {
      out.Zeros(4).I16(list_flag).I32(list_count);
    } else {
      out.Zeros(8);
    }
  } else if (sub_version >= 3) {
    // Sub-versions 1 and 2 end the record before the strands. From 3 on the gap before the last
    // strand value is 8 bytes, not 4 as in version 9, and the number of notes closes the record.
    out.I32(s[0]).I32(s[1]).I32(s[2]).I32(s[3]).I32(s[4]).Zeros(8).I32(s[5]).Zeros(2).I16(c.note_count);
  }
}

std::string Build(const Pattern& pattern) {
  if (pattern.version == '8') return Build8(pattern);
  // Any version other than 8 and A takes the layout of version 9, while the head keeps the
  // character given.
  return Build9Or10(pattern, pattern.version == 'A' ? 10 : 9);
}

}  // namespace pcs

namespace pcs {

namespace {

// A fixed text padded with blanks, as the version 7 writer pads them.
void PutFixed(ByteBuilder& out, const std::string& text, std::size_t width) {
  std::string padded = text;
  // The resize also cuts a longer text, so the field has the given width in either case and the
  // records keep their fixed size.
  padded.resize(width, ' ');
  out.Text(padded);
}

}  // namespace

std::string Build(const Pattern4& p) {
  ByteBuilder out;
  // One byte of value 4 can take the place of the 23-byte head text.
  if (p.leading_byte) {
    out.U8(4);
  } else {
    PutHead(out, p.version);
  }
  out.I16(p.height).I16(p.width).Zeros(2);
  out.I16(p.back_stitch_count.value_or(static_cast<std::int16_t>(p.back_stitches.size())));
  out.FixedText(p.notes, 255);
  // The table has 100 slots whatever the pattern uses. Missing ones are filled with a default
  // slot, and slots beyond 100 are left out.
  for (std::size_t k = 0; k < 100; ++k) {
    const Slot4 slot = k < p.slots.size() ? p.slots[k] : Slot4{};
    out.I32(slot.colour).I16(slot.number).Zeros(4).FixedText(slot.name, 25).I16(slot.symbol);
  }
  // Neither run list is preceded by a count, so the two follow each other with nothing in between
  // to mark the border.
  for (const Run4& run : p.colour_runs) out.U8(run.count).U8(run.value);
  for (const Run4& run : p.form_runs) out.U8(run.count).U8(run.value);
  for (const BackStitch4& b : p.back_stitches) out.I16(b.x1).I16(b.y1).I16(b.x2).I16(b.y2).I16(b.colour);
  out.I16(static_cast<std::int16_t>(p.overlays.size()));
  for (const Overlay4& o : p.overlays) out.I16(o.column).I16(o.row).U16(o.word);
  return out.Data();
}

std::string Build(const Pattern7& p) {
  const int version = p.version - '0';
  ByteBuilder out;
  PutHead(out, p.version);
  // Puts the number at offset 23 + 32 + 2 = 57 and the width at 57 + 4 + 195 + 4 + 4 = 264. The 4
  // zero bytes before the width, at 260, are where a version 7 file has its checksum.
  out.Text(std::string(32, ' ')).Zeros(2).I32(p.number).Zeros(195).I32(0).Zeros(4);
  out.I16(p.width).I16(p.height).I16(p.fabric_x).I16(p.fabric_y);
  if (version == 7) out.I32(p.fabric_colour);
  for (const std::string& text : p.texts) out.Text16(text);
  // A set colour_count replaces the real number, as in the later versions.
  const auto count = p.colour_count.value_or(static_cast<std::int16_t>(p.colours.size()));
  if (version == 7) {
    out.Text16(p.keywords).Text16(p.web_page).I16(p.default_cross).I16(p.default_back);
    out.Text("PCStitch Floss Palette!!!").I32(70013).I16(count);
  } else {
    out.Zeros(25);
    if (version == 5) {
      out.I16(count).Zeros(30);
    } else {
      out.I16(p.palette_kind);
      PutFixed(out, p.palette_brand_name, 30);
      PutFixed(out, p.palette_brand_code, 10);
      // Palette kind 2 brings 40 more bytes ahead of the colour count.
      if (p.palette_kind == 2) out.Zeros(40);
      out.I16(count);
    }
    out.Text16(p.symbol_font).Zeros(4);
  }
  for (const Colour7& c : p.colours) {
    // The records have a fixed size in each version: 89 bytes in 5, 169 in 6 and 250 in 7. Field
    // order and padding must add up to these, or the second colour would start at the wrong place.
    if (version == 5) {
      out.I32(c.rgb);
      PutFixed(out, c.number, 10);
      out.Zeros(20);
      PutFixed(out, c.name, 50);
      out.U8(c.symbol).I16(c.cross_strands).I16(c.back_strands);
    } else if (version == 6) {
      PutFixed(out, c.name, 30);
      out.I32(c.rgb);
      PutFixed(out, c.number, 10);
      out.Zeros(58).U8(c.symbol).I16(c.cross_strands).I16(c.back_strands).Zeros(32).U8(c.line_style).Zeros(29);
    } else {
      PutFixed(out, c.brand_code, 3);
      PutFixed(out, c.brand_name, 30);
      PutFixed(out, c.number, 10);
      PutFixed(out, c.name, 30);
      out.Zeros(4).I32(c.rgb);
      // The blend fields are there for each colour of version 7, blank when there is no blend,
      // whereas the later versions leave them out.
      PutFixed(out, c.blend_brand_code, 3);
      PutFixed(out, c.blend_brand_name, 30);
      PutFixed(out, c.blend_number, 10);
      PutFixed(out, c.blend_name, 30);
      out.Zeros(4).I32(c.blend_rgb);
      PutFixed(out, c.symbol_font, 30);
      out.Zeros(2).U8(c.symbol).Zeros(48).I16(c.cross_strands).I16(c.back_strands).U8(c.line_style).I16(c.source);
    }
  }
  // No count goes before the runs, unlike the lists below, which each start with a 32-bit one.
  for (const Run7& run : p.runs) out.I16(run.count).U16(run.word);
  out.I32(static_cast<std::int32_t>(p.partials.size()));
  for (const Partial7& part : p.partials) {
    out.I16(part.column).I16(part.row);
    for (std::uint16_t word : part.words) out.U16(word);
  }
  out.I32(static_cast<std::int32_t>(p.knots.size()));
  for (const Knot7& k : p.knots) {
    out.I16(k.x).I16(k.y).U8(k.index);
    // Only version 7 has a kind byte here; below, the style byte of a back stitch is missing in
    // version 5 alone.
    if (version == 7) out.U8(k.kind);
  }
  out.I32(static_cast<std::int32_t>(p.back_stitches.size()));
  for (const BackStitch7& b : p.back_stitches) {
    out.I16(b.x1).I16(b.y1).I16(b.p1).I16(b.x2).I16(b.y2).I16(b.p2).U8(b.index);
    if (version != 5) out.U8(b.style);
  }
  // Version 5 can add two lists at the end, for the knot kinds and line styles its other records
  // lack. In these knots the kind comes before the index, the reverse of the order above.
  if (version == 5 && p.version5_lists) {
    out.I32(p.knot_count_word.value_or(static_cast<std::int32_t>(p.extra_knots.size())));
    for (const Knot7& k : p.extra_knots) out.I16(k.x).I16(k.y).U8(k.kind).U8(k.index);
    out.I32(static_cast<std::int32_t>(p.styles.size()));
    for (const Style5& s : p.styles) out.I16(s.number).U8(s.style);
  }
  return out.Data();
}

std::string Build(const Border& border) {
  ByteBuilder out;
  out.Text(border.head).I32(border.number);
  // Numbers below 80000 take the older header, with 128 bytes and a text of 16-bit length. From
  // 80000 on the name has a 32-bit length and comes first.
  if (border.number < 80000) {
    out.Zeros(128).Text16(border.name);
  } else {
    out.Text32(border.name).Zeros(24).U32(0);
  }
  // The pattern goes in as ready bytes, a file of its own after the border header.
  return out.Bytes(border.pattern).Data();
}

}  // namespace pcs
