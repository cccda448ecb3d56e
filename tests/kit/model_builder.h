#pragma once
// Builds patterns in code for tests. The model starts as ResetPattern leaves
// it; every call adds to it and keeps the usage flags right.
#include <string>

#include "model/pattern_model.h"

class ModelBuilder {
 public:
  ModelBuilder();

  ModelBuilder& Chart(int width, int height);
  ModelBuilder& Embroidery(int width, int height);
  ModelBuilder& Quilt(int width, int height);
  ModelBuilder& Fabric(Color rgb);
  ModelBuilder& FabricCount(int x, int y);
  // Sets palette entry index (1..255), raising ColorCount to it.
  ModelBuilder& AddColor(int index, const std::string& brand, const std::string& number, Color rgb,
                         const std::string& name = "");
  ModelBuilder& Blend(int index, const std::string& brand, const std::string& number, Color rgb);
  ModelBuilder& Symbol(int index, int code, const std::string& font);
  // A full cross: all four quarters in one colour, form byte 0.
  ModelBuilder& Full(int x, int y, int color);
  ModelBuilder& Cell(int x, int y, const StitchCell& cell);
  ModelBuilder& Back(int x1, int y1, int x2, int y2, int color, int style = 0);
  ModelBuilder& Knot(int x, int y, int color, int style = 0);
  ModelBuilder& Bead(int x, int y, int color);
  ModelBuilder& Stitch(int x, int y, int color, int kind = 0);
  ModelBuilder& QuiltAt(int x, int y, bool jump = false);
  ModelBuilder& Mark(int x1, int y1, int x2, int y2, int kind);
  ModelBuilder& Block(const std::string& name, Color color, int x1, int y1, int x2, int y2);
  ModelBuilder& Texts(const std::string& title, const std::string& author, const std::string& notes = "");
  ModelBuilder& Identity(int family, int variant, float version_real, int version_number,
                         const std::string& version_text);

  PatternModel& Model() { return model_; }
  PatternModel Build() const { return model_; }

 private:
  void Use(int color, std::uint8_t flag);
  PatternModel model_;
};
