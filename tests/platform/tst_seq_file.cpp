/*
 * Checks SeqReader and SeqWriter on files written into one temporary folder. The reader splits
 * lines on CR LF or a lone CR and keeps a lone LF, form feeds and every other byte as data, the
 * same through lineInput, readLine into a byte array and readLine into a view. It reads in blocks
 * of SeqReader::BlockSize, so several rows put line ends and long lines across block edges. The
 * writer's print ends each line with CR LF, write adds nothing, Append creates or extends and
 * Output truncates. Failures are compared as err numbers, and counts from /proc/self/io check that
 * both sides work a block at a time.
 */
#include "platform/errors.h"
#include "platform/seq_file.h"
#include "support/test_util.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QtTest>

#include <functional>
#include <unistd.h>

using seq::SeqReader;
using seq::SeqWriter;

namespace {

// The reader's block size, used to place data on and across block edges.
constexpr qsizetype Block = SeqReader::BlockSize;

// Read and write system calls of this process so far; -1 when the kernel does not tell.
qint64 ioCount(const char* key) {
    // /proc/self/io holds lines of a key and a count; syscr counts read calls and syscw write
    // calls.
    QFile f(QStringLiteral("/proc/self/io"));
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : f.readAll().split('\n'))
        if (line.startsWith(key))
            return line.mid(qstrlen(key)).trimmed().toLongLong();
    return -1;
}

}  // namespace

// tmp_ is one folder for the whole object, so files written by one test can still be there in the
// next.
class TstSeqFile : public QObject {
    Q_OBJECT

    QTemporaryDir tmp_;

    // Every call rewrites the same in.prn, so a test reads only the data it gave last.
    QString file(const QByteArray& data) {
        const QString path = tmp_.filePath(QStringLiteral("in.prn"));
        writeFile(path, data);
        return path;
    }

private slots:
    void lines_data() {
        QTest::addColumn<QByteArray>("data");
        QTest::addColumn<QByteArrayList>("lines");
        QTest::newRow("CR LF") << QByteArray("A\r\nB\r\n") << QByteArrayList{"A", "B"};
        QTest::newRow("last line without line end") << QByteArray("A\r\nB") << QByteArrayList{"A", "B"};
        QTest::newRow("CR alone ends a line") << QByteArray("A\rB\r") << QByteArrayList{"A", "B"};
        // A lone LF does not end a line, so A LF B is one line.
        QTest::newRow("LF alone is data") << QByteArray("A\nB\r\n") << QByteArrayList{"A\nB"};
        QTest::newRow("LF CR") << QByteArray("A\n\rB") << QByteArrayList{"A\n", "B"};
        // The first CR ends "A", then CR LF ends an empty line.
        QTest::newRow("CR CR LF") << QByteArray("A\r\r\nB") << QByteArrayList{"A", "", "B"};
        QTest::newRow("form feeds are data")
            << QByteArray("\fPAGE 2\r\nTOTAL\f\r\n") << QByteArrayList{"\fPAGE 2", "TOTAL\f"};
        QTest::newRow("empty lines") << QByteArray("\r\n\r\nX\r\n") << QByteArrayList{"", "", "X"};
        QTest::newRow("one empty line") << QByteArray("\r\n") << QByteArrayList{""};
        QTest::newRow("empty file") << QByteArray() << QByteArrayList{};
        QTest::newRow("bytes are not decoded")
            << QByteArray("\xe9\0\xff\x1a\r\n", 6) << QByteArrayList{QByteArray("\xe9\0\xff\x1a", 4)};
        // a is Block − 1 bytes, so the CR is the last byte of the first block and any LF after it
        // opens the second.
        const QByteArray a(Block - 1, 'a');
        QTest::newRow("CR LF across two blocks")
            << a + "\r\ntail\r\n" << QByteArrayList{a, "tail"};
        QTest::newRow("CR alone at a block's end") << a + "\rtail" << QByteArrayList{a, "tail"};
        // A CR as the very last byte ends the line without an empty line after it.
        QTest::newRow("CR as the file's last byte at a block's end") << a + "\r" << QByteArrayList{a};
        const QByteArray b(3 * Block + 5, 'b');
        // 3·Block + 5 bytes spread over four blocks before its line end.
        QTest::newRow("line over four blocks") << b + "\r\nc" << QByteArrayList{b, "c"};
    }
    void lines() {
        QFETCH(QByteArray, data);
        QFETCH(QByteArrayList, lines);
        const QString path = file(data);

        SeqReader r(path);
        QByteArrayList got;
        while (!r.eof())
            got << r.lineInput();
        QCOMPARE(got, lines);
        // After the last line the position equals the file's size, whether or not a line end
        // closed it.
        QCOMPARE(r.pos(), qint64(data.size()));
        QVERIFY(r.eof());
        // Once at the end, another lineInput raises InputPastEnd.
        QCOMPARE(errorOf([&] { r.lineInput(); }), err::InputPastEnd);

        SeqReader again(path);
        QByteArrayList viaReadLine;
        QByteArray line;
        while (again.readLine(line))
            viaReadLine << line;
        QCOMPARE(viaReadLine, lines);
        // readLine reports the end by returning false instead of raising.
        QVERIFY(!again.readLine(line));

        // Views into the read buffer: each one read before the next read.
        SeqReader views(path);
        QByteArrayList viaView;
        QByteArrayView view;
        // Each view is copied before the next readLine, since it points into the reader's buffer.
        while (views.readLine(view))
            viaView << view.toByteArray();
        QCOMPARE(viaView, lines);
        QCOMPARE(views.pos(), qint64(data.size()));
        QVERIFY(!views.readLine(view));
        // A readLine that finds the end leaves the view empty.
        QVERIFY(view.isEmpty());
    }

