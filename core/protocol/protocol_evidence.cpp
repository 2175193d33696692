// The evidence texts, dates in the regional short format.
#include "core/protocol/protocol_evidence.h"

#include "core/common/conversions.h"
#include "core/data/data_module.h"
#include "core/schema/field_names.h"
#include "core/logs/original_files.h"

namespace core::protocol {

ProtocolEvidence protocolEvidence(const TDM &dm, const std::optional<IssueNote> &issue)
{
    const RegionalSettings &rs = dm.regionalSettings();
    ProtocolEvidence evidence;
    if (issue) {
        evidence.issue = QStringLiteral("Ausgabe %1 vom %2").arg(issue->number).arg(dateToText(issue->issued.date(), rs));
        if (issue->number > 1 && issue->first.isValid())
            evidence.reprint = QStringLiteral("Nachdruck; erste Ausgabe am %1").arg(dateToText(issue->first.date(), rs));
    }
    std::optional<KeptOriginal> original;
    if (dm.keepsakesUnavailable().isEmpty() && !dm.dbHeader.isEmpty() && !dm.dbHeader.isNull(fields::site_id))
        original = originalDescription(dm.con, dm.dbHeader.value(fields::site_id).toString());
    evidence.original = original ? QStringLiteral("%1, SHA-256 %2…").arg(original->fileName, original->sha256.left(16))
                                 : originalNotKept;
    return evidence;
}

} // namespace core::protocol
