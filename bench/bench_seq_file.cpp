// Reading a large print file by lines and by bytes through seq_file, beside a plain
// read() loop over the same file.
//   bench_seq_file                 200 MB file in a temporary folder
//   bench_seq_file PATH [MB]       reads PATH; with MB, first writes a file of that size there
// Lines are read into a reused QByteArray and as views of the read buffer. Each figure is the
// best of 3 in wall time and, apart, in CPU time of the process (user + system), which a
// machine shared with other work disturbs less.
#include "platform/errors.h"
#include "platform/seq_file.h"

#include <QByteArray>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <ctime>
#include <functional>
#include <unistd.h>

namespace {

// A back-office report: pages of 60 lines of 80 to 130 bytes, a form feed before each page.
void writeReport(const QString& path, qint64 bytes) {
    // Lines go out through print one at a time; close at the end has to come before the file is
    // read back.
    seq::SeqWriter w(path, seq::SeqWriter::Mode::Output);
    // A fixed seed makes the file the same on every run, so timings of two builds compare over
    // identical contents; the unsigned arithmetic wraps modulo 2^32.
    quint32 rnd = 12345;
    auto next = [&rnd] { return rnd = rnd * 1664525u + 1013904223u; };
    static const char* const names[] = {"RELIANCE INDUSTRIES", "TATA STEEL", "INFOSYS",
                                        "HINDUSTAN LEVER", "STATE BANK", "ACC"};
    // written counts each line as len plus two more bytes, and the loop stops once it reaches
    // bytes, so the file ends on a whole line and can pass the requested size by at most one line.
    qint64 written = 0;
    char line[160];
    for (qint64 n = 0; written < bytes; ++n) {
        int len;
        // Line indices 0, 60, 120 and so on are page headers, each starting with a form feed; n /
        // 60 + 1 numbers them, so n = 120 gives page 3, and the other 59 lines of a page are trade
        // rows.
        if (n % 60 == 0)
            len = std::snprintf(line, sizeof line,
                                "\f%-40s CONTRACT NOTE  PAGE %6lld   REPORT NO.: 63",
                                "ORVANTI SECURITIES LTD", static_cast<long long>(n / 60 + 1));
        else
            len = std::snprintf(line, sizeof line,
                                "  K%04u  %-24s %8u  %10u.%02u  %10u.%02u  B  %06u",
                                next() % 10000, names[next() % 6], next() % 100000,
                                next() % 100000, next() % 100, next() % 1000000, next() % 100,
                                next() % 1000000);
        // next() % 51 is 0 to 50, so want is 80 to 130; a shorter line is padded with spaces up to
        // it, and one already that long is left as written.
        const int want = 80 + int(next() % 51);
        while (len < want)
            line[len++] = ' ';
        w.print(QByteArrayView(line, len));
        written += len + 2;
    }
    w.close();
}

// CPU time of the whole process, all threads together, from the nanosecond clock; unlike wall time
// it leaves out time spent blocked on the disk or waiting behind other processes.
double cpuSeconds() {
    timespec t;
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) / 1e9;
}

// Both start at 1e30 so the first run's figures always replace them under std::min.
struct Timing {
    double wall = 1e30;
    double cpu = 1e30;
};

// Calls run three times and keeps the least wall time and the least CPU time separately, so the
// two may come from different runs; result holds the count of the last run.
Timing seconds(const std::function<qint64()>& run, qint64& result) {
    Timing best;
    for (int i = 0; i < 3; ++i) {
        QElapsedTimer t;
        const double cpu0 = cpuSeconds();
        t.start();
        result = run();
        best.wall = std::min(best.wall, double(t.nsecsElapsed()) / 1e9);
        best.cpu = std::min(best.cpu, cpuSeconds() - cpu0);
    }
    return best;
}

}  // namespace

