#pragma once
// The installed family that stands in for a Windows face name ("Arial" is
// Liberation Sans, "MS Sans Serif" the default user-interface font); empty
// when none does. Every Qt surface selects faces through it. Answers are
// kept until the installed fonts change.
#include <QFont>
#include <QString>
#include <string>

QString ResolveFontFamily(const std::string& face);

// Drops the kept answers; adding or removing fonts calls it.
void ForgetResolvedFontFamilies();

struct SurfaceState;

// The font a surface's state selects: its face, its size (at least a point
// so an empty size still measures), underline and font merging.
QFont SurfaceFont(const SurfaceState& state);
