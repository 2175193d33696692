// The import dialog driven with a real folder: the folder question after one second, the messages, closing.
#include "core/data/data_module.h"
#include "core/import/import_run.h"
#include "core/import/log_file_reader.h"
#include "import/log_import_dialog.h"
#include "tests/support/gui_test_base.h"
#include "tests/support/test_support.h"
#include "tests/support/test_main.h"

#include <QDir>
#include <QFile>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>

namespace {

// Collects the list's item texts in row order.
QStringList messagesOf(const QListWidget *list)
{
    QStringList lines;
    for (int i = 0; i < list->count(); ++i)
        lines << list->item(i)->text();
    return lines;
}

// Copies the fixture files into a fresh folder, so that the test knows its listing order.
QString copyFixture(const QTemporaryDir &dir)
{
    // Copies each plain file of the stick fixture folder into dir.
    const QDir source(testsupport::testDataPath("import/data/stick"));
    for (const QString &name : source.entryList(QDir::Files))
        QFile::copy(source.filePath(name), dir.filePath(name));
    // As the folder picker gives it.
    return QDir::toNativeSeparators(dir.path());
}

} // namespace

// setUp gives each test its own database folder and data module. Qt Test runs the slots in
// declaration order, so the static importFolder that one test sets is still there in the next.
class TestImportDialog : public testsupport::GuiTestBase {
    Q_OBJECT
protected:
    void setUp() override
    {
        m_db.reset(new QTemporaryDir);
        m_dm.reset(new core::data::TDM);
        // The data module opens a fresh database made in the new temporary folder, replacing the
        // previous test's folder.
        m_dm->openDatabase(testsupport::makeDatabase(*m_db));
    }
    // Only the data module is released here; the database folder stays until the next setUp
    // replaces it.
    void tearDown() override { m_dm.reset(); }

private slots:
    void windowLayout()
    {
        // The dialog is never shown here, so it is deleted directly rather than through close.
        // Equal minimum and maximum sizes mean a fixed-size window.
        auto *dialog = new Tfrm_logImport(*m_dm);
        QCOMPARE(dialog->windowTitle(), QStringLiteral("Aufzeichnungen importieren"));
        QCOMPARE(dialog->size(), QSize(794, 571));
        QCOMPARE(dialog->minimumSize(), dialog->maximumSize());
        QCOMPARE(dialog->ListBox1->geometry(), QRect(10, 10, 774, 521));
        QCOMPARE(dialog->Button1->text(), QStringLiteral("Zurück"));
        QCOMPARE(dialog->Button1->geometry(), QRect(711, 538, 75, 25));
        QCOMPARE(dialog->Timer1->interval(), 1000);
        QVERIFY(!dialog->Timer1->isActive());
        QVERIFY(dialog->testAttribute(Qt::WA_DeleteOnClose));
        delete dialog;
    }

    // The folder is asked for about a second after showing, once; the run lists every step.
    void importsAFolder()
    {
        QTemporaryDir logs;
        const QString folder = copyFixture(logs);
        auto *dialog = new Tfrm_logImport(*m_dm);
        int asked = 0;
        QElapsedTimer shown;
        qint64 askedAfter = 0;
        // The picker hook counts its calls and notes the time since show, in place of a real
        // folder dialog.
        dialog->pickFolder = [&](QWidget *) -> std::optional<QString> {
            ++asked;
            askedAfter = shown.elapsed();
            return folder;
        };
        shown.start();
        dialog->show();
        // The timer runs right after show, so the folder question waits for its 1000 ms interval.
        QVERIFY(dialog->Timer1->isActive());
        QTRY_VERIFY_WITH_TIMEOUT(dialog->ListBox1->count() > 0 && messagesOf(dialog->ListBox1).last() == "Import beendet.", 5000);
        // Allowing from 900 ms gives room for the timer's coarseness while still telling a
        // one-second delay from an immediate question.
        QVERIFY2(askedAfter >= 900, qPrintable(QString::number(askedAfter)));
        QVERIFY(!dialog->Timer1->isActive());

        // The listing is compared as a set because the run's order follows the file system. The
        // expected messages are then built in the order the names actually appeared.
        const QStringList listing = QDir(folder).entryList(QDir::Files, QDir::Unsorted);
        QStringList names;
        for (const QString &line : messagesOf(dialog->ListBox1))
            if (line.startsWith("Aufzeichnungen einlesen: "))
                names << line.mid(25);
        QCOMPARE(QSet<QString>(names.begin(), names.end()), QSet<QString>(listing.begin(), listing.end()));
        QStringList expected{"Importpfad: " + QDir::toNativeSeparators(folder + "/"), "Aufzeichnungen werden gesucht..."};
        for (const QString &name : names)
            expected << "Aufzeichnungen einlesen: " + name << "Einlesen " + name + " beendet.";
        expected << "Import beendet.";
        QCOMPARE(messagesOf(dialog->ListBox1), expected);
        // The static importFolder keeps the picked folder with a separator appended.
        QCOMPARE(Tfrm_logImport::importFolder, folder + QDir::separator());

        // Waiting 1.2 s, longer than the timer's interval, shows the question is not asked a
        // second time.
        QTest::qWait(1200);
        QCOMPARE(asked, 1);
        QVERIFY(errors().isEmpty());
        // Both fixture logs are stored with log_status 0.
        QCOMPARE(testsupport::querySingle(m_dm->con.database(), "select count(*) from LogHeader where log_status = 0"),
                 QStringLiteral("2"));

        // WA_DeleteOnClose deletes the dialog after "Zurück" hides it, which sets the guarded
        // pointer to null.
        QPointer<Tfrm_logImport> alive(dialog);
        QTest::mouseClick(dialog->Button1, Qt::LeftButton);
        QVERIFY(!dialog->isVisible());
        QTRY_VERIFY(alive.isNull());
    }

