// tarvlog pdf, run as the user runs it: the protocol of a stored log with the company texts from the database.
#include "tests/support/log_database_builder.h"
#include "tests/support/test_support.h"
#include "tests/support/poppler.h"
#include "tests/support/test_main.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTest>
#include <algorithm>

namespace {

using poppler::dayRow;
using poppler::pageLines;
using poppler::pageWith;
using poppler::pageText;
using testsupport::runTarvlog;

} // namespace

// Runs the tarvlog executable as a separate process for each case and reads the written PDF's
// pages back as text. Each test builds its own database in a temporary folder.
class TestTarvlogPdf : public QObject {
    Q_OBJECT
private slots:
    void protocolOfAStoredLog();
    void shortProtocolOfAStoredLog();
    void shortProtocolAgreesWithTheSummary();
    void refusesWhatItMustNotTouch_data();
    void refusesWhatItMustNotTouch();
};

// Writes the full protocol of log a1 and checks the reported counts and the cover texts. Then it
// checks that a quoted site id is reported as unknown and writes nothing. Last, it checks that a
// call without a target path fails with code 2.
void TestTarvlogPdf::protocolOfAStoredLog()
{
    // The page checks read the PDF's text, so without pdftotext the test is skipped instead of
    // failing.
    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
        QSKIP("pdftotext (poppler-utils) is not installed");
    QTemporaryDir dir;
    QStringList lines;
    // There are 36 lines, each with i in both numeric fields, an empty text field and the same
    // timestamp. The 36 is the line count the first output line must report, and it comes out as 4
    // pages.
    for (int i = 0; i < 36; ++i)
        lines << QStringLiteral("%1|%1||2018-05-24|08:00:00").arg(i);
    // A second log, b2, is stored so that the output must come from the chosen site id alone.
    const QString db = testsupport::LogDatabaseBuilder(dir)
                           .log("a1", "Baustelle Eins", 1, {{"program_name", "Estrich"}, {"start_date", QDate(2018, 5, 24)}})
                           .log("b2", "Baustelle Zwei", 0)
                           .lines("a1", lines)
                           .path();
    // The company name is set in Settings after the database is built, so the cover must show the
    // value read from the database.
    testsupport::execSql(db, "update Settings set settings_value='Heizdienst Muster GmbH' where setting_id='company.name';");

    const QString target = dir.filePath(QStringLiteral("a1.pdf"));
    const testsupport::ToolRun written = runTarvlog({QStringLiteral("pdf"), QStringLiteral("a1"), target, QStringLiteral("--db"), db});
    // A tarvlog built without Qt's GUI part reports this on stderr. The test then skips, because
    // it cannot judge the PDF.
    if (written.err.contains(QStringLiteral("braucht eine QGuiApplication")))
        QSKIP("this tarvlog is built without the GUI side of Qt");
    QVERIFY2(written.code == 0, qPrintable(written.err));
    // The first stdout line is compared whole: the page count, the line count and the target path
    // in German quotes.
    QVERIFY2(written.lines.value(0) == QStringLiteral("4 Seiten mit 36 Zeilen in „%1“ geschrieben.").arg(target), qPrintable(written.out));
    // Only the prefix of the second line is compared; the digest that follows depends on the
    // file's bytes.
    QVERIFY2(written.lines.value(1).startsWith(QStringLiteral("Ausgabe 1, SHA-256 ")), qPrintable(written.out));
    const QString cover = pageText(target, 1);
    QVERIFY2(cover.contains(QStringLiteral("Heizdienst Muster GmbH")), qPrintable(cover));
    QVERIFY2(cover.contains(QStringLiteral("Baustelle Eins")), qPrintable(cover));
    // The stored start_date of 24 May 2018 must appear in dd.MM.yyyy form after the label.
    QVERIFY2(cover.contains(QStringLiteral("Programm Start: 24.05.2018")), qPrintable(cover));

    // The id is looked up as a value, never as SQL.
    const QString other = dir.filePath(QStringLiteral("other.pdf"));
    // The id contains quotes and an or-clause. It must match no log, so the run ends with code 1
    // and quotes the id exactly as given.
    const testsupport::ToolRun injected = runTarvlog({QStringLiteral("pdf"), QStringLiteral("x' or '1'='1"), other,
                                     QStringLiteral("--db"), db});
    QCOMPARE(injected.code, 1);
    QVERIFY2(injected.err.endsWith(QStringLiteral("Keine Aufzeichnung mit site_id „x' or '1'='1“.")), qPrintable(injected.err));
    // A failed lookup leaves no file at the target path.
    QVERIFY(!QFile::exists(other));

    // The target path is left out here. Code 2 keeps this case apart from the code 1 of an unknown
    // id.
    const testsupport::ToolRun usage = runTarvlog({QStringLiteral("pdf"), QStringLiteral("a1")});
    QCOMPARE(usage.code, 2);
}

