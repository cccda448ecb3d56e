// Writes the floss tables of the program's Floss folder from the project's
// source data (data/floss/*.csv, data/floss/brands.tsv):
//   make_floss_tables <data folder> <Floss folder>
//
// Choices the table layouts leave to us:
// - DmcFls1.tbl: the five colours of a record are all the thread's colour (we
//   know no other renderings of a thread), the search count covers every
//   record, and no skipped block is written.
// - DmcFls2.tbl names a thread by a 16-bit code; the numbers with a leading
//   zero (01..09) have no code of their own and stay unnamed there.
// - DmcFls3.tbl: the highest code, then one 40-byte record per code 0..that
//   (colour, number in 5 characters, name in 31, blank-padded). Code n is the
//   n+1-th thread of dmc.csv; the highest code is a 16-bit number.
// - Numbered brand tables hold 16-bit numbers: Madeira's named threads
//   (Black, Ecru, White) cannot be stored there and are left out.
// - Brands we have no colour data for get a valid, empty table; so does the
//   brand alias table.
// - AcadFls1.tbl: the program's built-in AutoCAD colour index 1..255.
// - Palettes/<brand code>.plx for the brands we have colours of: the three
//   leading bytes are "PLX", the display name is the brand's short name, the
//   two blocks are empty, and every thread number is stored as text.
//   BRP.plx holds the Brother threads of the program's own machine thread
//   chart (its first variant), for the custom colours of machine designs.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "formats/embroidery/machine_thread_charts.h"
#include "model/aci_colour_table.h"

namespace fs = std::filesystem;

namespace {

struct Thread {
  std::string number;
  std::string name;
  int red = 0, green = 0, blue = 0;
};

struct Brand {
  std::string code;
  int maker = 0, product = 0, brand = 0;
  std::string description;
  std::string short_name;
};

std::vector<std::string> Split(const std::string& line, char separator) {
  std::vector<std::string> fields;
  std::string field;
  std::istringstream in(line);
  while (std::getline(in, field, separator)) fields.push_back(field);
  if (!line.empty() && line.back() == separator) fields.emplace_back();
  return fields;
}

std::vector<std::string> DataLines(const fs::path& path) {
  std::ifstream in(path);
  if (!in) throw std::runtime_error("cannot read " + path.string());
  std::vector<std::string> lines;
  std::string line;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty() || line[0] == '#') continue;
    lines.push_back(line);
  }
  return lines;
}

std::vector<Thread> ReadThreads(const fs::path& path) {
  std::vector<Thread> threads;
  const auto lines = DataLines(path);
  for (std::size_t i = 1; i < lines.size(); ++i) {  // line 0 is the heading
    const auto f = Split(lines[i], ',');
    if (f.size() != 5) throw std::runtime_error("bad line in " + path.string() + ": " + lines[i]);
    threads.push_back({f[0], f[1], std::stoi(f[2]), std::stoi(f[3]), std::stoi(f[4])});
  }
  return threads;
}

std::vector<Brand> ReadBrands(const fs::path& path) {
  std::vector<Brand> brands;
  for (const auto& line : DataLines(path)) {
    const auto f = Split(line, '\t');
    if (f.size() != 6) throw std::runtime_error("bad line in " + path.string() + ": " + line);
    brands.push_back({f[0], std::stoi(f[1]), std::stoi(f[2]), std::stoi(f[3]), f[4], f[5]});
  }
  return brands;
}

// The tables hold Windows-1252; the source data is UTF-8 within Latin-1.
std::string ToWindows1252(const std::string& utf8) {
  std::string out;
  for (std::size_t i = 0; i < utf8.size(); ++i) {
    const auto c = static_cast<unsigned char>(utf8[i]);
    if (c < 0x80) {
      out += static_cast<char>(c);
    } else if ((c & 0xE0) == 0xC0 && i + 1 < utf8.size()) {
      const int code = ((c & 0x1F) << 6) | (static_cast<unsigned char>(utf8[++i]) & 0x3F);
      out += code >= 0xA0 && code <= 0xFF ? static_cast<char>(code) : '?';
    } else {
      throw std::runtime_error("text outside Latin-1: " + utf8);
    }
  }
  return out;
}