    void cancelledPicker()
    {
        auto *dialog = new Tfrm_logImport(*m_dm);
        // A cancelled picker gives only the message to connect the device, stores no log and
        // leaves importFolder empty, even though importsAFolder set it before.
        dialog->pickFolder = [](QWidget *) -> std::optional<QString> { return std::nullopt; };
        dialog->show();
        QTRY_VERIFY_WITH_TIMEOUT(dialog->ListBox1->count() > 0, 5000);
        // The extra wait shows that nothing more is added after the one message.
        QTest::qWait(1200);
        QCOMPARE(messagesOf(dialog->ListBox1),
                 QStringList{"Stellen Sie eine Verbindung zum Gerät her und versuchen Sie es erneut!"});
        QCOMPARE(Tfrm_logImport::importFolder, QString());
        QCOMPARE(testsupport::querySingle(m_dm->con.database(), "select count(*) from LogHeader"), QStringLiteral("0"));
        dialog->close();
    }

    void emptyFolder()
    {
        QTemporaryDir logs;
        auto *dialog = new Tfrm_logImport(*m_dm);
        dialog->pickFolder = [&](QWidget *) -> std::optional<QString> { return QDir::toNativeSeparators(logs.path()); };
        dialog->show();
        // An empty folder ends after three messages, with no "Import beendet.".
        QTRY_COMPARE_WITH_TIMEOUT(dialog->ListBox1->count(), 3, 5000);
        QCOMPARE(messagesOf(dialog->ListBox1), (QStringList{"Importpfad: " + QDir::toNativeSeparators(logs.path() + "/"), "Aufzeichnungen werden gesucht...",
                                                            "Keine Aufzeichnungen vorhanden!"}));
        dialog->close();
    }

    // A change another dialog left pending on a log is saved before the
    // files, also when every file is passed over; refused because another
    // program changed the log meanwhile, the typed values are offered again
    // and go on top of what it stored.
    void pendingLogIsSavedFirst_data()
    {
        // Each row says whether the log is changed by plain SQL behind the data module, which
        // question boxes must appear, and the site_name and reference then stored.
        QTest::addColumn<bool>("changedElsewhere");
        QTest::addColumn<QStringList>("boxes");
        QTest::addColumn<QStringList>("stored");
        QTest::newRow("alone") << false << QStringList() << QStringList{"'Getippt',NULL"};
        // When the row was changed elsewhere, the question shows what was stored there and what
        // was typed. The stored row then holds both the typed name and the other program's
        // reference.
        QTest::newRow("changed elsewhere") << true
            << QStringList{"question: Die Aufzeichnung ohne Namen, Seriennummer SN, Programm Start 24.05.2018 wurde inzwischen "
                           "an anderer Stelle geändert; Ihre Eingaben sind noch nicht gespeichert.\n\nDort gespeichert:\n"
                           "Referenz: Auftrag 7\n\nIhre Eingaben:\nName: Getippt\n\nIhre Eingaben auf das dort Gespeicherte "
                           "anwenden und speichern?"}
            << QStringList{"'Getippt','Auftrag 7'"};
    }

