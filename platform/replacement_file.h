// A file written beside its final name and given that name only once it is whole.
#pragma once

#include <QString>

namespace platform {

// The new content goes into a temporary file in the target's folder (the
// target's name, ".~tarv-" and a unique ending), so that the target is at every moment
// either its old content or the complete new one: a full drive, a pulled
// stick or a crash leave the old file, never a cut one. commit() flushes the
// temporary file to the disk and puts it in the target's place in one step:
// Windows MoveFileExW with MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH
// (the move returns only when it is on the disk); elsewhere fsync of the file,
// rename() over the target and fsync of the folder. Without commit() the
// temporary file is removed again. Every failure returns false with the
// system's reason; the target is then untouched. A temporary file that an
// interrupted writer left (a killed program, a pulled stick) is removed by the
// next open() for the same target; one that a writer at work holds is kept.
class ReplacementFile {
public:
    explicit ReplacementFile(QString target);
    ~ReplacementFile();
    ReplacementFile(const ReplacementFile &) = delete;
    ReplacementFile &operator=(const ReplacementFile &) = delete;

    bool open(QString &reason);
    bool write(const char *data, qsizetype size, QString &reason);
    bool commit(QString &reason);
    // Removes the temporary file; the target stays as it was.
    void discard();

    const QString &temporaryName() const { return m_temporary; }

private:
    void closeHandle();

    QString m_target;
    QString m_temporary;
#ifdef Q_OS_WIN
    void *m_handle = nullptr;
#else
    int m_fd = -1;
#endif
};

// Puts a whole file that is already on the disk in the target's place in one
// step, as commit() does (the target is replaced if it exists). Returns false
// with the system's reason; the target is then untouched.
bool moveIntoPlace(const QString &whole, const QString &target, QString &reason);

// Copies source to target through a ReplacementFile, a megabyte at a time:
// the target is either absent (or its old content) or the whole copy.
bool copyWhole(const QString &source, const QString &target, QString &reason);

} // namespace platform