class Output {
 public:
  void U8(int v) { bytes_ += static_cast<char>(v & 0xFF); }
  void I16(int v) {
    if (v < -32768 || v > 32767) throw std::runtime_error("value beyond 16 bits");
    U8(v);
    U8(v >> 8);
  }
  void I32(std::int32_t v) {
    for (int i = 0; i < 4; ++i) U8(static_cast<int>(static_cast<std::uint32_t>(v) >> (8 * i)));
  }
  void Text16(const std::string& utf8) {
    const std::string t = ToWindows1252(utf8);
    I16(static_cast<int>(t.size()));
    bytes_ += t;
  }
  void Text8(const std::string& utf8) {
    const std::string t = ToWindows1252(utf8);
    if (t.size() > 255) throw std::runtime_error("text beyond 255 bytes");
    U8(static_cast<int>(t.size()));
    bytes_ += t;
  }
  void Padded(const std::string& utf8, std::size_t width) {
    std::string t = ToWindows1252(utf8).substr(0, width);
    t.resize(width, ' ');
    bytes_ += t;
  }
  // Written beside the target and renamed over it when complete.
  void Save(const fs::path& path) const {
    const fs::path temp = path.string() + ".tmp";
    {
      std::ofstream out(temp, std::ios::binary | std::ios::trunc);
      out.write(bytes_.data(), static_cast<std::streamsize>(bytes_.size()));
      if (!out) throw std::runtime_error("cannot write " + temp.string());
    }
    fs::rename(temp, path);
  }

 private:
  std::string bytes_;
};

std::int32_t Rgb(int r, int g, int b) { return r | (g << 8) | (b << 16); }

int Channel(double value) {
  const double rounded = std::nearbyint(value);  // halves to even
  return rounded < 0 ? 0 : (rounded > 255 ? 255 : static_cast<int>(rounded));
}

void WriteDmcTable(const std::vector<Thread>& dmc, const fs::path& out) {
  Output o;
  o.I16(static_cast<int>(dmc.size()));
  o.I16(static_cast<int>(dmc.size()));  // every record is searched
  o.I16(0);
  o.I16(0);
  for (const Thread& t : dmc) {
    for (int i = 0; i < 5; ++i) o.I32(Rgb(t.red, t.green, t.blue));
    o.Text16(t.number);
    o.U8(Channel(0.299 * t.red + 0.587 * t.green + 0.114 * t.blue));
    o.U8(Channel(-0.168736 * t.red - 0.331264 * t.green + 0.5 * t.blue + 128));
    o.U8(Channel(0.5 * t.red - 0.418688 * t.green - 0.081312 * t.blue + 128));
  }
  o.Save(out / "DmcFls1.tbl");
}

// The 16-bit code of a DMC number, -1 when it has none.
int DmcCode(const std::string& number) {
  if (number == "Blanc") return 2;
  if (number == "B5200") return 3;
  if (number == "Ecru") return 4;
  if (number.size() > 1 && number[0] == 'E' && number.find_first_not_of("0123456789", 1) == std::string::npos) {
    return 8192 + std::stoi(number.substr(1));
  }
  if (number.empty() || number[0] == '0' || number.find_first_not_of("0123456789") != std::string::npos) return -1;
  const int code = std::stoi(number);
  return code >= 5 && code <= 8192 ? code : -1;
}

void WriteDmcNames(const std::vector<Thread>& dmc, const fs::path& out) {
  std::vector<std::pair<int, std::string>> names;
  for (const Thread& t : dmc) {
    const int code = DmcCode(t.number);
    if (code >= 0) names.emplace_back(code, t.name);
  }
  Output o;
  o.I16(static_cast<int>(names.size()));
  for (const auto& [code, name] : names) {
    o.I16(code);
    o.Text8(name);
  }
  o.Save(out / "DmcFls2.tbl");
}

void WriteDmcCodes(const std::vector<Thread>& dmc, const fs::path& out) {
  constexpr std::size_t kHighestCode = 32767;
  if (dmc.empty() || dmc.size() - 1 > kHighestCode) throw std::runtime_error("DMC code table size");
  Output o;
  o.I16(static_cast<int>(dmc.size()) - 1);
  for (const Thread& t : dmc) {
    o.I32(Rgb(t.red, t.green, t.blue));
    o.Padded(t.number, 5);
    o.Padded(t.name, 31);
  }
  o.Save(out / "DmcFls3.tbl");
}