// With no argument the file goes into a temporary folder that is removed when tmp is destroyed at
// exit; with one argument PATH is only read; with two, a file of MB megabytes is first written at
// PATH.
int main(int argc, char** argv) {
    QTemporaryDir tmp;
    QString path = tmp.filePath(QStringLiteral("report.prn"));
    qint64 megabytes = 200;
    if (argc > 1)
        path = QFile::decodeName(argv[1]);
    if (argc > 2)
        megabytes = std::atoll(argv[2]);
    try {
        // argc == 2 is the one case that reads an existing file without writing it first.
        if (argc == 1 || argc > 2)
            writeReport(path, megabytes * 1024 * 1024);
        const QByteArray native = QFile::encodeName(path);

        qint64 crs = 0, lines = 0, lines2 = 0, byteCrs = 0;
        const Timing plain = seconds(
            [&] {
                // The reference figure: raw read() of 64 KB blocks counting carriage returns,
                // against which every seq_file time below is set as a ratio.
                const int fd = ::open(native.constData(), O_RDONLY);
                if (fd < 0)
                    throw AppError(err::FileNotFound);
                // static keeps the 64 KB off the stack and reuses it over the three runs.
                static char buf[64 * 1024];
                qint64 n = 0;
                ssize_t got;
                while ((got = ::read(fd, buf, sizeof buf)) > 0) {
                    const char* p = buf;
                    const char* end = buf + got;
                    // memchr jumps to the next CR within the block; stepping past it before the
                    // next search keeps one CR from being counted twice, and a block with none
                    // ends the inner loop at once.
                    while ((p = static_cast<const char*>(std::memchr(p, '\r', size_t(end - p))))) {
                        ++n;
                        ++p;
                    }
                }
                ::close(fd);
                return n;
            },
            crs);
        // Lines counted through readLine into a line of the given type.
        auto countLines = [&](auto line) {
            return [&path, line]() mutable {
                seq::SeqReader r(path);
                qint64 n = 0;
                while (r.readLine(line))
                    ++n;
                return n;
            };
        };
        qint64 lines3 = 0;
        const Timing byLine = seconds(countLines(QByteArray()), lines);
        // The same count with each line as a view into the reader's buffer rather than a
        // QByteArray, kept apart in lines3.
        const Timing byView = seconds(countLines(QByteArrayView()), lines3);
        const Timing byLineInput = seconds(
            [&] {
                seq::SeqReader r(path);
                qint64 n = 0;
                // lineInput is called until eof; a null result is not counted, while an empty but
                // non-null line is, so blank lines still add one.
                while (!r.eof()) {
                    const QByteArray line = r.lineInput();
                    n += !line.isNull();
                }
                return n;
            },
            lines2);
        const Timing byByte = seconds(
            [&] {
                seq::SeqReader r(path);
                qint64 n = 0;
                // One call per byte; the comparison adds 1 for each CR, which matches the plain
                // loop when both read the whole file.
                while (!r.eof())
                    n += r.readByte() == '\r';
                return n;
            },
            byteCrs);

        // MB/s divides by 1048576, so 200 MB read in 0.5 s shows as 400 MB/s.
        const qint64 size = QFile(path).size();
        std::printf("file %s: %lld bytes, %lld lines\n", native.constData(),
                    static_cast<long long>(size), static_cast<long long>(crs));
        std::printf("plain read() loop, 64 KB blocks  %8.3f s  %7.0f MB/s               cpu %.3f s\n",
                    plain.wall, size / plain.wall / 1048576, plain.cpu);
        // ratio is this reader's wall time over the plain loop's: with plain at 0.50 s, 0.60 s
        // here gives 1.20 and met under a 1.3 target, 0.70 s gives 1.40 and MISSED; CPU time is
        // shown but not tested.
        auto report = [&](const char* what, const Timing& t, double target) {
            const double ratio = t.wall / plain.wall;
            std::printf("%-32s  %8.3f s  %7.0f MB/s  %5.2f x plain  cpu %.3f s %5.2f x plain"
                        "  (target %.1f x: %s)\n",
                        what, t.wall, size / t.wall / 1048576, ratio, t.cpu, t.cpu / plain.cpu,
                        target, ratio <= target ? "met" : "MISSED");
        };
        // Line readers are held to 1.3 times the plain loop, lineInput and byte reading to 2.
        report("lines, readLine", byLine, 1.3);
        report("lines, readLine into a view", byView, 1.3);
        report("lines, lineInput", byLineInput, 2);
        report("bytes, readByte", byByte, 2);
        // A count unlike the plain loop's CR count means a reader lost or split lines; the timings
        // are already printed, but the exit status becomes 1.
        if (lines != crs || lines2 != crs || lines3 != crs || byteCrs != crs) {
            std::printf("counts differ: %lld CRs, %lld / %lld lines, %lld CRs by bytes\n",
                        static_cast<long long>(crs), static_cast<long long>(lines),
                        static_cast<long long>(lines2), static_cast<long long>(byteCrs));
            return 1;
        }
    } catch (const AppError& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    return 0;
}
