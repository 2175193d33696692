// The about box: the build's version, the maker's texts and logo, closing frees it.
#include "about/about_dialog.h"
#include "about/maker_info.h"
#include "platform/module_version.h"
#include "platform/ui_fonts.h"
#include "tests/support/test_support.h"
#include "tests/support/test_main.h"

#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QtTest>

// Checks the about box three ways. Once shown, it fills in the build's version and shows the
// maker's name, phone, fax, mail and a logo with an alpha channel, and a click on its button
// deletes it. The maker's name must really render bold and still fit its label.
// ModuleVersion::toString must join the four numbers with dots. The bold check builds its own
// dialog, and the version text check needs no dialog at all.
class TestAboutDialog : public QObject {
    Q_OBJECT
private slots:
    void showsBuildVersionAndMaker()
    {
        // A QPointer lets the test see the dialog become null after its button is clicked; the
        // test never deletes it itself.
        QPointer<Tfrm_about> dialog = new Tfrm_about;
        QCOMPARE(dialog->Label8->text(), QString());   // filled in when shown
        dialog->show();
        // Waiting until the window is exposed lets the show handling run before the version label
        // is read.
        QVERIFY(QTest::qWaitForWindowExposed(dialog));

        QCOMPARE(dialog->Label8->text(), QStringLiteral(TARV_BUILD_VERSION));
        QCOMPARE(dialog->windowTitle(), QStringLiteral("Über Software"));
        QCOMPARE(dialog->Label7->text(), QStringLiteral("Aufzeichnung Heizung"));
        QCOMPARE(dialog->size(), QSize(355, 410));

        const about::MakerInfo maker = about::makerInfo();
        QCOMPARE(dialog->Label1->text(), maker.companyName);
        QVERIFY(dialog->Label1->font().bold());
        QCOMPARE(dialog->Label4->text(), QStringLiteral("Tel:") + maker.phone);
        QCOMPARE(dialog->Label5->text(), QStringLiteral("Fax: ") + maker.fax);
        QCOMPARE(dialog->Label6->text(), maker.email);
        // 264 by 52 pixels with an alpha channel means the logo is kept at that size with its
        // transparency.
        QCOMPARE(dialog->Image1->pixmap().size(), QSize(264, 52));
        QVERIFY(dialog->Image1->pixmap().hasAlphaChannel());

        QTest::mouseClick(dialog->Button1, Qt::LeftButton);
        // QTRY_VERIFY polls until the pointer is null, so a deletion that runs after the click
        // returns still passes.
        QTRY_VERIFY(dialog.isNull());
    }

    void makerNameIsBoldNotLetterSpaced()
    {
        // The forms' fonts as the program registers them.
        platform::registerFormFonts();
        // A dialog on the stack that is never shown, so its fonts and label widths are checked as
        // built.
        Tfrm_about dialog;
        QLabel *name = dialog.Label1;
        QFont regular = name->font();
        regular.setBold(false);
        // A real bold face has thicker strokes: far more ink for the same
        // text. A regular face set wider apart has about the same ink.
        const auto ink = [&](const QFont &font) {
            QImage image(400, 40, QImage::Format_RGB32);
            image.fill(Qt::white);
            QPainter painter(&image);
            painter.setFont(font);
            painter.setPen(Qt::black);
            painter.drawText(QPointF(4, 28), name->text());
            painter.end();
            qint64 sum = 0;
            for (int y = 0; y < image.height(); ++y) {
                for (int x = 0; x < image.width(); ++x)
                    sum += 255 - qGray(image.pixel(x, y));
            }
            return sum;
        };
        // The bold name must fit within its label's width.
        QVERIFY(QFontMetrics(name->font()).horizontalAdvance(name->text()) <= name->width());
        const QString family = QFontInfo(name->font()).family();
        if (testsupport::underWine() && family == QStringLiteral("Tahoma"))
            QSKIP("Wine's Tahoma Bold (fonts-wine) is its regular letters set wide apart; Windows' own is a real bold");
        // For example, if regular text leaves 10000 units of ink and bold leaves 13000, the ratio
        // of 1.3 passes; wider spacing alone stays near 1.0.
        const double ratio = double(ink(name->font())) / double(ink(regular));
        QVERIFY2(ratio > 1.25, qPrintable(QStringLiteral("bold has %1 times the ink of regular (%2)").arg(ratio).arg(family)));
    }

    void versionText_data()
    {
        QTest::addColumn<int>("major");
        QTest::addColumn<int>("minor");
        QTest::addColumn<int>("release");
        QTest::addColumn<int>("build");
        QTest::addColumn<QString>("text");
        QTest::newRow("build number in full, no leading zeros") << 1 << 3 << 0 << 327 << "1.3.0.327";
        QTest::newRow("no fixed file information") << 0 << 0 << 0 << 0 << "0.0.0.0";
        // 65535 is the largest quint16, so every field survives the cast in versionText without
        // wrapping.
        QTest::newRow("largest numbers stay unsigned") << 65535 << 65535 << 65535 << 65535 << "65535.65535.65535.65535";
    }

    void versionText()
    {
        QFETCH(int, major);
        QFETCH(int, minor);
        QFETCH(int, release);
        QFETCH(int, build);
        platform::ModuleVersion v;
        v.major = quint16(major);
        v.minor = quint16(minor);
        v.release = quint16(release);
        v.build = quint16(build);
        QTEST(v.toString(), "text");
    }
};

TARV_TEST_MAIN(TestAboutDialog)
#include "test_about_dialog.moc"
