// Test helper: answers the message boxes that a step opens and keeps what they said.
#pragma once

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QStringList>
#include <QTimer>

// Each box is kept as "information: <text>" or "error: <text>" and closed with OK.
class MessageBoxes : public QObject {
public:
    MessageBoxes()
    {
        m_timer.setInterval(5);
        connect(&m_timer, &QTimer::timeout, this, [this] {
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            if (!box || !box->isVisible())
                return;
            const QString kind = box->icon() == QMessageBox::Critical ? QStringLiteral("error")
                                 : box->icon() == QMessageBox::Information ? QStringLiteral("information")
                                                                           : QStringLiteral("other");
            seen << kind + QStringLiteral(": ") + box->text();
            box->button(QMessageBox::Ok)->click();
        });
        m_timer.start();
    }

    QStringList seen;

private:
    QTimer m_timer;
};
