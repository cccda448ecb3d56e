// The three event sounds: short 16-bit mono PCM WAV files. Sound 1 is played
// and waited for on every click, so it lasts well under a tenth of a second.
#include <QDir>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <numbers>
#include <string>
#include <vector>

#include "procedural.h"
#include "resource_writers.h"

namespace {

constexpr int kRate = 22050;

void Put16(std::string& out, std::uint16_t v) {
  out += static_cast<char>(v & 0xFF);
  out += static_cast<char>(v >> 8);
}
void Put32(std::string& out, std::uint32_t v) {
  Put16(out, static_cast<std::uint16_t>(v & 0xFFFF));
  Put16(out, static_cast<std::uint16_t>(v >> 16));
}

std::string WavFile(const std::vector<double>& samples) {
  const auto data_bytes = static_cast<std::uint32_t>(samples.size() * 2);
  std::string out = "RIFF";
  Put32(out, 36 + data_bytes);
  out += "WAVEfmt ";
  Put32(out, 16);
  Put16(out, 1);  // PCM
  Put16(out, 1);  // mono
  Put32(out, kRate);
  Put32(out, kRate * 2);
  Put16(out, 2);
  Put16(out, 16);
  out += "data";
  Put32(out, data_bytes);
  for (const double s : samples) {
    const auto value = static_cast<std::int16_t>(std::lround(std::clamp(s, -1.0, 1.0) * 32767));
    Put16(out, static_cast<std::uint16_t>(value));
  }
  return out;
}

// A tone whose frequency glides from `from` to `to`, with a short attack and
// an exponential decay.
std::vector<double> Tone(double seconds, double from, double to, double decay, double level) {
  const int count = static_cast<int>(seconds * kRate);
  std::vector<double> samples(static_cast<std::size_t>(count));
  double phase = 0;
  for (int i = 0; i < count; ++i) {
    const double t = static_cast<double>(i) / kRate;
    const double frequency = from + (to - from) * t / seconds;
    phase += 2 * std::numbers::pi * frequency / kRate;
    const double attack = std::min(1.0, t / 0.002);
    const double release = std::min(1.0, (seconds - t) / 0.004);  // no click at the end
    samples[static_cast<std::size_t>(i)] = level * attack * release * std::exp(-t / decay) * std::sin(phase);
  }
  return samples;
}

std::vector<double> Mixed(std::vector<double> a, const std::vector<double>& b) {
  if (a.size() < b.size()) a.resize(b.size());
  for (std::size_t i = 0; i < b.size(); ++i) a[i] += b[i];
  return a;
}

bool Save(const QDir& folder, const char* name, const std::vector<double>& samples) {
  const std::string path = folder.filePath(QString::fromLatin1(name)).toStdString();
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  const std::string bytes = WavFile(samples);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  if (out) return true;
  std::fprintf(stderr, "cannot write %s\n", path.c_str());
  return false;
}

}  // namespace

bool WriteSounds(const std::string& sounds_folder) {
  const QDir folder(QString::fromStdString(sounds_folder));
  if (!QDir().mkpath(folder.path())) return false;
  // 1: a soft wooden click; 2: a two-note chime; 3: a short falling glide.
  const std::vector<double> click = Mixed(Tone(0.035, 1900, 1500, 0.006, 0.35), Tone(0.035, 950, 900, 0.010, 0.20));
  const std::vector<double> chime = Mixed(Tone(0.22, 660, 660, 0.08, 0.25), Tone(0.22, 990, 990, 0.05, 0.15));
  const std::vector<double> glide = Tone(0.09, 900, 520, 0.04, 0.30);
  return Save(folder, "Tolvarenne1.wav", click) && Save(folder, "Tolvarenne2.wav", chime) &&
         Save(folder, "Tolvarenne3.wav", glide);
}
