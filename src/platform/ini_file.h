#pragma once
// Reads one value of an ini file as its line holds it. The platform's settings reader turns an
// unquoted text with a comma into a list and drops the blanks around the comma; a firm name
// such as "Kapoor, Shah & Co." or a password must come back exactly.
#include <QString>

#include <optional>

namespace ini {

// The value of key in section, both matched without regard to case; a value the settings
// writer quoted is unquoted and unescaped. nullopt when the file, section or key is missing.
std::optional<QString> value(const QString& iniPath, const QString& section, const QString& key);

}  // namespace ini
