// The targets every output refuses or writes: the PDF protocols, the device program file and the update package.
#include "core/common/error.h"
#include "core/common/output_target.h"
#include "core/data/data_module.h"
#include "core/programs/program_file_export.h"
#include "core/protocol/protocol_report.h"
#include "core/protocol/short_protocol_report.h"
#include "core/update/package_handover.h"
#include "platform/program_folder.h"
#include "tests/support/log_database_builder.h"
#include "tests/support/test_support.h"
#include "tests/support/loopback_http_server.h"
#include "tests/support/test_main.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QTest>

#ifdef Q_OS_UNIX
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>
#endif

using namespace std::chrono_literals;

namespace {

// The four outputs that each row is run against.
enum class Writer { Protocol, ShortProtocol, ProgramFile, Package };
// Where a row's name lies: beside the open database, in the program folder, or where it says.
enum class Place { DatabaseFolder, ProgramFolder, Absolute };
// What the test places at the target path before the writer runs; the POSIX kinds are only built
// on Unix.
enum class Make { Nothing, File, Folder, Pipe, Device, LinkToDatabase, HardLinkToDatabase, LinkToFile, DanglingLinkToJournal };

// The rows compare these reasons with the tail of the writer's error text.
const QString folderRefused = QStringLiteral("Das Ziel ist ein Ordner.");
const QString deviceRefused = QStringLiteral("Das Ziel ist ein Gerät oder eine Pipe, keine Datei.");
const QString databaseRefused = QStringLiteral("Das ist die geöffnete Datenbank.");
const QString journalRefused = QStringLiteral("Die Datei gehört zur geöffneten Datenbank.");
const QString ownRefused = QStringLiteral("Die Datei gehört zum Programm selbst.");

// What a path holds, without opening a pipe or a device (a pipe would block).
QByteArray fingerprint(const QString &path)
{
    const QFileInfo info(path);
    if (info.isDir())
        return QByteArray("<folder>");
    if (!info.exists())
        return QByteArray("<none>");
    if (!info.isFile())
        return QByteArray("<pipe or device>");
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray("<unreadable>");
    // A hash stands for the content, so before and after can be compared cheaply.
    return QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256);
}

} // namespace

Q_DECLARE_METATYPE(Writer)
Q_DECLARE_METATYPE(Place)
Q_DECLARE_METATYPE(Make)

class TestOutputTarget : public QObject {
    Q_OBJECT
private slots:
    void everyOutputRefusesWhatItMustNotTouch_data();
    void everyOutputRefusesWhatItMustNotTouch();
    void aClosedDatabaseIsNoLongerSpared();
};

void TestOutputTarget::everyOutputRefusesWhatItMustNotTouch_data()
{
    QTest::addColumn<Writer>("writer");
    QTest::addColumn<Place>("place");
    QTest::addColumn<QString>("name");
    QTest::addColumn<Make>("make");
    QTest::addColumn<QString>("refusal"); // empty: written

    // One target placement, with the refusal it must produce or an empty string when writing is
    // expected.
    struct Target {
        const char *row;
        Place place;
        QString name;
        Make make;
        QString refusal;
    };
    const QList<Target> targets{
        {"the open database", Place::DatabaseFolder, QStringLiteral("TarvLogs.db"), Make::Nothing, databaseRefused},
        {"its rollback journal", Place::DatabaseFolder, QStringLiteral("TarvLogs.db-journal"), Make::Nothing, journalRefused},
        {"its write-ahead log in other case", Place::DatabaseFolder, QStringLiteral("TARVLOGS.DB-WAL"), Make::Nothing, journalRefused},
        {"its shared memory", Place::DatabaseFolder, QStringLiteral("TarvLogs.db-shm"), Make::File, journalRefused},
        {"a folder", Place::DatabaseFolder, QStringLiteral("Protokolle.pdf"), Make::Folder, folderRefused},
        {"the window program", Place::ProgramFolder, QStringLiteral("AufzeichnungHeizung.exe"), Make::Nothing, ownRefused},
        {"tarvlog", Place::ProgramFolder, QStringLiteral("tarvlog"), Make::Nothing, ownRefused},
        {"the database's old file", Place::ProgramFolder, QStringLiteral("TarvLogs.old"), Make::Nothing, ownRefused},
        {"a new name", Place::DatabaseFolder, QStringLiteral("Neu.pdf"), Make::Nothing, QString()},
        {"an existing file", Place::DatabaseFolder, QStringLiteral("Alt.pdf"), Make::File, QString()},
#ifdef Q_OS_UNIX
        {"a pipe", Place::DatabaseFolder, QStringLiteral("Rohr.pdf"), Make::Pipe, deviceRefused},
        {"a device", Place::DatabaseFolder, QStringLiteral("Gerät.pdf"), Make::Device, deviceRefused},
        {"a symbolic link to the database", Place::DatabaseFolder, QStringLiteral("Verweis.pdf"), Make::LinkToDatabase, databaseRefused},
        {"a hard link to the database", Place::DatabaseFolder, QStringLiteral("Zweitname.pdf"), Make::HardLinkToDatabase, databaseRefused},
        {"a symbolic link to a file", Place::DatabaseFolder, QStringLiteral("Link.pdf"), Make::LinkToFile, QString()},
        {"a dangling symbolic link to its journal", Place::DatabaseFolder, QStringLiteral("Schlinge.pdf"),
         Make::DanglingLinkToJournal, journalRefused},
#else
        {"a device", Place::Absolute, QStringLiteral("\\\\.\\NUL"), Make::Nothing, deviceRefused},
#endif
    };
    const std::pair<const char *, Writer> writers[] = {{"PDF", Writer::Protocol},
                                                       {"short PDF", Writer::ShortProtocol},
                                                       {"program file", Writer::ProgramFile},
                                                       {"update package", Writer::Package}};
    for (const auto &[writerName, writer] : writers) {
        for (const Target &target : targets) {
            // The package always lands in its program folder, under a name
            // from its address; once written it would be started.
            if (writer == Writer::Package && (target.refusal.isEmpty() || target.place == Place::Absolute))
                continue;
            // Each row name joins the writer and the target, e.g. "short PDF: a folder".
            QTest::addRow("%s: %s", writerName, target.row)
                << writer << target.place << target.name << target.make << target.refusal;
        }
    }
}

