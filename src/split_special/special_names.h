#pragma once
// Output files named after a code read from a print file.
#include <QByteArrayView>
#include <QString>

struct RunState;

namespace split_special {

// OutFolder + FilePrefix + "_" + the code + the extension, the code trimmed and without path
// characters; empty when what is left is empty or holds anything but letters, digits and "-"
// (its text then goes to the shared local file).
QString ownFile(const RunState& rs, QByteArrayView code, const QString& extension = QStringLiteral(".PRN"));

}  // namespace split_special
