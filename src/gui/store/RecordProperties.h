#pragma once
// The record's properties window: the record's name and what its scan read of the medium (label,
// UUID, file system, device, mount point, total and free space, the scan's moment), or a line
// saying that nothing is known of the medium. Made for one showing, modal.

#include "core/medium/MediumIdentity.h"

#include <QDialog>

#include <optional>
#include <string_view>

namespace kartotex {

class RecordProperties final : public QDialog {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(RecordProperties)

  public:
    RecordProperties(std::string_view recordName, const std::optional<MediumIdentity>& medium,
                     QWidget* parent);
};

} // namespace kartotex
