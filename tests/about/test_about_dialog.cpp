// The about box: the build's version, the maker's texts and logo, closing frees it.
#include "about/about_dialog.h"
#include "about/maker_info.h"
#include "platform/module_version.h"
#include "tests/common/test_support.h"

#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QtTest>

class TestAboutDialog : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { testsupport::useGermanSettings(); }

    void showsBuildVersionAndMaker()
    {
        QPointer<Tfrm_about> dialog = new Tfrm_about;
        QCOMPARE(dialog->Label8->text(), QString());   // filled in when shown
        dialog->show();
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
        QCOMPARE(dialog->Image1->pixmap().size(), QSize(264, 52));
        QVERIFY(dialog->Image1->pixmap().hasAlphaChannel());

        QTest::mouseClick(dialog->Button1, Qt::LeftButton);
        QTRY_VERIFY(dialog.isNull());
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

QTEST_MAIN(TestAboutDialog)
#include "test_about_dialog.moc"
