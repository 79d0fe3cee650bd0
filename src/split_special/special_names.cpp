/*
 * Builds a client's output path from a code read off a print file; an empty result sends the
 * caller's text to the shared local file.
 */
#include "split_special/special_names.h"

#include "frame/run_state.h"
#include "platform/text.h"

namespace split_special {

QString ownFile(const RunState& rs, QByteArrayView code, const QString& extension) {
    const QString part = text::fromLatin1(text::withoutPathCharacters(text::trimBlanks(code)));
    if (!text::isFileNamePart(part))
        return {};
    return rs.OutFolder + rs.FilePrefix + QStringLiteral("_") + part + extension;
}

}  // namespace split_special