    void pendingLogIsSavedFirst()
    {
        QFETCH(bool, changedElsewhere);
        QFETCH(QStringList, boxes);
        QFETCH(QStringList, stored);
        QTemporaryDir logs;
        QFile log(logs.filePath("a.csv"));
        QVERIFY(log.open(QIODevice::WriteOnly));
        log.write("SN;24.05.2018;14:30;P;Start\r\n24.05.2018;14:31;20C;\r\n25.05.2018;08:00;Ende\r\n");
        log.close();
        // The file is imported once beforehand with empty hooks, so the dialog's run finds it
        // already imported and passes over it.
        core::import::runImport(*m_dm, core::import::importFolderOf(logs.path()), {});
        m_dm->dbHeader.first();
        // The edit is left unposted, the pending change of another dialog that the run has to
        // save.
        m_dm->dbHeader.edit();
        m_dm->dbHeader.setValue(QStringLiteral("site_name"), QStringLiteral("Getippt"));
        const QString db = m_dm->con.database();
        // The write goes straight to the database file, around the data module's table objects.
        if (changedElsewhere)   // another program's write, by hand
            testsupport::execSql(db, QStringLiteral("UPDATE LogHeader SET reference='Auftrag 7';"));

        auto *dialog = new Tfrm_logImport(*m_dm);
        dialog->pickFolder = [&](QWidget *) -> std::optional<QString> { return QDir::toNativeSeparators(logs.path()); };
        dialog->show();
        QTRY_VERIFY_WITH_TIMEOUT(messagesOf(dialog->ListBox1).contains("Import beendet."), 5000);
        // The only file is passed over, yet the pending change is still saved, as the stored rows
        // show.
        QVERIFY(messagesOf(dialog->ListBox1).contains("a.csv ist bereits importiert."));
        QCOMPARE(takeBoxes(), boxes);
        QCOMPARE(testsupport::queryRows(db, QStringLiteral("SELECT site_name, reference FROM LogHeader")), stored);
        dialog->close();
    }

    // A failure goes to the default error handler; the dialog stays open with its list.
    void failureShowsTheError()
    {
        QTemporaryDir logs;
        QFile bad(logs.filePath("bad.csv"));
        QVERIFY(bad.open(QIODevice::WriteOnly));
        // The third line's ISO date is what fails; the first two lines are read before it.
        bad.write("SN;24.05.2018;14:30;P;Start\r\n24.05.2018;14:31;20C;18C\r\n2018-05-25;08:00;Ende\r\n");
        bad.close();
        auto *dialog = new Tfrm_logImport(*m_dm);
        dialog->pickFolder = [&](QWidget *) -> std::optional<QString> { return QDir::toNativeSeparators(logs.path()); };
        dialog->show();
        QTRY_COMPARE_WITH_TIMEOUT(errors().size(), 1, 5000);
        // The default error handler appends "." after a letter.
        QCOMPARE(takeErrors(), QStringList{QStringLiteral("'2018-05-25' is not a valid date.")});
        QCOMPARE(messagesOf(dialog->ListBox1), (QStringList{"Importpfad: " + QDir::toNativeSeparators(logs.path() + "/"), "Aufzeichnungen werden gesucht...",
                                                            "Aufzeichnungen einlesen: bad.csv",
                                                            "Import abgebrochen: '2018-05-25' is not a valid date"}));
        QVERIFY(dialog->isVisible());
        // After the failure, the data table is back in Browse state, with no half-made edit
        // pending.
        QCOMPARE(m_dm->dbData.state(), core::data::TableObject::State::Browse);
        // The two lines read before the failing one remain stored in LogData.
        QCOMPARE(testsupport::querySingle(m_dm->con.database(), "select count(*) from LogData"), QStringLiteral("2"));
        dialog->close();
    }

