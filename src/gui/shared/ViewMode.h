#pragma once
// How the main window presents the loaded record. The numbers are those the "Layout" setting
// stores.

namespace kartotex {

enum class ViewMode {
    None = 0, // no mode chosen yet: the list shows in the style it has
    Tree = 1,
    LargeIcons = 2,
    SmallIcons = 3,
    List = 4,
    Details = 5,
};

} // namespace kartotex