void WriteNumberedTable(const std::vector<Thread>& threads, const fs::path& file) {
  std::vector<const Thread*> kept;
  for (const Thread& t : threads) {
    if (!t.number.empty() && t.number.find_first_not_of("0123456789") == std::string::npos &&
        std::stoi(t.number) <= 32767) {
      kept.push_back(&t);
    }
  }
  Output o;
  o.I16(static_cast<int>(kept.size()));
  for (const Thread* t : kept) {
    o.I16(std::stoi(t->number));
    o.Text8(t->name);
  }
  o.Save(file);
}

void WritePalette(const std::vector<Thread>& threads, const std::string& display_name, const fs::path& file) {
  if (threads.size() > 32767) throw std::runtime_error("palette beyond 16 bits");
  Output o;
  for (const char c : std::string("PLX")) o.U8(c);
  o.Text8(display_name);
  o.I16(0);
  o.I16(0);
  o.I16(static_cast<int>(threads.size()));
  for (const Thread& t : threads) {
    const std::string number = ToWindows1252(t.number);
    if (number.empty() || number.size() > 63) throw std::runtime_error("thread number length: " + t.number);
    o.U8(0xC0 | static_cast<int>(number.size()));  // tag: a text of that many characters
    for (const char c : number) o.U8(c);
    o.Text8(t.name);
    o.I32(Rgb(t.red, t.green, t.blue));
  }
  o.Save(file);
}

void WriteEmptyTable(const fs::path& file) {
  Output o;
  o.I16(0);
  o.Save(file);
}

void WriteBrands(const std::vector<Brand>& brands, const fs::path& out) {
  Output o;
  o.I16(static_cast<int>(brands.size()));
  for (const Brand& b : brands) {
    o.Text16(b.code);
    o.U8(b.maker);
    o.U8(b.product);
    o.U8(b.brand);
    o.Text16(b.description);
    o.Text16(b.short_name);
  }
  o.Save(out / "PalKeys.tbl");
}

void WriteAciColours(const fs::path& out) {
  Output o;
  for (int i = 1; i <= kAciColourCount; ++i) o.I32(kBuiltInAciColours[static_cast<std::size_t>(i)]);
  o.Save(out / "AcadFls1.tbl");
}

// The Brother threads 1..61 of the built-in chart.
std::vector<Thread> BrotherThreads() {
  FillBrotherChart(0);
  std::vector<Thread> threads;
  for (std::size_t i = 1; i < MachineThreadChart().size(); ++i) {
    const MachineThreadEntry& entry = MachineThreadChart()[i];
    if (entry.Code == 0) break;
    threads.push_back({std::to_string(entry.Code), entry.Name, RedOf(entry.Rgb), GreenOf(entry.Rgb), BlueOf(entry.Rgb)});
  }
  return threads;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "usage: make_floss_tables <data folder> <Floss folder>\n";
    return 2;
  }
  try {
    const fs::path data = argv[1];
    const fs::path out = argv[2];
    fs::create_directories(out);
    const auto dmc = ReadThreads(data / "dmc.csv");
    const auto anchor = ReadThreads(data / "anchor.csv");
    const auto madeira = ReadThreads(data / "madeira.csv");
    WriteDmcTable(dmc, out);
    WriteDmcNames(dmc, out);
    WriteDmcCodes(dmc, out);
    WriteNumberedTable(anchor, out / "AncFls1.tbl");
    WriteNumberedTable(madeira, out / "MadFls1.tbl");
    fs::create_directories(out / "Palettes");
    WritePalette(dmc, "DMC", out / "Palettes" / "DMC.plx");
    WritePalette(anchor, "Anchor", out / "Palettes" / "ANC.plx");
    WritePalette(madeira, "Madeira", out / "Palettes" / "MAD.plx");
    WritePalette(BrotherThreads(), "Brother", out / "Palettes" / "BRP.plx");
    for (const char* empty : {"JpcFls1.tbl", "AnwFls1.tbl", "DmlFls1.tbl", "AppFls1.tbl", "RajFls1.tbl", "SwpMap1.tbl"}) {
      WriteEmptyTable(out / empty);
    }
    WriteBrands(ReadBrands(data / "brands.tsv"), out);
    WriteAciColours(out);
  } catch (const std::exception& e) {
    std::cerr << "make_floss_tables: " << e.what() << "\n";
    return 1;
  }
  return 0;
}