    // The database refuses the file's lines: the list of the dialog says so
    // with the file's name, and the main list stays on the log it was on.
    void refusedStoreStandsInTheListAndTheMainListKeepsItsPlace()
    {
        // Two logs are stored directly, and the main list is put on the first of them before the
        // failure.
        core::import::importLogText(*m_dm, QStringLiteral("SN1;24.05.2018;14:30;P;Start\r\n24.05.2018;14:31;20C;18C\r\n"));
        core::import::importLogText(*m_dm, QStringLiteral("SN2;25.05.2018;14:30;P;Start\r\n25.05.2018;14:31;20C;18C\r\n"));
        m_dm->dbHeader.first();
        const QVariant current = m_dm->dbHeader.value(QStringLiteral("site_id"));
        // From here on, any insert into LogData is refused with the reason "kein Platz".
        testsupport::refuseWrites(m_dm->con.database(), QStringLiteral("LogData"), QStringLiteral("INSERT"),
                                  QStringLiteral("kein Platz"));
        QTemporaryDir logs;
        QFile file(logs.filePath("neu.csv"));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("SN3;26.05.2018;14:30;P;Start\r\n26.05.2018;14:31;20C;18C\r\n");
        file.close();
        auto *dialog = new Tfrm_logImport(*m_dm);
        dialog->pickFolder = [&](QWidget *) -> std::optional<QString> { return QDir::toNativeSeparators(logs.path()); };
        dialog->show();
        QTRY_COMPARE_WITH_TIMEOUT(errors().size(), 1, 5000);
        // The error box carries the database's reason. The dialog's list carries the file's full
        // native path.
        const QString told = takeErrors().first();
        const QString listed = messagesOf(dialog->ListBox1).last();
        QVERIFY2(listed.startsWith(QStringLiteral("Import abgebrochen: Die Aufzeichnung „%1“ wurde nicht vollständig gespeichert: ")
                                       .arg(QDir::toNativeSeparators(logs.filePath("neu.csv")))),
                 qPrintable(listed));
        QVERIFY2(told.contains(QStringLiteral("kein Platz")), qPrintable(told));
        // The header table is still on the log it showed before the run.
        QCOMPARE(m_dm->dbHeader.value(QStringLiteral("site_id")), current);
        dialog->close();
    }

    // "Zurück" and the close box during the run are served at the file
    // boundaries; the run goes on to its end and the dialog closes after it.
    void closingDuringTheRun_data()
    {
        QTest::addColumn<bool>("viaButton");
        QTest::newRow("Zurück") << true;
        QTest::newRow("close box") << false;
    }
    void closingDuringTheRun()
    {
        QFETCH(bool, viaButton);
        QTemporaryDir logs;
        const QString folder = copyFixture(logs);
        auto *dialog = new Tfrm_logImport(*m_dm);
        QStringList seen;
        // Rows are recorded as they are inserted, because the dialog deletes itself on close and
        // its list cannot be read afterwards.
        connect(dialog->ListBox1->model(), &QAbstractItemModel::rowsInserted, this,
                [&](const QModelIndex &, int first, int) { seen << dialog->ListBox1->item(first)->text(); });
        dialog->pickFolder = [&](QWidget *) -> std::optional<QString> {
            // Arrives at the first point where the run serves window messages.
            if (viaButton)
                QTimer::singleShot(0, dialog->Button1, [dialog] { QTest::mouseClick(dialog->Button1, Qt::LeftButton); });
            else
                QTimer::singleShot(0, dialog, [dialog] { dialog->close(); });
            return folder;
        };
        QPointer<Tfrm_logImport> alive(dialog);
        dialog->show();
        QTRY_VERIFY_WITH_TIMEOUT(alive.isNull(), 5000);
        // 2 + 2 * 2 + 1 = 7 messages: the path and the search message, two for each of the two
        // fixture files, and "Import beendet.". That is a full run, so the close did not cut it
        // short.
        QCOMPARE(seen.size(), 2 + 2 * 2 + 1);
        QCOMPARE(seen.last(), QStringLiteral("Import beendet."));
        // Both fixture logs are stored despite the close request made during the run.
        QCOMPARE(testsupport::querySingle(m_dm->con.database(), "select count(*) from LogHeader"), QStringLiteral("2"));
    }

    void escapeCloses()
    {
        auto *dialog = new Tfrm_logImport(*m_dm);
        QPointer<Tfrm_logImport> alive(dialog);
        dialog->show();
        // Escape closes the dialog, and WA_DeleteOnClose then deletes it.
        QTest::keyClick(dialog, Qt::Key_Escape);
        QTRY_VERIFY(alive.isNull());
    }

private:
    // m_db holds the temporary folder of the database that m_dm has open.
    std::unique_ptr<QTemporaryDir> m_db;
    std::unique_ptr<core::data::TDM> m_dm;
};

TARV_TEST_MAIN(TestImportDialog)
#include "test_import_dialog.moc"
