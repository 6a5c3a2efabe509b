#pragma once
// The program's fifteen pictures (1 closed folder, 2 open folder, 3 record root, 4 unknown file,
// 5 to 15 file types) and the toolbar pictures, drawn from the resources.

#include <QIcon>
#include <QString>

namespace kartotex {

// The picture of an item: `image` normally, `selectedImage` while it is selected.
QIcon ItemIcon(int image, int selectedImage);
QIcon TypePicture(int index);
QIcon ToolPicture(const QString& name);
QIcon ProgramIcon();

} // namespace kartotex