    // A line view survives eof() even when eof() reads the next block: the look-ahead of a
    // splitter asks for the end right after a line it still uses.
    void viewOutlivesEof_data() {
        QTest::addColumn<QByteArray>("line");
        QTest::addColumn<QByteArray>("lineEnd");
        QTest::addColumn<QByteArray>("next");
        // After a first line of 3 bytes.
        QTest::newRow("CR LF ends the block") << QByteArray(Block - 5, 'a') << QByteArray("\r\n") << QByteArray("next");
        QTest::newRow("CR ends the block") << QByteArray(Block - 4, 'b') << QByteArray("\r") << QByteArray("next");
        QTest::newRow("line crosses a block") << QByteArray(Block + 10, 'c') << QByteArray("\r\n") << QByteArray("next");
        // next is Block − 2 bytes plus CR LF, so the third line fills the second block exactly.
        QTest::newRow("a whole block later") << QByteArray(Block - 5, 'd') << QByteArray("\r\n")
                                             << QByteArray(Block - 2, 'e');
    }
    void viewOutlivesEof() {
        QFETCH(QByteArray, line);
        QFETCH(QByteArray, lineEnd);
        QFETCH(QByteArray, next);
        SeqReader r(file("1\r\n" + line + lineEnd + next + "\r\n"));
        QByteArrayView view;
        QVERIFY(r.readLine(view));
        QVERIFY(r.readLine(view));
        // To answer here eof() must read the next block, while view still refers to the second
        // line.
        QVERIFY(!r.eof());
        QCOMPARE(view.toByteArray(), line);
        QVERIFY(r.readLine(view));
        // After the third line, eof() is true and the view holds that line.
        QVERIFY(r.eof());
        QCOMPARE(view.toByteArray(), next);
    }

    void longLineWithoutLineEnd() {
        // 1 MiB with an LF at every 1000th byte and a form feed where the offset is a multiple of
        // 3000; neither ends a line, so the whole file is one line.
        QByteArray data(1 << 20, 'x');
        for (qsizetype i = 1000; i < data.size(); i += 1000)
            data[i] = i % 3000 ? '\n' : '\f';
        SeqReader r(file(data));
        QCOMPARE(r.lineInput(), data);
        QVERIFY(r.eof());
    }

