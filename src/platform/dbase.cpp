/*
 * Reads a whole dBASE table into memory as Latin-1 texts, after checking its header against the
 * file's real size. readLayout parses the 32-byte header and the 32-byte field descriptors into a
 * Layout, and it throws through damaged on anything that does not fit. open then opens the same
 * path through shapelib and checks that shapelib sees the same record count, field count and
 * widths. It copies every record that is not deleted into rows_ through fieldText. After that the
 * table is a plain cursor over rows_: moveFirst, moveNext and eof move and test current_, and
 * value looks up a field by name without regard to case.
 */
#include "platform/dbase.h"

#include "platform/errors.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>

#include <shapefil.h>

namespace dbase {
namespace {

constexpr int kFileHeaderSize = 32;
constexpr int kFieldDescriptorSize = 32;
// Marks the end of the field descriptor list inside the header.
constexpr char kHeaderTerminator = 0x0D;

// One field as its descriptor gives it. The first field's offset is 1, and each later one follows
// the previous field with no gap.
struct FieldDesc {
    QString name;
    char type = 0;
    int width = 0;
    int offset = 0;  // within the record; byte 0 is the deletion flag
};

// records is the count stored in the header; headerLength is where the first record begins;
// recordLength includes the deletion flag byte.
struct Layout {
    qint64 records = 0;
    int headerLength = 0;
    int recordLength = 0;
    std::vector<FieldDesc> fields;
};

// Every structural failure ends here, so the caller always gets the same error code, with the file
// name and a short reason.
[[noreturn]] void damaged(const QString& fileName, const QString& reason) {
    throw AppError(err::UnrecognizedFormat,
                   QStringLiteral("Unrecognized database format '%1' (%2).").arg(fileName, reason));
}

// Little-endian 16-bit read: the bytes 0x41 0x00 give 65. The caller must make sure at + 1 lies
// inside b.
int le16(const QByteArray& b, int at) {
    return uchar(b[at]) | (uchar(b[at + 1]) << 8);
}

// Little-endian 32-bit read, widened to qint64 so a count with the top bit set stays positive; the
// bytes 0x02 0x00 0x00 0x00 give 2.
qint64 le32(const QByteArray& b, int at) {
    return qint64(uchar(b[at])) | (qint64(uchar(b[at + 1])) << 8) | (qint64(uchar(b[at + 2])) << 16) |
           (qint64(uchar(b[at + 3])) << 24);
}

// The one byte allowed after the last record.
constexpr char kEndOfFile = 0x1A;
// The length of the link to its database container that Visual FoxPro stores after the terminator.
constexpr int kFoxProBacklinkSize = 263;

bool visualFoxPro(uchar v) { return v == 0x30 || v == 0x31 || v == 0x32; }

// dBASE III and its memo variants (0x03, 0x83, 0x8B...), dBASE IV/V, Visual FoxPro.
bool knownVersion(uchar v) {
    // The low three bits give the family, so 0x83 & 7 = 3 and 0x8B & 7 = 3 pass; the Visual FoxPro
    // bytes give 0, 1 or 2 and need their own test.
    const int family = v & 0x07;
    return family == 3 || family == 4 || family == 5 || visualFoxPro(v);
}

// Checks the header against the file's real size before shapelib sees it: shapelib
// trusts the header and would read past the end or hand back garbage.
Layout readLayout(QFile& file, const QString& fileName) {
    const qint64 size = file.size();
    if (size < kFileHeaderSize)
        damaged(fileName, QStringLiteral("the file is shorter than a table header"));
    const QByteArray head = file.read(kFileHeaderSize);
    if (head.size() != kFileHeaderSize)
        damaged(fileName, QStringLiteral("the header cannot be read"));
    // Header bytes 2 and 3 are a month and a day. Out-of-range values reject a file that only
    // happens to start with an accepted version byte.
    const int month = uchar(head[2]);
    const int day = uchar(head[3]);
    if (!knownVersion(uchar(head[0])) || month > 12 || day > 31)
        damaged(fileName, QStringLiteral("not a dBASE table"));

    Layout l;
    l.records = le32(head, 4);
    l.headerLength = le16(head, 8);
    l.recordLength = le16(head, 10);
    // At least one descriptor and the terminator must fit: 32 + 32 + 1 = 65 bytes.
    if (l.headerLength < kFileHeaderSize + kFieldDescriptorSize + 1)
        damaged(fileName, QStringLiteral("the header holds no field"));
    // This keeps the descriptor read below from asking for more bytes than the file holds.
    if (l.headerLength > size)
        damaged(fileName, QStringLiteral("the file is shorter than its header"));

    const QByteArray descriptors = file.read(l.headerLength - kFileHeaderSize);
    if (descriptors.size() != l.headerLength - kFileHeaderSize)
        damaged(fileName, QStringLiteral("the header cannot be read"));
    // at walks through descriptors. offset starts at 1 because byte 0 of every record is the
    // deletion flag.
    int at = 0;
    int offset = 1;
    bool terminated = false;
    while (at < descriptors.size()) {
        if (descriptors[at] == kHeaderTerminator) {
            terminated = true;
            ++at;
            break;
        }
        // A partial descriptor at the end stops the walk with terminated still false, and the test
        // after the loop rejects that.
        if (at + kFieldDescriptorSize > descriptors.size())
            break;
        const QByteArray d = descriptors.mid(at, kFieldDescriptorSize);
        FieldDesc f;
        // A name has at most 11 bytes and ends at its first NUL, if it has one.
        const QByteArray rawName = d.left(11);
        const qsizetype nul = rawName.indexOf('\0');
        f.name = QString::fromLatin1(nul < 0 ? rawName : rawName.left(nul));
        f.type = d[11];
        f.width = uchar(d[16]);
        f.offset = offset;
        // Only the types C, N, F, D, L and M are accepted. An empty name or a zero width also
        // marks the descriptor as damaged.
        if (f.name.isEmpty() || f.width == 0 || !QByteArrayView("CNFDLM").contains(f.type))
            damaged(fileName, QStringLiteral("field %1 is not a dBASE field").arg(l.fields.size() + 1));
        for (QChar c : f.name)
            if (c.unicode() < 0x20)
                damaged(fileName, QStringLiteral("field %1 is not a dBASE field").arg(l.fields.size() + 1));
        // Widths 10 and 8 give offsets 1 and 11, and leave offset at 19 after the loop.
        offset += f.width;
        l.fields.push_back(f);
        at += kFieldDescriptorSize;
    }
    if (!terminated || l.fields.empty())
        damaged(fileName, QStringLiteral("the field list has no end"));
    // The records begin right after the field list: only Visual FoxPro's link to its database
    // container, or zero bytes, may stand between. A header length that points elsewhere would
    // shift every record.
    const QByteArrayView filler = QByteArrayView(descriptors).sliced(at);
    // filler is what the header length leaves after the terminator.
    if (visualFoxPro(uchar(head[0]))) {
        if (filler.size() != kFoxProBacklinkSize)
            damaged(fileName, QStringLiteral("the header length does not match the field list"));
    } else if (std::any_of(filler.begin(), filler.end(), [](char c) { return c != '\0'; })) {
        damaged(fileName, QStringLiteral("the header length does not match the field list"));
    }
    // offset now counts the flag byte plus every width, so it must equal recordLength exactly; the
    // first test only gives a sharper reason when the fields overrun the record.
    if (offset > l.recordLength)
        damaged(fileName, QStringLiteral("the fields do not fit the record length"));
    if (offset != l.recordLength)
        damaged(fileName, QStringLiteral("the record length does not match the fields"));
    // A 65-byte header with 2 records of 19 bytes gives data = 65 + 38 = 103. A 103-byte file
    // passes, and so does a 104-byte file whose last byte is 0x1A.
    const qint64 data = l.headerLength + l.records * l.recordLength;
    if (data > size)
        damaged(fileName, QStringLiteral("the file is shorter than its %1 records").arg(l.records));
    // After the records only the end-of-file mark may follow: a header that counts fewer
    // records than the file holds would silently hide the rest.
    if (size > data + 1)
        damaged(fileName, QStringLiteral("the file holds more than its %1 records").arg(l.records));
    if (size == data + 1) {
        char mark = 0;
        if (!file.seek(data) || !file.getChar(&mark) || mark != kEndOfFile)
            damaged(fileName, QStringLiteral("the file holds more than its %1 records").arg(l.records));
    }
    return l;
}

// Trailing blanks and NULs are cut for every type, leading blanks only for fields that are not
// character fields. The raw "  AB  " gives "  AB" for type C and "AB" for a numeric field.
QString fieldText(const char* record, const FieldDesc& f) {
    QByteArrayView raw(record + f.offset, f.width);
    qsizetype end = raw.size();
    while (end > 0 && (raw[end - 1] == ' ' || raw[end - 1] == '\0'))
        --end;
    qsizetype begin = 0;
    if (f.type != 'C')
        while (begin < end && raw[begin] == ' ')
            ++begin;
    return QString::fromLatin1(raw.sliced(begin, end - begin));
}

// Lets unique_ptr close the shapelib handle on every exit, including the throws from damaged.
struct DbfCloser {
    void operator()(DBFInfo* h) const { DBFClose(h); }
};

}  // namespace

// Finds the file, checks that it can be read, checks its layout, and only then hands it to
// shapelib.
std::unique_ptr<DbfTable> DbfTable::open(const QString& nativePath) {
    const QFileInfo info(nativePath);
    const QString fileName = info.fileName();
    if (nativePath.isEmpty() || !info.exists() || !info.isFile())
        throw AppError(err::CannotFindFile, QStringLiteral("Couldn't find file '%1'.").arg(fileName));
    QFile file(nativePath);
    if (!file.open(QIODevice::ReadOnly))
        throw AppError(err::PermissionDenied,
                       QStringLiteral("Permission denied: cannot read '%1'.").arg(fileName));
    const Layout layout = readLayout(file, fileName);
    // The QFile is closed before shapelib opens the same path itself.
    file.close();

    std::unique_ptr<DBFInfo, DbfCloser> h(DBFOpen(QFile::encodeName(nativePath).constData(), "rb"));
    if (!h)
        damaged(fileName, QStringLiteral("the table cannot be opened"));
    // The file may have changed since it was checked: shapelib must see the same table.
    if (DBFGetRecordCount(h.get()) != layout.records ||
        DBFGetFieldCount(h.get()) != int(layout.fields.size()))
        damaged(fileName, QStringLiteral("the file changed while it was opened"));
    // The widths are compared as well, since equal counts alone do not prove the two readers agree
    // on where each field sits.
    for (int i = 0; i < int(layout.fields.size()); ++i) {
        int width = 0;
        DBFGetFieldInfo(h.get(), i, nullptr, &width, nullptr);
        if (width != layout.fields[size_t(i)].width)
            damaged(fileName, QStringLiteral("the file changed while it was opened"));
    }

    std::unique_ptr<DbfTable> t(new DbfTable);
    for (const FieldDesc& f : layout.fields)
        t->names_.append(f.name);
    // Each record's fields are turned into QStrings before the next DBFReadTuple call.
    for (int r = 0; r < int(layout.records); ++r) {
        const char* record = DBFReadTuple(h.get(), r);
        if (!record)
            damaged(fileName, QStringLiteral("record %1 cannot be read").arg(r + 1));
        // Every record begins with its deletion flag: anything else is a record read off its place.
        if (record[0] != ' ' && record[0] != '*')
            damaged(fileName, QStringLiteral("record %1 does not begin where the header says").arg(r + 1));
        // A deleted record uses up a record number but gives no row, so recordCount and the cursor
        // count only live records.
        if (DBFIsRecordDeleted(h.get(), r))
            continue;
        QStringList row;
        row.reserve(qsizetype(layout.fields.size()));
        for (const FieldDesc& f : layout.fields)
            row.append(fieldText(record, f));
        t->rows_.push_back(std::move(row));
    }
    return t;
}

QStringList DbfTable::fieldNames() const {
    return names_;
}

// A linear scan: the first name that matches without regard to case wins, and -1 means none does.
int DbfTable::indexOf(const QString& field) const {
    for (int i = 0; i < names_.size(); ++i)
        if (names_[i].compare(field, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

bool DbfTable::hasField(const QString& field) const {
    return indexOf(field) >= 0;
}

int DbfTable::recordCount() const {
    return int(rows_.size());
}

bool DbfTable::eof() const {
    // A position equal to rows_.size() lies past the last row, so an empty table is at eof as soon
    // as it opens.
    return current_ >= int(rows_.size());
}

void DbfTable::moveFirst() {
    current_ = 0;
}

void DbfTable::moveNext() {
    if (eof())
        throw AppError(err::NoCurrentRecord);
    ++current_;
}

QVariant DbfTable::value(const QString& field) const {
    // The name is checked before the position, so an unknown field reports ItemNotFound even at
    // eof.
    const int i = indexOf(field);
    if (i < 0)
        throw AppError(err::ItemNotFound,
                       QStringLiteral("Item not found in this collection: field '%1'.").arg(field));
    if (eof())
        throw AppError(err::NoCurrentRecord);
    // The value is always a QString inside the QVariant, never null.
    return rows_[size_t(current_)][i];
}

}  // namespace dbase