// --short writes the short protocol of the same log: its daily table shows the stored lines' day.
void TestTarvlogPdf::shortProtocolOfAStoredLog()
{
    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
        QSKIP("pdftotext (poppler-utils) is not installed");
    QTemporaryDir dir;
    // Log b2 gets a line on 25.05.2018 with the text fremd; neither may reach a1's short protocol.
    const QString db = testsupport::LogDatabaseBuilder(dir)
                           .log("a1", "Baustelle Eins", 1, {{"program_name", "Estrich"}})
                           .log("b2", "Baustelle Zwei", 0)
                           .lines("a1", {"||Start|2018-05-24|08:00:00", "20|19||2018-05-24|08:00:00",
                                         "20|21||2018-05-24|08:30:00", "||Ende|2018-05-24|09:00:00"})
                           .lines("b2", {"40|40|fremd|2018-05-25|08:00:00"}, "x")
                           .path();

    const QString target = dir.filePath(QStringLiteral("Kurzprotokoll - Baustelle Eins.pdf"));
    const testsupport::ToolRun written = runTarvlog({QStringLiteral("pdf"), QStringLiteral("a1"), target,
                                                     QStringLiteral("--short"), QStringLiteral("--db"), db});
    if (written.err.contains(QStringLiteral("braucht eine QGuiApplication")))
        QSKIP("this tarvlog is built without the GUI side of Qt");
    QVERIFY2(written.code == 0, qPrintable(written.err));
    // The four stored lines of a1 give three pages in the short form.
    QVERIFY2(written.lines.value(0) == QStringLiteral("3 Seiten mit 4 Zeilen in „%1“ geschrieben.").arg(target), qPrintable(written.out));
    QVERIFY2(written.lines.value(1).startsWith(QStringLiteral("Ausgabe 1, SHA-256 ")), qPrintable(written.out));
    // The Start line at 08:00 and the Ende line at 09:00 give a run of exactly one hour on the
    // cover.
    QVERIFY(pageText(target, 1).contains(QStringLiteral("Lauf: 1 Std. 0 Min.")));
    // The daily table's page is found by its heading rather than by a fixed number. simplified()
    // joins the page into one line, so the cells compare without line breaks.
    const QString days = pageText(target, pageWith(target, QStringLiteral("Tagesübersicht"), 2)).simplified();
    QVERIFY2(days.contains(QStringLiteral("Tagesübersicht")), qPrintable(days));
    QVERIFY2(days.contains(QStringLiteral("24.05.2018")), qPrintable(days));
    // Both a1 samples carry 20 in their first field; the table prints a 20 with one decimal and a
    // decimal comma.
    QVERIFY2(days.contains(QStringLiteral("20,0")), qPrintable(days));
    // The date and the text from b2's line must not appear; only the chosen log's lines reach the
    // table.
    QVERIFY2(!days.contains(QStringLiteral("25.05.2018")) && !days.contains(QStringLiteral("fremd")), qPrintable(days));
}

