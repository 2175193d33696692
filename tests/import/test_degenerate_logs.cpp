// Degenerate device log files: what they give, and that memory stays within a small multiple of the file.
#include "core/common/error.h"
#include "core/data/data_module.h"
#include "core/import/log_file_reader.h"
#include "tests/support/test_support.h"
#include "tests/support/log_summary.h"
#include "tests/support/test_main.h"

#include <QFile>
#include <QTest>
#include <functional>

#ifdef Q_OS_LINUX
#include <sys/resource.h>
#endif

namespace {

// At 24 MiB (24 * 1024 * 1024 bytes), each file is large against the fixed 4 MiB of slack the
// memory check allows, so a factor per file size decides the outcome.
constexpr qsizetype kSize = 24 * 1024 * 1024;

// Appends whole copies of piece only while the next one still fits, so the result never exceeds
// size and never ends in a partial piece; for example, ";x\n" (3 bytes) with size 10 gives three
// copies, 9 bytes. Reserving first keeps the growing array from reallocating on the way.
QByteArray repeated(const QByteArray &piece, qsizetype size)
{
    QByteArray bytes;
    bytes.reserve(size);
    while (bytes.size() + piece.size() <= size)
        bytes += piece;
    return bytes;
}

#ifdef Q_OS_LINUX
// The process's resident memory: now, and at its highest since the last reset.
qint64 statusKilobytes(const char *field)
{
    // Takes the first line of /proc/self/status that starts with field; for a line such as "VmRSS:
    // 123456 kB" it returns 123456, the text after the field name up to the first space once
    // trimmed. It gives -1 when the file cannot be opened or no line matches.
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith(field))
            return line.mid(qstrlen(field)).trimmed().split(' ').value(0).toLongLong();
    }
    return -1;
}

// Writing "5" to /proc/self/clear_refs sets the kernel's VmHWM peak back to the current resident
// size. The result is true only when the open succeeds and exactly that one byte is written; false
// makes the memory check skip.
bool resetPeak()
{
    QFile clear(QStringLiteral("/proc/self/clear_refs"));
    return clear.open(QIODevice::WriteOnly) && clear.write("5") == 1;
}
#endif

} // namespace

class TestDegenerateLogs : public QObject {
    Q_OBJECT
private slots:
    void degenerateFiles_data();
    void degenerateFiles();
    void outOfMemoryIsSaidInWords();
};

// Each row gives the file's bytes, the rows logSummary reports afterwards, the expected error text
// (empty for none) and the factor the peak memory may reach relative to the file's size.
void TestDegenerateLogs::degenerateFiles_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QStringList>("stored");
    QTest::addColumn<QString>("error");
    // Peak memory above what the process held before, at most this many times the file's size.
    QTest::addColumn<double>("sizes");

    // logRows is what logSummary gives for log: one H row for its header and one D row for each of
    // its two lines.
    const QByteArray log = "SN-1;24.05.2018;14:30;Estrich;Start\r\n25.05.2018;08:00;Ende\r\n";
    const QStringList logRows{"H SN-1|24.05.2018|Estrich|0|25.05.2018", "D 24.05.2018|14:30:00|||Start",
                              "D 25.05.2018|08:00:00|||Ende"};

    // The three rows that fail store nothing. The NUL rows end without an error or a stored log
    // and must stay within 1.25 file sizes. In the last two rows, only the log before the NUL byte
    // ends up stored, with or without the UTF-8 byte order mark in front.
    QTest::newRow("one line of semicolons") << repeated(";", kSize) << QStringList{} << "'' is not a valid date" << 5.0;
    QTest::newRow("line breaks only") << repeated("\n", kSize) << QStringList{} << "List index out of bounds (0)" << 5.0;
    QTest::newRow("one endless field") << repeated("x", kSize) << QStringList{} << "List index out of bounds (1)" << 5.0;
    QTest::newRow("NUL bytes") << QByteArray(kSize, '\0') << QStringList{} << "" << 1.25;
    QTest::newRow("UTF-16 NUL units") << QByteArray("\xFF\xFE", 2) + QByteArray(kSize, '\0') << QStringList{} << "" << 1.25;
    QTest::newRow("UTF-8 log, then NUL and junk")
        << "\xEF\xBB\xBF" + log + '\0' + repeated(";x\n", kSize) << logRows << "" << 1.25;
    QTest::newRow("log, then NUL and junk") << log + '\0' + repeated(";x\n", kSize) << logRows << "" << 1.25;
}

