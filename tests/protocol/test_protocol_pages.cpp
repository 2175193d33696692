// The written protocol's pages as the customer sees them, read back with poppler: the chart's lines and the table heading.
#include "tests/support/log_database_builder.h"
#include "tests/support/test_support.h"
#include "tests/support/poppler.h"
#include "tests/support/test_main.h"

#include <QImage>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

namespace {

struct Word {
    QRectF box;   // in points from the page's top left corner
    QString text;
};

// The words of one page with their boxes (pdftotext -bbox).
QList<Word> wordsOf(const QString &pdf, int page)
{
    const QString html = poppler::run(QStringLiteral("pdftotext"),
        {QStringLiteral("-f"), QString::number(page), QStringLiteral("-l"), QString::number(page), QStringLiteral("-bbox"),
         pdf, QStringLiteral("-")});
    static const QRegularExpression word(QStringLiteral(
        "<word xMin=\"([0-9.]+)\" yMin=\"([0-9.]+)\" xMax=\"([0-9.]+)\" yMax=\"([0-9.]+)\">([^<]*)</word>"));
    QList<Word> words;
    for (auto it = word.globalMatch(html); it.hasNext();) {
        const auto m = it.next();
        words.append({QRectF(QPointF(m.captured(1).toDouble(), m.captured(2).toDouble()),
                             QPointF(m.captured(3).toDouble(), m.captured(4).toDouble())),
                      m.captured(5).replace(QStringLiteral("&amp;"), QStringLiteral("&"))});
    }
    return words;
}

// The first word of that text, within `area` when one is given.
const Word *find(const QList<Word> &words, const QString &text, const QRectF &area = {})
{
    for (const Word &w : words) {
        if (w.text == text && (area.isNull() || area.contains(w.box.center())))
            return &w;
    }
    return nullptr;
}

QImage renderPage(const QString &pdf, int page, int dpi, const QString &stem)
{
    poppler::run(QStringLiteral("pdftoppm"), {QStringLiteral("-f"), QString::number(page), QStringLiteral("-l"),
                                              QString::number(page), QStringLiteral("-r"), QString::number(dpi),
                                              QStringLiteral("-png"), QStringLiteral("-singlefile"), pdf, stem});
    return QImage(stem + QStringLiteral(".png"));
}

constexpr double pointsPerMm = 72 / 25.4;

} // namespace

class TestProtocolPages : public QObject {
    Q_OBJECT

private:
    QTemporaryDir m_dir;
    QString m_pdf;

private slots:
    void initTestCase()
    {
        for (const char *tool : {"pdftotext", "pdftoppm"}) {
            if (QStandardPaths::findExecutable(QString::fromLatin1(tool)).isEmpty())
                QSKIP("poppler-utils are not installed");
        }
        // A log as the unit writes it: a start row and an end row without
        // temperatures, and messages (a burner fault, a power cut) between the
        // samples. The set temperature holds at 50 °C, the boiler between 45 and 48.
        testsupport::LogDatabaseBuilder log(m_dir);
        log.log("a1", "Neubau Lindenstraße", 1, {{"program_name", "Estrich 21 Tage"}});
        QStringList lines{"||Programm gestartet|2018-05-24|08:00:00"};
        for (int i = 0; i < 24; ++i) {
            const QString date = i < 12 ? QStringLiteral("2018-05-24") : QStringLiteral("2018-05-25");
            lines << QStringLiteral("50|%1||%2|%3:00:00").arg(45 + i % 4).arg(date).arg(i % 12 + 9, 2, 10, QLatin1Char('0'));
            if (i == 6)
                lines << QStringLiteral("||Brenner Störung|2018-05-24|15:30:00");
            if (i == 17)
                lines << QStringLiteral("||Stromausfall|2018-05-25|14:30:00");
        }
        lines << QStringLiteral("||Programm beendet|2018-05-26|08:00:00");
        const QString db = log.lines("a1", lines).path();
        m_pdf = m_dir.filePath(QStringLiteral("a1.pdf"));
        const testsupport::ToolRun written = testsupport::runTarvlog({QStringLiteral("pdf"), QStringLiteral("a1"), m_pdf,
                                                                      QStringLiteral("--db"), db});
        if (written.err.contains(QStringLiteral("braucht eine QGuiApplication")))
            QSKIP("this tarvlog is built without the GUI side of Qt");
        QVERIFY2(written.code == 0, qPrintable(written.err));
    }