    void byteInput() {
        QByteArray all;
        for (int i = 0; i < 256; ++i)
            all += char(i);
        const QString path = file(all + "\r\nEND");
        SeqReader r(path);
        // 256 bytes plus CR LF and END: 261.
        QCOMPARE(r.size(), qint64(all.size() + 5));
        QByteArray got;
        for (int i = 0; i < 256; ++i)
            got += r.readByte();
        QCOMPARE(got, all);
        QCOMPARE(r.pos(), qint64(256));
        // The CR is taken alone, so the LF now starts the rest, and a lone LF being data,
        // lineInput gives "\nEND".
        QCOMPARE(r.readByte(), '\r');  // a line end read by bytes is two bytes like any other
        QCOMPARE(r.lineInput(), QByteArray("\nEND"));
        QVERIFY(r.eof());
        QCOMPARE(errorOf([&] { r.readByte(); }), err::InputPastEnd);

        SeqReader blocks(path);
        // input(n) returns exactly n bytes.
        QCOMPARE(blocks.input(3), QByteArray("\0\1\2", 3));
        char buf[300];
        // read returns what is left, up to the buffer's size: 261 − 3 = 258, then 0 at the end,
        // where input raises instead.
        QCOMPARE(blocks.read(buf, sizeof buf), qsizetype(all.size() + 5 - 3));
        QCOMPARE(blocks.read(buf, sizeof buf), qsizetype(0));
        QCOMPARE(errorOf([&] { blocks.input(1); }), err::InputPastEnd);
    }

    void emptyFileIsAtItsEnd() {
        SeqReader r(file(QByteArray()));
        QVERIFY(r.eof());
        QCOMPARE(errorOf([&] { r.readByte(); }), err::InputPastEnd);
        QCOMPARE(errorOf([&] { r.lineInput(); }), err::InputPastEnd);
        // Closing twice is allowed; after close, reads raise BadFileNumber rather than
        // InputPastEnd.
        r.close();
        r.close();
        QCOMPARE(errorOf([&] { r.readByte(); }), err::BadFileNumber);
    }

    void onePerBlockSystemCalls() {
        // Skipped where /proc/self/io cannot be read.
        if (ioCount("syscr:") < 0)
            QSKIP("the kernel does not count this process's system calls");
        // Exactly 16 blocks.
        const QByteArray data(16 * Block, 'y');
        const QString path = file(data);
        {
            SeqReader r(path);
            const qint64 before = ioCount("syscr:");
            qint64 n = 0;
            while (!r.eof())
                n += r.readByte() == 'y';
            QCOMPARE(n, qint64(data.size()));
            // At most 24 read calls: one per block, plus room for finding the end and for
            // ioCount's own reads of /proc.
            QVERIFY(ioCount("syscr:") - before <= 16 + 8);  // the blocks, the end, ioCount's own
        }
        SeqWriter w(tmp_.filePath(QStringLiteral("out.prn")), SeqWriter::Mode::Output);
        const qint64 before = ioCount("syscw:");
        // 16384 prints of 62 bytes plus CR LF give 1 MiB; the bound of 24 write calls means print
        // buffers rather than writing each line.
        for (int i = 0; i < 16 * 1024; ++i)
            w.print(QByteArray(62, 'z'));  // 64 bytes a line
        w.close();
        QVERIFY(ioCount("syscw:") - before <= 16 + 8);
    }

