// Another program changes or deletes the log that the window is saving or deleting: nothing lands in another log, no dialog moves on to one, the typed values are offered again.
#include "app/main_window.h"
#include "core/data/data_module.h"
#include "protocol/create_report_dialog.h"
#include "tests/support/gui_test_base.h"
#include "tests/support/log_database_builder.h"
#include "tests/support/modal_watcher.h"
#include "tests/support/test_support.h"
#include "widgets/db_edit.h"
#include "tests/support/test_main.h"

#include <QAction>
#include <QDate>
#include <QPointer>
#include <QPushButton>
#include <QTest>

using testsupport::queryRows;

class TestChangedElsewhere : public testsupport::GuiTestBase {
    Q_OBJECT

private:
    QTemporaryDir m_dir;
    QString m_path;
    std::unique_ptr<core::data::TDM> m_dm;
    std::unique_ptr<TForm1> m_form;

    // Every log but the one both programs work on, with its lines: what must stay as it was.
    QStringList otherLogs()
    {
        return queryRows(m_path, QStringLiteral("SELECT site_id, site_name, reference, log_status FROM LogHeader "
                                                "WHERE site_id<>'a2' ORDER BY site_id"))
            + queryRows(m_path, QStringLiteral("SELECT record_id, site_id FROM LogData WHERE site_id<>'a2' ORDER BY record_id"));
    }
    QStringList theLog()
    {
        return queryRows(m_path, QStringLiteral("SELECT site_name, reference, log_status FROM LogHeader WHERE site_id='a2'"));
    }

private slots:
protected:
    void setUp() override
    {
        m_form.reset();
        m_dm.reset();
        QFile::remove(m_dir.filePath(QStringLiteral("TarvLogs.db")));
        m_path = testsupport::LogDatabaseBuilder(m_dir)
                     .log("a1", "Erste Baustelle", 0, {{"boiler_serial", "S1"}, {"start_date", QDate(2024, 3, 1)}})
                     .log("a2", QString(), 0, {{"boiler_serial", "S2"}, {"start_date", QDate(2024, 3, 2)}})
                     .log("a3", "Dritte Baustelle", 0, {{"boiler_serial", "S3"}, {"start_date", QDate(2024, 3, 3)}})
                     .line("l1", "a1")
                     .line("l2", "a2")
                     .line("l3", "a3")
                     .path();
        m_form = std::make_unique<TForm1>();
        m_dm = std::make_unique<core::data::TDM>();
        m_form->setDataModule(m_dm.get());
        m_form->setDatabasePath(m_path);
        m_form->resize(1000, 600);
        m_form->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_form.get()));
        QVERIFY(m_dm->dbHeader.locate(QStringLiteral("site_id"), QStringLiteral("a2")));
    }

