#pragma once
// The one conversion between the Windows-1252 bytes the programs keep and the QString
// a widget shows.
#include <QString>
#include <string>
#include <string_view>

namespace plat {

QString toQString(std::string_view cp1252);
std::string fromQString(const QString& text);  // characters without a 1252 byte become '?'

}  // namespace plat
