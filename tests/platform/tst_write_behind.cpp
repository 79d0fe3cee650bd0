#include "platform/errors.h"
#include "platform/write_behind.h"

#include <QTest>

#include <atomic>
#include <vector>

class TstWriteBehind : public QObject {
    Q_OBJECT
private slots:
    // Jobs are done one after another in the order given, each with its own bytes, also when
    // the giver must wait for room again and again.
    void inOrderWithItsBytes() {
        std::vector<QByteArray> seen;
        {
            seq::WriteBehind behind(64);
            for (int i = 0; i < 2000; ++i) {
                QByteArray bytes = behind.buffer();
                QVERIFY(bytes.isEmpty());
                bytes.append(QByteArray::number(i).repeated(1 + i % 7));
                behind.post([&seen](QByteArrayView b) { seen.push_back(b.toByteArray()); }, std::move(bytes));
            }
            behind.wait();
            QCOMPARE(seen.size(), size_t(2000));
            behind.post([&seen](QByteArrayView) { seen.push_back("last"); });
        }  // the end does what is queued
        QCOMPARE(seen.size(), size_t(2001));
        for (int i = 0; i < 2000; ++i)
            QCOMPARE(seen[size_t(i)], QByteArray::number(i).repeated(1 + i % 7));
        QCOMPARE(seen.back(), QByteArray("last"));
    }

    // The first failure stops the work: nothing given after it is done, and it is raised once,
    // by the next post or wait, whichever comes first.
    void failureStopsTheRest_data() {
        QTest::addColumn<bool>("raisedByPost");
        QTest::newRow("next post") << true;
        QTest::newRow("wait") << false;
    }
    void failureStopsTheRest() {
        QFETCH(bool, raisedByPost);
        std::atomic<int> done{0};
        seq::WriteBehind behind;
        behind.post([&](QByteArrayView) { ++done; });
        behind.post([](QByteArrayView) { throw AppError(err::DiskFull); });
        behind.post([&](QByteArrayView) { done += 100; });
        int raised = 0;
        auto count = [&](auto&& call) {
            try {
                call();
            } catch (const AppError& e) {
                QCOMPARE(e.number, err::DiskFull);
                ++raised;
            }
        };
        if (raisedByPost) {
            for (int i = 0; i < 5000 && raised == 0; ++i) {
                count([&] { behind.post([&](QByteArrayView) { done += 1000; }); });
                QTest::qWait(1);
            }
        } else {
            count([&] { behind.wait(); });
        }
        count([&] { behind.wait(); });
        count([&] { behind.check(); });
        QCOMPARE(raised, 1);
        QCOMPARE(done.load(), 1);
    }

    // Told to go on, the work goes on after a failure, still in order and within its room:
    // only the first failure is raised, once.
    void goesOnAfterFailure() {
        std::vector<int> seen;
        seq::WriteBehind behind(64);
        behind.goOnAfterFailure();
        int raised = 0;
        for (int i = 0; i < 500; ++i) {
            try {
                if (i == 10 || i == 20)
                    behind.post([i](QByteArrayView) { throw AppError(i == 10 ? err::PermissionDenied : err::DiskFull); });
                else
                    behind.post([&seen, i](QByteArrayView) { seen.push_back(i); }, QByteArray(40, 'x'));
            } catch (const AppError& e) {
                QCOMPARE(e.number, err::PermissionDenied);
                ++raised;
            }
        }
        try {
            behind.wait();
        } catch (const AppError& e) {
            QCOMPARE(e.number, err::PermissionDenied);
            ++raised;
        }
        QCOMPARE(raised, 1);
        // A post that raised gave nothing: every other one was done.
        QVERIFY(seen.size() >= 497);
        for (size_t k = 1; k < seen.size(); ++k)
            QVERIFY(seen[k - 1] < seen[k]);
        QCOMPARE(seen.back(), 499);
    }

    // A done job's buffer comes back with its room, emptied.
    void buffersComeBack() {
        seq::WriteBehind behind;
        QByteArray bytes = behind.buffer();
        bytes.append(QByteArray(4096, 'x'));
        behind.post([](QByteArrayView) {}, std::move(bytes));
        behind.wait();
        const QByteArray again = behind.buffer();
        QVERIFY(again.isEmpty());
        QVERIFY(again.capacity() >= 4096);
    }
};

QTEST_GUILESS_MAIN(TstWriteBehind)
#include "tst_write_behind.moc"
