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

// Sets key in section to value, leaving every other line of the file as it stands (a value
// typed by hand is never rewritten); the key goes at the end of its section, the section at
// the end of the file when missing. The value is quoted and escaped as the reader above
// unquotes it. AppError 70 when the file cannot be written.
void setValue(const QString& iniPath, const QString& section, const QString& key, const QString& value);

}  // namespace ini