    void writer() {
        const QString path = tmp_.filePath(QStringLiteral("w.prn"));
        {
            // The file does not exist yet; Append creates it.
            SeqWriter w(path, SeqWriter::Mode::Append);  // creates a missing file
            w.print("HEAD");
            // write adds no line end and keeps the NUL.
            w.write(QByteArray("\fRAW\0", 5));
        }
        // Checked after the scope ends, so destroying the writer wrote out what it held.
        QCOMPARE(contents(path), QByteArray("HEAD\r\n\fRAW\0", 11));
        {
            SeqWriter w(path, SeqWriter::Mode::Append);
            // An empty print writes just CR LF.
            w.print("");
            // A single line longer than a block.
            w.print(QByteArray(Block + 10, 'L'));
            w.close();
            // A second close has no effect.
            w.close();
        }
        QCOMPARE(contents(path),
                 QByteArray("HEAD\r\n\fRAW\0\r\n", 13) + QByteArray(Block + 10, 'L') + "\r\n");
        {
            SeqWriter w(path, SeqWriter::Mode::Output);  // truncates
            w.print("NEW");
        }
        QCOMPARE(contents(path), QByteArray("NEW\r\n"));
        {
            // Output with nothing written leaves an empty file.
            SeqWriter w(path, SeqWriter::Mode::Output);
        }
        QCOMPARE(QFileInfo(path).size(), qint64(0));
    }

    void openErrors_data() {
        QTest::addColumn<bool>("forWriting");
        QTest::addColumn<QString>("path");
        QTest::addColumn<int>("error");
        // Each way of failing to open maps to its own err number.
        QTest::newRow("read missing file") << false << QStringLiteral("none.prn") << err::FileNotFound;
        QTest::newRow("read in missing folder")
            << false << QStringLiteral("nodir/x.prn") << err::PathNotFound;
        // "." is the temporary folder itself.
        QTest::newRow("read a folder") << false << QStringLiteral(".") << err::PathFileAccess;
        QTest::newRow("write in missing folder")
            << true << QStringLiteral("nodir/x.prn") << err::PathNotFound;
        QTest::newRow("write a folder") << true << QStringLiteral(".") << err::PathFileAccess;
        QTest::newRow("write where nobody may create")
            << true << QStringLiteral("/sys/kernel/vantrell.prn") << err::PermissionDenied;
    }
    void openErrors() {
        QFETCH(bool, forWriting);
        QFETCH(QString, path);
        QFETCH(int, error);
        // Skipped where /sys/kernel does not exist.
        if (path.startsWith(u"/sys/") && !QFileInfo(QStringLiteral("/sys/kernel")).isDir())
            QSKIP("no /sys/kernel");
        // Relative paths are taken inside the temporary folder.
        const QString native = path.startsWith(u'/') ? path : tmp_.filePath(path);
        QCOMPARE(errorOf([&] {
                     // The constructors are what open the file and raise, so the writer is made as
                     // a temporary and the reader as a local that goes at once.
                     if (forWriting)
                         SeqWriter(native, SeqWriter::Mode::Output);
                     else
                         SeqReader r(native);
                 }),
                 error);
    }

    void readWithoutPermission() {
        // Skipped for the superuser, whom the missing permission bits would not stop.
        if (::geteuid() == 0)
            QSKIP("the super-user may read anything");
        const QString path = file("secret");
        // All permission bits removed.
        QVERIFY(QFile::setPermissions(path, QFileDevice::Permissions()));
        QCOMPARE(errorOf([&] { SeqReader r(path); }), err::PermissionDenied);
    }

    void fullDisk() {
        if (!QFileInfo::exists(QStringLiteral("/dev/full")))
            QSKIP("no /dev/full");
        const QString full = QStringLiteral("/dev/full");
        {
            // Every write to /dev/full fails as on a full disk.
            SeqWriter w(full, SeqWriter::Mode::Output);
            w.print("short");  // buffered: the disk is found full at close
            QCOMPARE(errorOf([&] { w.close(); }), err::DiskFull);
            // Even a failed close leaves the writer closed.
            QVERIFY(!w.isOpen());
        }
        SeqWriter w(full, SeqWriter::Mode::Append);
        // Unlike the buffered print above, the failure shows at this write of two blocks, before
        // any close.
        QCOMPARE(errorOf([&] { w.write(QByteArray(Block * 2, 'x')); }), err::DiskFull);
        w.close();  // what failed is not offered again
    }
};

// Needs a core application but no GUI.
QTEST_GUILESS_MAIN(TstSeqFile)
#include "tst_seq_file.moc"
