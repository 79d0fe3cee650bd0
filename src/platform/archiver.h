#pragma once
// The archiver: packs one file into an archive of its own, in the program's own process.
#include "platform/errors.h"

#include <QString>
#include <QTemporaryDir>

#include <optional>

namespace archiver {

// An archive that cannot be made for another reason than a missing file or folder, a refused
// permission or a full disk.
constexpr int PackFailed = 32201;
constexpr int NoPassword = 32202;  // a zipped send with an archive that would have no password

// Makes a fresh archive (replacing any file of that name) holding the file under its own name,
// deflated, and with a password protected by the traditional zip method that every client's
// zip program opens. An empty password gives an archive without one. The password's
// characters are taken one byte each (Latin-1); others are refused. Native paths.
// Errors: 53 / 76 for a missing file or folder, 70 refused, 61 disk full, PackFailed.
// Once the file is found, an old archive of that name is removed first, so that a failure
// never leaves a stale one behind. The archive is made in a private folder of the process
// (in the system's temporary folder) and put in place only when complete: a pack killed
// meanwhile leaves nothing in the archive's folder (what it left in its private folder goes
// with the next pack).
void pack(const QString& file, const QString& archive, const QString& password);

// The archives of one pass: the folders of killed packs are cleared and the private folder is
// made once, when the pass begins; each pack then works as pack() above. The private folder
// goes with the pass.
class Pass {
public:
    Pass();
    void pack(const QString& file, const QString& archive, const QString& password);

private:
    std::optional<QTemporaryDir> scratch_;
};

// Where the archive's folder cannot take a file that is named only when complete (and the
// private folder is elsewhere), or no private folder can be made, the archive is written
// under a temporary name beside it (the archive's name, ".", six letters or digits) and
// renamed when complete; a pack killed then leaves that file.
bool isLeftover(const QString& fileName);
// Removes the leftovers of unfinished archives ("*.ZIP.xxxxxx") from one folder (native
// path; not its subfolders). A folder that cannot be read is left as it is.
void removeLeftovers(const QString& nativeFolder);

}  // namespace archiver
