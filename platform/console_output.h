// The standard streams as a device: a console gets text it can show, a pipe or file UTF-8.
#pragma once

#include <QIODevice>
#include <QStringDecoder>

namespace platform {

enum class StandardStream { Output, Error };

// Whether the stream is a console window (Windows: GetConsoleMode succeeds on
// its handle; elsewhere isatty).
bool isConsole(StandardStream stream);

// Takes UTF-8 bytes, as a QTextStream writes them, for standard output or
// error. Windows: a console gets them as wide characters through
// WriteConsoleW, so that umlauts show whatever the console's code page (850
// on a German PC); a pipe or file gets the UTF-8 bytes themselves. Elsewhere
// the bytes go out unchanged. Every write is flushed through to the stream.
class StandardStreamDevice : public QIODevice {
public:
    explicit StandardStreamDevice(StandardStream stream);

protected:
    qint64 readData(char *, qint64) override { return -1; }
    qint64 writeData(const char *data, qint64 size) override;

private:
    StandardStream m_stream;
    bool m_console;
    // Keeps a character that a write splits for the next one.
    QStringDecoder m_decoder{QStringDecoder::Utf8};
};

// Writes text as the device does, e.g. for Qt's own messages.
void writeStandard(StandardStream stream, const QString &text);

} // namespace platform
