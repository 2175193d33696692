// Test helper: answers the message boxes that a step opens and keeps what they said.
#pragma once

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QStringList>
#include <QTimer>

// Each box is kept as "information: <text>", "error: <text>" or "question: <text>";
// a box with OK is closed with OK, a question answered with answer.
class MessageBoxes : public QObject {
public:
    explicit MessageBoxes(QMessageBox::StandardButton answer = QMessageBox::Yes)
    {
        m_timer.setInterval(5);
        connect(&m_timer, &QTimer::timeout, this, [this, answer] {
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            if (!box || !box->isVisible())
                return;
            const QString kind = box->icon() == QMessageBox::Critical      ? QStringLiteral("error")
                                 : box->icon() == QMessageBox::Information ? QStringLiteral("information")
                                 : box->icon() == QMessageBox::Question    ? QStringLiteral("question")
                                                                           : QStringLiteral("other");
            seen << kind + QStringLiteral(": ") + box->text();
            box->button(box->button(QMessageBox::Ok) ? QMessageBox::Ok : answer)->click();
        });
        m_timer.start();
    }

    QStringList seen;

private:
    QTimer m_timer;
};
