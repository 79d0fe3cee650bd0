#pragma once
// The client master as a run's lookups read it: read once, matched as a seek on the code index
// matches (letter case ignored for A-Z only, blanks counting, the first row of equal codes).
// A master of a hundred thousand clients is kept in a few compact blocks: the codes one after
// another, an index of row numbers, and each distinct kind of row (e-mail flag and print group:
// there are few) once.
#include <QByteArray>
#include <QHash>
#include <QString>

#include <vector>

namespace split {

// What a lookup needs of a client's master row.
struct MasterRow {
    bool emailFile = false;
    QString printFile;
};

class KeptMaster {
public:
    // Adds a row; of equal codes the first one added is the one found.
    void add(const QString& code, bool emailFile, const QString& printFile);
    // The row of the code; null when no row has it.
    const MasterRow* find(const QString& code) const;

private:
    qsizetype slotOf(QStringView code, size_t hash) const;
    void grow();

    QByteArray codes_;                 // every code of one byte a character, A-Z folded
    std::vector<quint32> codeEnd_;     // of each row: where its code ends in codes_
    std::vector<quint32> kindOf_;      // of each row: its kind in kinds_
    std::vector<quint32> slots_;       // open addressing by code: row + 1, 0 when free
    std::vector<MasterRow> kinds_;
    QHash<QString, quint32> kindByGroup_[2];  // by e-mail flag, then print group
    QHash<QString, quint32> wide_;     // codes beyond one byte a character (rare), folded
};

}  // namespace split
