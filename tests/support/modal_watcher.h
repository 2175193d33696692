// Tests: the one way to catch a modal window (a dialog, or a real message box) that the step under test opens.
#pragma once

#include <QApplication>
#include <QTimer>
#include <QWidget>
#include <functional>

namespace testsupport {

inline const QString modalWatcherName = QStringLiteral("modal watcher");

// Calls act with the first modal widget of type T once it is up; set it up
// before the step that opens the window. The modal loop that shows the
// window keeps serving the watcher, so act runs while the step waits.
template <typename T>
void whenModal(std::function<void(T *)> act)
{
    auto *timer = new QTimer(qApp);
    timer->setObjectName(modalWatcherName);
    QObject::connect(timer, &QTimer::timeout, timer, [timer, act] {
        T *widget = qobject_cast<T *>(QApplication::activeModalWidget());
        if (!widget || !widget->isVisible())
            return;
        timer->stop();
        timer->deleteLater();
        act(widget);
    });
    timer->start(10);
}

// Ends the watchers still waiting for a window that never came, so that none
// of them acts on a window of the next test.
inline void endModalWatchers()
{
    qDeleteAll(qApp->findChildren<QTimer *>(modalWatcherName, Qt::FindDirectChildrenOnly));
}

} // namespace testsupport
