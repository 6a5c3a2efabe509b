/*
 * Loads item, toolbar and program icons from the resources, and replaces any out-of-range picture
 * index with the unknown-file picture. Item icons are kept in function-local static hashes, so
 * each combination is built once and reused for the rest of the run.
 */
#include "gui/shared/Pictures.h"

#include "core/base/PictureIndex.h"

#include <QHash>

namespace kartotex {
namespace {

// An index outside 1..kPictureCount, such as 0 or 99, becomes kUnknownFileImage.
int ValidIndex(int index) {
    return index >= 1 && index <= kPictureCount ? index : kUnknownFileImage;
}

} // namespace

QIcon TypePicture(int index) {
    static QHash<int, QIcon> cache;
    const int valid = ValidIndex(index);
    auto found = cache.find(valid);
    if (found == cache.end()) {
        found = cache.insert(valid, QIcon(QStringLiteral(":/icons/types/%1.svg").arg(valid)));
    }
    return *found;
}

QIcon ItemIcon(int image, int selectedImage) {
    // When both pictures are the same, no Selected mode is needed, and TypePicture's
    // single-picture cache is reused.
    if (ValidIndex(image) == ValidIndex(selectedImage)) {
        return TypePicture(image);
    }
    static QHash<int, QIcon> cache;
    // The key packs both indices, so image 1 with selected 2 gives 102. The keys stay distinct
    // while indices stay below 100.
    const int key = ValidIndex(image) * 100 + ValidIndex(selectedImage);
    auto found = cache.find(key);
    if (found == cache.end()) {
        QIcon icon;
        const QString normal = QStringLiteral(":/icons/types/%1.svg").arg(ValidIndex(image));
        const QString selected =
            QStringLiteral(":/icons/types/%1.svg").arg(ValidIndex(selectedImage));
        // Both files are registered at 16 and 32 pixels, so either size keeps its selected
        // variant.
        for (const int size : {16, 32}) {
            icon.addFile(normal, QSize(size, size), QIcon::Normal);
            icon.addFile(selected, QSize(size, size), QIcon::Selected);
        }
        found = cache.insert(key, icon);
    }
    return *found;
}

QIcon ToolPicture(const QString& name) {
    return QIcon(QStringLiteral(":/icons/tool/%1.svg").arg(name));
}

QIcon ProgramIcon() {
    return QIcon(QStringLiteral(":/icons/kartotex.svg"));
}

} // namespace kartotex