void TestOutputTarget::everyOutputRefusesWhatItMustNotTouch()
{
    QFETCH(Writer, writer);
    QFETCH(Place, place);
    QFETCH(QString, name);
    QFETCH(Make, make);
    QFETCH(QString, refusal);

    // Everything made here lives in a temporary folder removed at the end of the test.
    QTemporaryDir dir;
    const QString folder = dir.path() + QLatin1Char('/');
    // The database gets one log with one line and one program, so each writer has something to
    // write.
    const QString database = testsupport::LogDatabaseBuilder(dir)
                                 .log("a1", "Baustelle Eins", 1)
                                 .lines("a1", {"20|19|Start|2018-05-24|08:00:00"})
                                 .row(core::schema::programs(), {{"program_id", "p1"}, {"program_name", "Estrich"}, {"days", 5},
                                                                 {"sequence", "20,25"}, {"end_temperature", 20}})
                                 .path();
    // The package's program folder is the database's; the other outputs run in this program's.
    const core::common::ProgramFiles packageFolder{folder, folder + QStringLiteral("Heizung2")};
    // Rows in the program folder use the real program folder for the reports and the export, but
    // the temporary folder for the package.
    const QString programFolder = writer == Writer::Package ? folder : platform::programFolder();
    const QString target = place == Place::Absolute      ? name
                         : place == Place::ProgramFolder ? programFolder + name
                                                         : folder + name;
    // True only if nothing, not even a dangling link, is at the path yet; it decides below whether
    // the test may delete the file afterwards.
    const bool madeHere = !QFileInfo::exists(target) && !QFileInfo(target).isSymLink();

    switch (make) {
    case Make::Nothing:
        break;
    case Make::File: {
        QFile file(target);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("alter Inhalt");
        break;
    }
    case Make::Folder:
        QVERIFY(QDir().mkdir(target));
        break;
#ifdef Q_OS_UNIX
    case Make::Pipe:
        QVERIFY(mkfifo(QFile::encodeName(target).constData(), 0644) == 0);
        break;
    case Make::Device:
        // The null device, made here so that a failing writer harms no real one.
        if (mknod(QFile::encodeName(target).constData(), S_IFCHR | 0666, makedev(1, 3)) != 0)
            QSKIP("no right to make a device node");
        break;
    case Make::LinkToDatabase:
        QVERIFY(QFile::link(database, target));
        break;
    case Make::HardLinkToDatabase:
        // The POSIX link call makes a second name for the same file, whereas QFile::link makes a
        // symbolic link.
        QVERIFY(::link(QFile::encodeName(database).constData(), QFile::encodeName(target).constData()) == 0);
        break;
    case Make::LinkToFile: {
        // The opened file is created empty and serves as the link's target; the row expects
        // writing through the link.
        QFile file(folder + QStringLiteral("Ziel.pdf"));
        QVERIFY(file.open(QIODevice::WriteOnly));
        QVERIFY(QFile::link(file.fileName(), target));
        break;
    }
    case Make::DanglingLinkToJournal:
        // No journal exists beside the database here, so the link points nowhere and must still be
        // refused by its target's name.
        QVERIFY(QFile::link(database + QStringLiteral("-journal"), target));
        break;
#else
    default:
        // The rows built on Windows use only Nothing, so any other kind here is a broken row.
        QFAIL("a POSIX file kind on Windows");
#endif
    }
    // The snapshots taken here are compared after the writer: the database, the target, and the
    // folder listing. System is included so pipes and device nodes are listed too.
    const QByteArray databaseBefore = fingerprint(database);
    const QByteArray targetBefore = fingerprint(target);
    const QStringList entriesBefore = QDir(folder).entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot);

    QString error;
    {
        // The data module lives in this inner scope, so its connection to the database closes
        // before the checks below.
        core::data::TDM dm;
        dm.openDatabase(database);
        // The log a1 from the builder must be found, or the row stops here.
        QVERIFY(dm.dbHeader.locate(QStringLiteral("site_id"), QStringLiteral("a1")));
        const core::protocol::CompanyTexts company = core::protocol::readCompanyTexts(dm.dbPostavke);
        LoopbackHttpServer server;
        core::update::HttpClient client;
        // The writer's error text is caught; "(no error)" stands for a run that threw nothing.
        error = testsupport::errorOf([&] {
            switch (writer) {
            case Writer::Protocol:
                core::protocol::ProtocolReport(dm, company).writePdf(target);
                break;
            case Writer::ShortProtocol:
                core::protocol::ShortProtocolReport(dm, company).writePdf(target);
                break;
            case Writer::ProgramFile:
                core::programs::exportPrograms(dm, target);
                break;
            case Writer::Package:
                // The address ends in the row's name, so the package would be saved under that
                // name; a refusal must come before any request reaches the server.
                core::update::downloadAndStart(client, server.baseUrl() + QStringLiteral("pkg/") + name, packageFolder, 2s);
                QVERIFY(server.requests().isEmpty());
                break;
            }
        });
    }
    // The canonical path resolves links, so a write through a link is checked at the file it
    // reached. It is taken before any removal, as it is empty for a path that does not exist.
    const QString written = QFileInfo(target).canonicalFilePath();
    // Only a file this test created in the real program folder is removed; the temporary folder
    // cleans up itself.
    if (madeHere && place == Place::ProgramFolder)
        QFile::remove(target);

    // The database must stay the same in every row, refused or written.
    QCOMPARE(fingerprint(database), databaseBefore);
    if (refusal.isEmpty()) {
        QCOMPARE(error, QStringLiteral("(no error)"));
        // A written target must hold a non-empty file whose content differs from before.
        QVERIFY(QFileInfo(written).isFile() && QFileInfo(written).size() > 0);
        QVERIFY(fingerprint(written) != targetBefore);
        return;
    }
    // The reason follows the file's name in the writer's own message.
    const QString said = QDir::fromNativeSeparators(error);
    const QString named = QDir::fromNativeSeparators(target);
    // The name may be followed by a closing quote, so both endings are accepted.
    QVERIFY2(said.endsWith(named + QStringLiteral(". ") + refusal) || said.endsWith(named + QStringLiteral("\". ") + refusal),
             qPrintable(error));
    QCOMPARE(fingerprint(target), targetBefore);
    // A refusal leaves the target and the folder listing untouched, so no partial or temporary
    // file remains.
    QCOMPARE(QDir(folder).entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot), entriesBefore);
}