private slots:
    void noEditLandsInAnotherLog_data()
    {
        QTest::addColumn<QString>("action");   // "save" in the protocol editor, or "Protokoll löschen"
        QTest::addColumn<QString>("other");    // what the other program did to the log meanwhile
        QTest::addColumn<QStringList>("boxes");
        QTest::addColumn<QStringList>("stored");   // the log afterwards

        const QString log = QStringLiteral("ohne Namen, Seriennummer S2, Programm Start 02.03.2024");
        const QString question = QStringLiteral("question: Protokoll wird gelöscht, bitte bestätigen.\n\nAufzeichnung ") + log;
        QTest::newRow("save, deleted elsewhere") << "save" << "deleted"
            << QStringList{"warning: Die Aufzeichnung " + log + " wurde inzwischen an anderer Stelle gelöscht. Ihre Eingaben "
                           "wurden nicht gespeichert.\n\nIhre Eingaben:\nName: Baustelle Zwei"}
            << QStringList();
        QTest::newRow("save, changed elsewhere") << "save" << "changed"
            << QStringList{"question: Die Aufzeichnung " + log + " wurde inzwischen an anderer Stelle geändert; Ihre Eingaben "
                           "sind noch nicht gespeichert.\n\nDort gespeichert:\nReferenz: Auftrag 7\n\nIhre Eingaben:\nName: "
                           "Baustelle Zwei\n\nIhre Eingaben auf das dort Gespeicherte anwenden und speichern?"}
            << QStringList{"'Baustelle Zwei','Auftrag 7',1"};
        QTest::newRow("delete, deleted elsewhere") << "delete" << "deleted"
            << QStringList{question, "error: Die Aufzeichnung " + log + " wurde inzwischen an anderer Stelle gelöscht. Die Liste "
                                     "zeigt jetzt, was die Datenbank enthält."}
            << QStringList();
        QTest::newRow("delete, changed elsewhere") << "delete" << "changed"
            << QStringList{question, "error: Die Aufzeichnung " + log + " wurde inzwischen an anderer Stelle geändert und deshalb "
                                     "nicht gelöscht. Die Liste zeigt jetzt, was die Datenbank enthält."}
            << QStringList{"'','Auftrag 7',0"};
    }

    void noEditLandsInAnotherLog()
    {
        QFETCH(QString, action);
        QFETCH(QString, other);
        QFETCH(QStringList, boxes);
        QFETCH(QStringList, stored);
        const QStringList before = otherLogs();
        // Another program's write, by hand: what this one is to cope with.
        const auto otherProgram = [&] {
            if (other == QLatin1String("deleted"))
                testsupport::execSql(m_path, QStringLiteral("DELETE FROM LogData WHERE site_id='a2'; DELETE FROM LogHeader WHERE site_id='a2';"));
            else
                testsupport::execSql(m_path, QStringLiteral("UPDATE LogHeader SET reference='Auftrag 7' WHERE site_id='a2';"));
        };

        if (action == QLatin1String("save")) {
            bool opened = false;
            bool closedItself = false;
            testsupport::whenModal<Tfrm_createreport>([&](Tfrm_createreport *shown) {
                opened = true;
                shown->DBEdit1->setFocus();
                QTest::keyClicks(shown->DBEdit1, QStringLiteral("Baustelle Zwei"));
                otherProgram();
                QTest::mouseClick(shown->Button2, Qt::LeftButton);
                closedItself = !shown->isVisible();
                if (!closedItself)
                    QTest::mouseClick(shown->Button1, Qt::LeftButton);
            });
            m_form->Action3->trigger();
            QVERIFY(opened);
            QVERIFY(closedItself);
        } else {
            otherProgram();
            m_form->Action8->trigger();
        }
        QCOMPARE(takeBoxes(), boxes);
        QCOMPARE(otherLogs(), before);
        QCOMPARE(theLog(), stored);
        QCOMPARE(m_dm->dbHeader.state(), core::data::TableObject::State::Browse);
        if (!stored.isEmpty())
            QCOMPARE(m_dm->dbHeader.value(QStringLiteral("site_id")).toString(), QStringLiteral("a2"));
    }

    // Declining the typed values keeps the dialog open on the log as the other program stored it.
    void typedValuesDeclinedShowWhatTheOtherStored()
    {
        answerQuestions(false);
        QString shownAfter;
        QVariant logAfter;
        testsupport::whenModal<Tfrm_createreport>([&](Tfrm_createreport *shown) {
            shown->DBEdit1->setFocus();
            QTest::keyClicks(shown->DBEdit1, QStringLiteral("Baustelle Zwei"));
            testsupport::execSql(m_path, QStringLiteral("UPDATE LogHeader SET site_name='Vom anderen' WHERE site_id='a2';"));
            QTest::mouseClick(shown->Button2, Qt::LeftButton);
            QVERIFY(shown->isVisible());
            shownAfter = shown->DBEdit1->text();
            logAfter = m_dm->dbHeader.value(QStringLiteral("site_id"));
            QTest::mouseClick(shown->Button1, Qt::LeftButton);
        });
        m_form->Action3->trigger();
        QCOMPARE(takeBoxes().size(), 1);
        QCOMPARE(shownAfter, QStringLiteral("Vom anderen"));
        QCOMPARE(logAfter.toString(), QStringLiteral("a2"));
        QCOMPARE(theLog(), QStringList{"'Vom anderen',NULL,0"});
    }
};

TARV_TEST_MAIN(TestChangedElsewhere)
#include "test_changed_elsewhere.moc"
