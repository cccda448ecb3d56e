#pragma once
// The installed family that stands in for a Windows face name ("Arial" is
// Liberation Sans, "MS Sans Serif" the default user-interface font); empty
// when none does. Every Qt surface selects faces through it.
#include <QString>
#include <string>

QString ResolveFontFamily(const std::string& face);