void TestDegenerateLogs::degenerateFiles()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QStringList, stored);
    QFETCH(QString, error);
    QFETCH(double, sizes);

    QTemporaryDir dir;
    const QString db = testsupport::makeDatabase(dir);
    const QString path = dir.filePath(QStringLiteral("LOG0001.CSV"));
    {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        QCOMPARE(file.write(bytes), bytes.size());
    }
    // fileSize keeps the size for the allowance after the test's own copy of the bytes is
    // released, before measuring starts.
    const qsizetype fileSize = bytes.size();
    bytes.clear();

    core::data::TDM dm;
    dm.openDatabase(db);
#ifdef Q_OS_LINUX
    // The peak is reset before the baseline is read, so VmHWM afterwards is the highest resident
    // memory since just before the import, not from earlier in the process.
    const bool measured = resetPeak();
    const qint64 before = statusKilobytes("VmRSS:");
#endif
    QString failure;
    try {
        core::import::importLogFile(dm, path);
    } catch (const core::common::Error &e) {
        failure = e.text();
    }
#ifdef Q_OS_LINUX
    const qint64 peak = statusKilobytes("VmHWM:");
#endif
    QCOMPARE(failure, error);
    QCOMPARE(testimport::logSummary(db), stored);
#ifdef Q_OS_LINUX
#ifdef __SANITIZE_ADDRESS__
    // The skips come after the comparisons, so the error text and the stored rows are checked even
    // where memory is not.
    QSKIP("under AddressSanitizer, its quarantine and shadow memory make resident memory no measure of the import");
#endif
    if (!measured)
        QSKIP("the peak of resident memory cannot be reset here");
    // Kilobytes times 1024 gives bytes. With the 24 MiB file, factor 5 allows 120 + 4 = 124 MiB
    // and factor 1.25 allows 30 + 4 = 34 MiB above the start.
    const double used = (peak - before) * 1024.0;
    // A few MB for the database and the allocator besides the file's own multiple.
    const double allowed = sizes * fileSize + 4 * 1024 * 1024;
    QVERIFY2(used <= allowed, qPrintable(QStringLiteral("peak %1 MB above the start for a %2 MB file, allowed %3 MB")
                                             .arg(used / 1048576, 0, 'f', 1)
                                             .arg(fileSize / 1048576.0, 0, 'f', 1)
                                             .arg(allowed / 1048576, 0, 'f', 1)));
#endif
}

// Out of memory is a failure with the file's name, never the library's "std::bad_alloc".
void TestDegenerateLogs::outOfMemoryIsSaidInWords()
{
#ifndef Q_OS_LINUX
    QSKIP("the address space is limited through POSIX resource limits");
#elif defined(__SANITIZE_ADDRESS__)
    QSKIP("AddressSanitizer reserves far more address space than a limit for the file leaves room for");
#else
    QTemporaryDir dir;
    const QString db = testsupport::makeDatabase(dir);
    const QString path = dir.filePath(QStringLiteral("LOG0002.CSV"));
    {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // 3 * kSize is 72 MiB of whole 26-byte sample lines, a file that parses line by line until
        // memory runs short.
        file.write(repeated("24.05.2018;14:30;20C;18C\r\n", 3 * kSize));
    }
    core::data::TDM dm;
    dm.openDatabase(db);

    // Room for the file's bytes, not for its decoded text as well.
    rlimit old{};
    // The old limits are kept so the address space can be given back after the import; only the
    // soft limit rlim_cur is lowered, and the hard limit stays as it was.
    getrlimit(RLIMIT_AS, &old);
    rlimit limit = old;
    // The limit is the current virtual size plus 4 * kSize (96 MiB). That leaves room for the 72
    // MiB of file bytes but not for the text as a QString as well, which at two bytes per
    // character would need about 144 MiB more.
    limit.rlim_cur = rlim_t(statusKilobytes("VmSize:") * 1024 + 4 * kSize);
    QString failure;
    // The limit holds only around the import and is undone right after it, so the comparison and
    // the rest of the test run unrestricted.
    setrlimit(RLIMIT_AS, &limit);
    try {
        core::import::importLogFile(dm, path);
    } catch (const core::common::Error &e) {
        failure = e.text();
    } catch (const std::exception &e) {
        failure = QString::fromUtf8(e.what());
    }
    setrlimit(RLIMIT_AS, &old);
    QCOMPARE(failure, QStringLiteral("Nicht genug Arbeitsspeicher, um die Datei „%1“ zu lesen.").arg(path));
#endif
}

TARV_TEST_GUILESS_MAIN(TestDegenerateLogs)
#include "test_degenerate_logs.moc"
