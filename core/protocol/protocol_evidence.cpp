// The evidence texts, dates in the regional short format.
#include "core/protocol/protocol_evidence.h"

#include "core/common/conversions.h"
#include "core/data/data_module.h"
#include "core/schema/field_names.h"
#include "core/logs/original_files.h"

namespace core::protocol {

ProtocolEvidence protocolEvidence(const data::TDM &dm, const std::optional<IssueNote> &issue)
{
    // Every date in the evidence is written with these regional settings.
    const platform::RegionalSettings &rs = dm.regionalSettings();
    ProtocolEvidence evidence;
    if (issue) {
        // The reprint line needs a number above 1 and a valid first issue time; with no note both
        // lines stay empty.
        evidence.issue = QStringLiteral("Ausgabe %1 vom %2").arg(issue->number).arg(common::dateToText(issue->issued.date(), rs));
        if (issue->number > 1 && issue->first.isValid())
            evidence.reprint = QStringLiteral("Nachdruck; erste Ausgabe am %1").arg(common::dateToText(issue->first.date(), rs));
    }
    std::optional<logs::KeptOriginal> original;
    // The original is looked up only with keepsakes available and a header row that has a site id;
    // otherwise, or when the lookup finds nothing, the text says it was not kept.
    if (dm.keepsakesUnavailable().isEmpty() && !dm.dbHeader.isEmpty() && !dm.dbHeader.isNull(schema::fields::site_id))
        original = logs::originalDescription(dm.con, dm.dbHeader.value(schema::fields::site_id).toString());
    // Only the first 16 hex digits of the hash are shown, followed by an ellipsis.
    evidence.original = original ? QStringLiteral("%1, SHA-256 %2…").arg(original->fileName, original->sha256.left(16))
                                 : logs::originalNotKept;
    return evidence;
}

} // namespace core::protocol
