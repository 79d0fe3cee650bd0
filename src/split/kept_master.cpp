#include "split/kept_master.h"

#include "platform/text.h"

namespace split {

namespace {

// The code index compares without regard to letter case, for A-Z only: every other character,
// a trailing blank included, must be the same.
QString foldedCode(const QString& code) {
    QString k = code;
    for (QChar& c : k)
        c = QChar(text::foldAZ(c.unicode()));
    return k;
}

bool oneByteEach(QStringView code) {
    for (QChar c : code)
        if (c.unicode() > 0xff)
            return false;
    return true;
}

// FNV-1a over the folded characters, with a final mix for the low bits the index uses.
char16_t unit(QChar c) { return c.unicode(); }
char16_t unit(char c) { return uchar(c); }

// A stored code (bytes) and a sought one (UTF-16) hash alike.
template <class Chars>
size_t foldedHash(const Chars& code) {
    quint64 h = 0xcbf29ce484222325ull;
    for (const auto c : code)
        h = (h ^ text::foldAZ(unit(c))) * 0x100000001b3ull;
    h ^= h >> 29;
    h *= 0xbf58476d1ce4e5b9ull;
    return size_t(h ^ (h >> 32));
}

}  // namespace

qsizetype KeptMaster::slotOf(QStringView code, size_t hash) const {
    // The slot holding the code, or the free slot where it would go.
    const size_t mask = slots_.size() - 1;
    for (size_t i = hash & mask;; i = (i + 1) & mask) {
        const quint32 row = slots_[i];
        if (row == 0)
            return qsizetype(i);
        const quint32 begin = row == 1 ? 0 : codeEnd_[row - 2];
        const quint32 end = codeEnd_[row - 1];
        if (end - begin != quint32(code.size()))
            continue;
        const char* stored = codes_.constData() + begin;
        qsizetype k = 0;
        while (k < code.size() && uchar(stored[k]) == text::foldAZ(code[k].unicode()))
            ++k;
        if (k == code.size())
            return qsizetype(i);
    }
}

void KeptMaster::grow() {
    std::vector<quint32> old(qMax<size_t>(64, slots_.size() * 2), 0);
    old.swap(slots_);
    const size_t mask = slots_.size() - 1;
    for (quint32 row = 1; row <= quint32(codeEnd_.size()); ++row) {
        const quint32 begin = row == 1 ? 0 : codeEnd_[row - 2];
        size_t i = foldedHash(QByteArrayView(codes_.constData() + begin, codeEnd_[row - 1] - begin)) & mask;
        while (slots_[i] != 0)
            i = (i + 1) & mask;
        slots_[i] = row;
    }
}

void KeptMaster::add(const QString& code, bool emailFile, const QString& printFile) {
    QHash<QString, quint32>& kinds = kindByGroup_[emailFile ? 1 : 0];
    auto kind = kinds.constFind(printFile);
    if (kind == kinds.constEnd()) {
        kinds_.push_back(MasterRow{emailFile, printFile});
        kind = kinds.insert(printFile, quint32(kinds_.size() - 1));
    }
    if (!oneByteEach(code)) {
        const QString key = foldedCode(code);
        if (!wide_.contains(key))  // the first row of equal codes is the one a seek finds
            wide_.insert(key, *kind);
        return;
    }
    if ((codeEnd_.size() + 1) * 2 > slots_.size())
        grow();
    const qsizetype slot = slotOf(code, foldedHash(code));
    if (slots_[size_t(slot)] != 0)
        return;  // a code seen before: the first row is the one a seek finds
    for (QChar c : code)
        codes_.append(char(text::foldAZ(c.unicode())));
    codeEnd_.push_back(quint32(codes_.size()));
    kindOf_.push_back(*kind);
    slots_[size_t(slot)] = quint32(codeEnd_.size());
}

const MasterRow* KeptMaster::find(const QString& code) const {
    if (!oneByteEach(code)) {
        const auto it = wide_.constFind(foldedCode(code));
        return it == wide_.constEnd() ? nullptr : &kinds_[*it];
    }
    if (slots_.empty())
        return nullptr;
    const quint32 row = slots_[size_t(slotOf(code, foldedHash(code)))];
    return row == 0 ? nullptr : &kinds_[kindOf_[row - 1]];
}

}  // namespace split