// The technician reads the summary, the floor layer the short protocol: the
// temperatures and each day's notes read the same in both, also for a day
// with more messages than it lists.
void TestTarvlogPdf::shortProtocolAgreesWithTheSummary()
{
    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
        QSKIP("pdftotext (poppler-utils) is not installed");
    // A sample every ten minutes, the set temperature rising each day, the
    // boiler one below it but for an hour of a burner fault; a day with more
    // messages than its row can list.
    QList<std::pair<QDateTime, QString>> rows;
    // The run goes from 22:00 on 5 March to 08:00 on 7 March. That spans three calendar days: two
    // hours on the 5th, the whole 6th and eight hours on the 7th. These are the three day rows
    // compared at the end.
    const QDateTime start(QDate(2024, 3, 5), QTime(22, 0));
    const QDateTime end(QDate(2024, 3, 7), QTime(8, 0));
    const QDateTime fault(QDate(2024, 3, 6), QTime(10, 0));
    // Each time is formatted into the two date and time fields that end every stored line.
    const auto at = [](const QDateTime &time) { return time.toString(QStringLiteral("yyyy-MM-dd|HH:mm:ss")); };
    rows << std::pair{start, QStringLiteral("||Programm gestartet|") + at(start)};
    // One sample every 600 s, with the end time left out. The 34 hours give 204 samples, the last
    // at 07:50.
    for (QDateTime time = start; time < end; time = time.addSecs(600)) {
        // The set value is 20 plus 5 for each day after the start date: 20 on the 5th, 25 on the
        // 6th and 30 on the 7th.
        const int set = 20 + 5 * int(start.date().daysTo(time.date()));
        // From 10:00 up to but not including 11:00 on the 6th, the six samples 10:00 to 10:50 give
        // the boiler 15 instead of set minus one, which would be 24.
        const bool cold = time >= fault && time < fault.addSecs(3600);
        rows << std::pair{time, QStringLiteral("%1|%2||").arg(set).arg(cold ? 15 : set - 1) + at(time)};
    }
    // This message shares its 10:00 timestamp with a sample. The stable sort below keeps the
    // sample first, because it was added earlier.
    rows << std::pair{fault, QStringLiteral("||Störung: Brenner|") + at(fault)};
    // QTime(6, i) gives one Fühler message each minute from 06:00 to 06:59 on the 7th. That is
    // more than the day's notes cell lists, so the cell must end in a remainder count.
    for (int i = 0; i < 60; ++i) {
        const QDateTime time(QDate(2024, 3, 7), QTime(6, i));
        rows << std::pair{time, QStringLiteral("||Fühler|") + at(time)};
    }
    rows << std::pair{end, QStringLiteral("||Programm beendet|") + at(end)};
    // Sorting by time merges the messages into the sample stream. Because the sort is stable,
    // entries with equal times keep the order they were added in, so the start message stays ahead
    // of the 22:00 sample.
    std::stable_sort(rows.begin(), rows.end(), [](const auto &a, const auto &b) { return a.first < b.first; });
    QStringList lines;
    for (const auto &row : rows)
        lines << row.second;
    QTemporaryDir dir;
    const QString db = testsupport::LogDatabaseBuilder(dir).log("a1", "Baustelle Eins", 1).lines("a1", lines).path();

    // The show --summary output is the reference that the short protocol's cover and day rows are
    // checked against.
    const testsupport::ToolRun summary = runTarvlog({"show", "a1", "--summary", "--db", db});
    QCOMPARE(summary.code, 0);
    const QString target = dir.filePath(QStringLiteral("kurz.pdf"));
    const testsupport::ToolRun written = runTarvlog({"pdf", "a1", target, "--short", "--db", db});
    if (written.err.contains(QStringLiteral("braucht eine QGuiApplication")))
        QSKIP("this tarvlog is built without the GUI side of Qt");
    QVERIFY2(written.code == 0, qPrintable(written.err));

    const QStringList cover = pageLines(target, 1);
    // Each label must start exactly one summary line. That line must carry a value after the
    // label, and the same whole line must appear among the cover's lines.
    for (const char *label :
         {"Solltemperatur: ", "Kesseltemperatur: ", "Kessel im Band ±3 °C: ", "Längste Zeit außerhalb: "}) {
        const QStringList printed
            = summary.lines.filter(QRegularExpression(QStringLiteral("^") + QRegularExpression::escape(label)));
        QCOMPARE(printed.size(), 1);
        QVERIFY2(printed.first().size() > QString::fromUtf8(label).size(), qPrintable(summary.out));
        QVERIFY2(cover.contains(printed.first()),
                 qPrintable(printed.first() + QStringLiteral(" not on the cover:\n") + cover.join('\n')));
    }

    // A day of the summary: date, set, boiler "min / mean / max", hours in the
    // band, notes. The protocol's row has the same cells, the boiler's three
    // apart; its notes cell ends in "… und N weitere" where they do not fit.
    const QStringList days = pageLines(target, pageWith(target, QStringLiteral("Tagesübersicht"), 2));
    // This matches the remainder marker at the end of a notes cell, either as the whole cell or
    // after a "; " separator, and captures N.
    const QRegularExpression more(QStringLiteral("(?:^|; )… und (\\d+) weitere$"));
    // The lambda returns the listed notes and the total of listed notes plus N. For example, "A;
    // B; … und 57 weitere" cuts at the "; " before the marker, gives {A, B} and a total of 59.
    const auto notesIn = [&](const QString &text) {
        const QRegularExpressionMatch m = more.match(text);
        const QString listed = m.hasMatch() ? text.left(m.capturedStart()) : text;
        // An empty text gives no notes, not one empty note as split() would.
        const QStringList notes = listed.isEmpty() ? QStringList() : listed.split(QStringLiteral("; "));
        return std::pair{notes, int(notes.size()) + (m.hasMatch() ? m.captured(1).toInt() : 0)};
    };
    int compared = 0;
    for (const QString &line : summary.lines) {
        const QStringList cells = line.split(QLatin1Char('\t'));
        // Only day lines of the summary count: exactly five tab cells, with a valid dd.MM.yyyy
        // date first. All other summary lines are skipped.
        if (cells.size() != 5 || !QDate::fromString(cells.first(), QStringLiteral("dd.MM.yyyy")).isValid())
            continue;
        // In the PDF, the boiler's "min / mean / max" cell is printed as three cells. So a summary
        // row of date, set, "a / b / c", hours becomes the prefix "date set a b c hours".
        QStringList numbers{cells.at(0), cells.at(1)};
        numbers << cells.at(2).split(QStringLiteral(" / "), Qt::SkipEmptyParts) << cells.at(3);
        const QString prefix = numbers.join(QLatin1Char(' ')).simplified();
        const QString row = dayRow(days, cells.first());
        QVERIFY2(row.startsWith(prefix), qPrintable(row + QStringLiteral(" | ") + prefix));
        // Whatever follows the number cells in the PDF row is the notes cell.
        const auto [pdfNotes, pdfCount] = notesIn(row.mid(prefix.size()).trimmed());
        const auto [summaryNotes, summaryCount] = notesIn(cells.at(4));
        // The totals must agree even where the PDF lists fewer notes before its remainder marker.
        QCOMPARE(pdfCount, summaryCount);
        // The PDF lists at least one note, and its notes are the summary's first notes in the same
        // order.
        QVERIFY2(!pdfNotes.isEmpty() && summaryNotes.mid(0, pdfNotes.size()) == pdfNotes,
                 qPrintable(row + QStringLiteral(" | ") + cells.at(4)));
        ++compared;
    }
    // Exactly the three calendar days from the 5th to the 7th must have been compared.
    QCOMPARE(compared, 3);
}

