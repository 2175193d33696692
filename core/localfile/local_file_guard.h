// The care of an open local database file: its journal set aside, the full check beside the program, the day's backup, the gate before every write.
#pragma once

#include "core/db/engine.h"

#include <QByteArray>
#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>

namespace core::db {
class Connection;
} // namespace core::db

namespace core::localfile {

class BackgroundCheck;

// Exists for a file only: a server keeps and backs up its data itself.
class LocalFileGuard {
public:
    struct Hooks {
        std::function<QDateTime()> clock;               // names backups, tells the first write of a day
        std::function<void(const QString &)> notice;    // what the user is told while the work goes on
        // The full check found damage; runs on the check's thread.
        std::function<void()> damageFound;
    };

    LocalFileGuard(db::Connection &con, Hooks hooks);
    ~LocalFileGuard();
    LocalFileGuard(const LocalFileGuard &) = delete;
    LocalFileGuard &operator=(const LocalFileGuard &) = delete;

    // Opens con on its file: a journal of an interrupted write beside it is
    // copied aside with the file first (told as a notice); opened for
    // writing, the full check starts on a second connection, and a large
    // file's pages are left to it. A damaged file is refused with the message
    // that names its newest backup.
    void open(db::Access access);

    // Waits for the full check; throws core::common::Error naming the damage (and the
    // newest backup) when it found any.
    void awaitFullCheck();
    // Tells the damage that the full check found, once.
    void tellDamage();

    // A consistent copy of the file in the backup folder beside it; its path.
    QString backUp();

    // Whether the damage the full check found lies in indexes alone: the
    // rows are whole, and rebuilding the indexes mends the file.
    bool onlyIndexesDamaged();
    // After a backup of the file as it is, rebuilds every index in one
    // transaction and checks the whole file again; writes work again when
    // the check finds it whole. Returns the backup's path; throws core::common::Error
    // naming the cause (the damage stays as it was).
    QString repairIndexes();
    // The backup before an import or a deletion: its failure is returned as
    // the message to show. Damage is thrown, as by a write.
    std::optional<QString> backUpBeforeChange();
    // Before a write: refused when another file has taken the opened one's
    // place; waits for the full check (refused after damage) and makes the
    // day's backup at the first write of a day.
    void beforeWrite();

private:
    db::Connection &m_con;
    Hooks m_hooks;
    std::unique_ptr<BackgroundCheck> m_fullCheck;
    std::optional<QString> m_damage;
    QStringList m_problems;   // what the full check found
    bool m_repairing = false;
    bool m_damageTold = false;
    // The day whose backup has been made or tried.
    QDate m_backupDay;
    // The file opened; another in its place (copied over it) takes no writes meant for this one.
    QByteArray m_identity;
};

} // namespace core::localfile
