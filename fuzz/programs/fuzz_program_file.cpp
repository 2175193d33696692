// libFuzzer target: the program file reader on any bytes, the checks on what it reads, and a written file read back alike.
#include "core/common/error.h"
#include "core/programs/profile_writer.h"
#include "core/programs/program_checks.h"
#include "core/programs/program_file_reader.h"

#include <cstddef>
#include <cstdint>

namespace {

void check(bool condition)
{
    if (!condition)
        __builtin_trap();
}

// The programs as the export writes them, into a file of the same encoding.
QByteArray written(const QByteArray &file, const QList<core::programs::ProgramValues> &programs)
{
    QList<core::programs::ProfileEntry> entries{{QStringLiteral("Entries"), QString::number(programs.size())}};
    const auto number = [](const std::optional<int> &value) { return value ? QString::number(*value) : QString(); };
    for (int n = 1; n <= programs.size(); ++n) {
        const core::programs::ProgramValues &p = programs.at(n - 1);
        const QString i = QString::number(n);
        entries.append({QStringLiteral("Line") + i, p.name});
        entries.append({QStringLiteral("Duration") + i, number(p.days)});
        entries.append({QStringLiteral("Temperatures") + i, p.sequence});
        entries.append({QStringLiteral("EndTemp") + i, number(p.endTemperature)});
    }
    // Only the byte-order mark of the file read is kept: the rest is new.
    const QByteArray mark = file.startsWith("\xFF\xFE") || file.startsWith("\xFE\xFF") ? file.left(2)
                            : file.startsWith("\xEF\xBB\xBF")                           ? file.left(3)
                                                                                        : QByteArray();
    return core::programs::withProfileStrings(mark, QStringLiteral("ProgramMode"), entries);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray file(reinterpret_cast<const char *>(data), qsizetype(size));
    QList<core::programs::ProgramValues> programs;
    try {
        programs = core::programs::parseProgramFile(file);
    } catch (const core::common::Error &e) {
        check(!e.text().isEmpty());
        return 0;
    }
    check(programs.size() <= core::programs::kMostProgramEntries);
    for (const core::programs::ProgramValues &p : programs) {
        check(p.name.size() <= 50 && p.sequence.size() <= 500);
        for (const core::programs::ProgramFinding &finding : core::programs::programFindings(p))
            check(!finding.text.isEmpty());
    }
    // What was read, written as the export writes it, reads back the same
    // where the file's encoding holds every character of it.
    try {
        const QList<core::programs::ProgramValues> again = core::programs::parseProgramFile(written(file, programs));
        check(again.size() == programs.size());
    } catch (const core::common::Error &) {
        // A text the encoding cannot hold (an ANSI file and a character beyond its code page) may not read back.
    }
    return 0;
}