// Each refused target is tried for both the full and the short protocol. The "full" or "short" at
// the start of the row name decides whether --short is passed.
void TestTarvlogPdf::refusesWhatItMustNotTouch_data()
{
    QTest::addColumn<QString>("target"); // "<db>" the database's folder, "<program>" tarvlog's own
    QTest::addColumn<QString>("cause");
    for (const char *protocol : {"full", "short"}) {
        // These targets are the open database, its journal file, the database's folder itself and
        // a file in the executable's folder. The cause column is the exact text the error must end
        // with.
        QTest::addRow("%s: the database", protocol) << "<db>/TarvLogs.db" << "Das ist die geöffnete Datenbank.";
        QTest::addRow("%s: its journal", protocol) << "<db>/TarvLogs.db-journal" << "Die Datei gehört zur geöffneten Datenbank.";
        QTest::addRow("%s: a folder", protocol) << "<db>" << "Das Ziel ist ein Ordner.";
        QTest::addRow("%s: the window program's old file", protocol)
            << "<program>/AufzeichnungHeizung.old" << "Die Datei gehört zum Programm selbst.";
    }
}

// "tarvlog pdf SITE TarvLogs.db" must not turn the logs into a PDF.
void TestTarvlogPdf::refusesWhatItMustNotTouch()
{
    QFETCH(QString, target);
    QFETCH(QString, cause);
    // The test compares the database file's bytes before and after the run, which only works for a
    // local file.
    if (testsupport::onServer())
        QSKIP("The database's own files, compared before and after, are a local file's.");
    QTemporaryDir dir;
    const QString db = testsupport::LogDatabaseBuilder(dir)
                           .log("a1", "Baustelle Eins", 1)
                           .lines("a1", {"20|19|Start|2018-05-24|08:00:00"})
                           .path();
    // The placeholders are replaced with the temporary folder and with the folder holding the
    // tarvlog executable named by TARVLOG_PATH.
    target.replace(QStringLiteral("<db>"), dir.path())
        .replace(QStringLiteral("<program>"), QFileInfo(QStringLiteral(TARVLOG_PATH)).absolutePath());
    // Whether the target existed decides both the cleanup and the final existence check.
    const bool existed = QFileInfo::exists(target);
    // The database's bytes are taken before the run, to prove afterwards that it was not
    // overwritten.
    QFile file(db);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray before = file.readAll();
    file.close();

    QStringList args{QStringLiteral("pdf"), QStringLiteral("a1"), target, QStringLiteral("--db"), db};
    if (QTest::currentDataTag() && QByteArray(QTest::currentDataTag()).startsWith("short"))
        args << QStringLiteral("--short");
    const testsupport::ToolRun run = runTarvlog(args);
    // A file the run created is removed before any check, because a failing QCOMPARE returns at
    // once and would leave it, even in the program's folder.
    if (!existed && QFileInfo::exists(target))
        QFile::remove(target);

    if (run.err.contains(QStringLiteral("braucht eine QGuiApplication")))
        QSKIP("this tarvlog is built without the GUI side of Qt");
    QCOMPARE(run.code, 1);
    QCOMPARE(run.out, QString());
    // The whole stderr is compared: the target in native separators followed by the row's cause.
    QCOMPARE(run.err, QStringLiteral("Cannot create file \"%1\". %2").arg(QDir::toNativeSeparators(target), cause));
    QCOMPARE(QFileInfo::exists(target), existed);
    QVERIFY(file.open(QIODevice::ReadOnly));
    // The database is byte for byte unchanged and still holds its single LogData row.
    QCOMPARE(file.readAll(), before);
    QCOMPARE(testsupport::querySingle(db, QStringLiteral("select count(*) from LogData")), QStringLiteral("1"));
}

TARV_TEST_MAIN(TestTarvlogPdf)
#include "test_tarvlog_pdf.moc"
