/*
 * Scans the operations table by UID; unknown operations count as offline.
 */
#include "flow/MissionContext.h"

#include "core/CommonDB.h"

bool MissionContext::IsOnlineOperation() const {
    for (const auto& op : CommonDB::Operations)
        if (op.UID.Val() == OperationUID) return op.isOnline;
    return false;
}
