#pragma once

#include <QString>

// The fixed values of the Olmeto complex, the only estate whose registers of access devices and
// cadastral rows exist. Kept together so that the edition is configured in one place.
namespace Olmeto {

inline const QString kCondominium = QStringLiteral("001");
inline const QString kYear = QStringLiteral("0117");
inline const QString kMillesimalTable = QStringLiteral("0023");
inline const QString kCommunion = QStringLiteral("COMUNIONE");
inline const QString kVolumeTableName = QStringLiteral("D 2006/2007 CUBATURA");

// Instalment causes charged for the devices handed out.
inline const QString kCauseBadge = QStringLiteral("003249");
inline const QString kCauseKey = QStringLiteral("003250");
inline const QString kCauseRemote = QStringLiteral("003251");
inline const QString kCausePlate = QStringLiteral("003252");
inline const QString kCauseBusCard = QStringLiteral("003253");
inline const QString kCauseBusTopUp = QStringLiteral("003254");

}  // namespace Olmeto