// Once the connection lets go of a database file, it is a file like any other.
void TestOutputTarget::aClosedDatabaseIsNoLongerSpared()
{
    QTemporaryDir dir;
    const QString database = testsupport::makeDatabase(dir);
    // The program files lie in a subfolder and the second entry is empty, so no own-file rule can
    // refuse the database path here.
    const core::common::ProgramFiles elsewhere{dir.filePath(QStringLiteral("Programm/")), QString()};
    {
        core::data::TDM dm;
        dm.openDatabase(database);
        QCOMPARE(core::common::outputTargetRefusal(database, elsewhere), databaseRefused);
        // The refusal follows the live connection: once it is closed, the same path is no longer
        // refused.
        dm.con.close();
        QCOMPARE(core::common::outputTargetRefusal(database, elsewhere), QString());
        // A second connection that opens and closes the same file must not lift the refusal while
        // the first one still holds it.
        dm.openDatabase(database);
        core::data::TDM second;
        second.openDatabase(database);
        second.con.close();
        QCOMPARE(core::common::outputTargetRefusal(database + QStringLiteral("-journal"), elsewhere), journalRefused);
    }
    // After the inner scope ends, no connection holds the file and nothing is refused.
    QCOMPARE(core::common::outputTargetRefusal(database, elsewhere), QString());
}

TARV_TEST_MAIN(TestOutputTarget)
#include "test_output_target.moc"