    void chartLinesHaveNoPointsForRowsWithoutValues()
    {
        const QList<Word> words = wordsOf(m_pdf, 3);
        // The value axis spans the temperatures only: no 0 °C from message rows.
        QVERIFY(find(words, QStringLiteral("50")));
        QVERIFY(find(words, QStringLiteral("45")));
        QVERIFY2(!find(words, QStringLiteral("0")), "the value axis reaches down to 0");
        // The date labels stay: every record keeps its place on the axis.
        for (const char *date : {"24.05.2018", "25.05.2018", "26.05.2018"})
            QVERIFY2(find(words, QString::fromLatin1(date)), date);

        // The set temperature line is flat at 50 °C: its red pixels, left of the
        // legend, lie in one band of rows instead of dropping to the axis.
        const Word *legend = find(words, QStringLiteral("Solltemperatur"));
        QVERIFY(legend);
        constexpr int dpi = 60;
        const QImage page = renderPage(m_pdf, 3, dpi, m_dir.filePath(QStringLiteral("chart")));
        QVERIFY(!page.isNull());
        const int legendLeft = int((legend->box.left() - 40) * dpi / 72);
        int top = page.height();
        int bottom = -1;
        for (int y = 0; y < page.height(); ++y) {
            for (int x = 0; x < legendLeft; ++x) {
                const QColor c = page.pixelColor(x, y);
                if (c.red() > 150 && c.red() - c.green() > 60 && c.red() - c.blue() > 60) {   // red, also where smoothed
                    top = std::min(top, y);
                    bottom = std::max(bottom, y);
                }
            }
        }
        QVERIFY2(bottom >= 0, "no red line");
        QVERIFY2(bottom - top <= 3, qPrintable(QStringLiteral("red rows %1 to %2").arg(top).arg(bottom)));
    }

    void tableHeadingFitsItsBoxOnTwoLines()
    {
        // "Kesseltemperatur (°C)" wraps in its 43 x 9 mm box, 147 mm into the
        // table and 13 mm below the header's top, on a sheet with 10 mm margins.
        const QRectF box(QPointF(157 * pointsPerMm, 23 * pointsPerMm), QPointF(200 * pointsPerMm, 32 * pointsPerMm));
        const QList<Word> words = wordsOf(m_pdf, 2);
        const Word *first = find(words, QStringLiteral("Kesseltemperatur"), box);
        const Word *second = find(words, QStringLiteral("(°C)"), box);
        QVERIFY(first && second);
        QVERIFY(second->box.top() > first->box.center().y());   // a line of its own
        // poppler's word boxes reach from the font's ascent to its descent;
        // Arial's descent is 0.212 of the size (12 pt). The capitals and
        // parentheses of a line reach 0.74 of the size above its baseline.
        constexpr double size = 12;
        const double firstBaseline = first->box.bottom() - 0.212 * size;
        const double secondBaseline = second->box.bottom() - 0.212 * size;
        for (const Word *w : {first, second})
            QVERIFY(w->box.left() >= box.left() && w->box.right() <= box.right());
        QVERIFY2(firstBaseline - 0.74 * size >= box.top(),
                 qPrintable(QStringLiteral("first line reaches %1 above the box").arg(box.top() - firstBaseline + 0.74 * size)));
        QVERIFY2(secondBaseline + 0.212 * size <= box.bottom(),
                 qPrintable(QStringLiteral("second line reaches %1 below the box").arg(secondBaseline + 0.212 * size - box.bottom())));

        // The box's frame is drawn: its top and bottom lines run dark across the column.
        constexpr int dpi = 150;
        const QImage page = renderPage(m_pdf, 2, dpi, m_dir.filePath(QStringLiteral("table")));
        QVERIFY(!page.isNull());
        const auto darkRun = [&](double yPoints) {
            const int y = qRound(yPoints * dpi / 72);
            int dark = 0;
            const int from = qRound((box.left() + 3) * dpi / 72);
            const int to = qRound((box.right() - 3) * dpi / 72);
            for (int x = from; x < to; ++x) {
                bool any = false;
                for (int dy = -1; dy <= 1; ++dy)
                    any = any || qGray(page.pixel(x, y + dy)) < 128;
                dark += any ? 1 : 0;
            }
            return double(dark) / (to - from);
        };
        QVERIFY2(darkRun(box.top()) > 0.95, "no line at the top of the box");
        QVERIFY2(darkRun(box.bottom()) > 0.95, "no line at the bottom of the box");
    }
};

TARV_TEST_GUILESS_MAIN(TestProtocolPages)
#include "test_protocol_pages.moc"
