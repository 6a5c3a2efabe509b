// The HTML page of a record: nested lists, each folder a <details> element the reader unfolds.

#include "core/browse/FormatSize.h"
#include "core/browse/TreeOrder.h"
#include "core/edit/ItemTexts.h"
#include "core/export/RecordExport.h"

#include <string>

namespace kartotex {
namespace {

// The numeric reference of a control character: C0, DEL, and C1 (U+0080 to U+009F, two bytes in
// UTF-8, 0xC2 and 0x80 to 0x9F). Empty for anything else; `length` is the bytes it stands for.
std::string_view ControlReference(std::string_view text, std::size_t at, std::string& buffer,
                                  std::size_t& length) {
    const auto byte = static_cast<unsigned char>(text[at]);
    unsigned code = 0;
    // C0 controls and DEL are a single byte each.
    if (byte < 0x20 || byte == 0x7F) {
        code = byte;
        length = 1;
    } else if (byte == 0xC2 && at + 1 < text.size() &&
               static_cast<unsigned char>(text[at + 1]) >= 0x80 &&
               static_cast<unsigned char>(text[at + 1]) <= 0x9F) {
        code = static_cast<unsigned char>(text[at + 1]);
        length = 2;
    } else {
        return {};
    }
    buffer = "&#" + std::to_string(code) + ";";
    // The view points into `buffer`, so it is valid only until the next call overwrites it.
    return buffer;
}

void AppendHtmlText(std::string_view text, ByteWriter& output) {
    std::size_t plainFrom = 0;
    std::string reference;
    for (std::size_t i = 0; i < text.size(); ++i) {
        std::size_t length = 1;
        std::string_view entity = ControlReference(text, i, reference, length);
        if (!entity.empty()) {
            // The plain run before the control character is written first, keeping the text's
            // order.
            output.Append(text.substr(plainFrom, i - plainFrom));
            output.Append(entity);
            plainFrom = i + length;
            // Together with the loop's increment this moves past both bytes of a C1 character.
            i += length - 1;
            continue;
        }
        // Escaping the quote as well keeps the text safe if it is placed inside an attribute.
        switch (text[i]) {
        case '&':
            entity = "&amp;";
            break;
        case '<':
            entity = "&lt;";
            break;
        case '>':
            entity = "&gt;";
            break;
        case '"':
            entity = "&quot;";
            break;
        default:
            continue;
        }
        output.Append(text.substr(plainFrom, i - plainFrom));
        output.Append(entity);
        plainFrom = i + 1;
    }
    // Whatever plain run remains after the last escape.
    output.Append(text.substr(plainFrom));
}

// Ends with `<title>` open, so the record's name is written next and closed by the caller.
constexpr std::string_view kPageStart =
    "<!DOCTYPE html>\n<html lang=\"cs\">\n<head>\n<meta charset=\"utf-8\">\n"
    "<meta name=\"generator\" content=\"Kartotex\">\n<style>\n"
    "body{font-family:sans-serif;margin:1.5em}\n"
    "ul{list-style:none;padding-left:1.4em;margin:0}\n"
    "summary{cursor:pointer;font-weight:bold}\n"
    ".size{color:#666;margin-left:.8em}\n"
    ".comment{color:#2a5d8f;font-style:italic;margin-left:.8em}\n"
    "</style>\n<title>";

void AppendNode(const ItemView& item, ByteWriter& output) {
    AppendHtmlText(item.displayText(), output);
    output.Append("<span class=\"size\">");
    // The size text goes through the same escaping as the user's texts.
    AppendHtmlText(FormatSize(item.size()), output);
    output.Append("</span>");
    // "-" marks an item without a comment, so it gets no comment span.
    if (!item.comment().empty() && item.comment() != kNoComment) {
        output.Append("<span class=\"comment\">");
        AppendHtmlText(item.comment(), output);
        output.Append("</span>");
    }
}

} // namespace

void WriteRecordHtml(const Record& record, std::string_view recordName, ByteWriter& output) {
    output.Append(kPageStart);
    AppendHtmlText(recordName, output);
    output.Append("</title>\n</head>\n<body>\n<h1>");
    AppendHtmlText(recordName, output);
    output.Append("</h1>\n<ul>");
    output.EndLine();
    // Folders whose lists are still open; a node at depth d lies in d of them.
    std::size_t openFolders = 0;
    // A node with a smaller depth first closes the folders it is not inside. Example: folder A at
    // depth 0 opens one list, its file at depth 1 stays inside it, and a following B at depth 0
    // closes A's list first.
    ForEachNodeInOrder(record, [&](std::size_t row, std::size_t depth) {
        const ItemView item = record.items[row];
        // A deleted row neither opens nor closes a list, so `openFolders` is unchanged.
        if (item.key().empty()) {
            return; // deleted
        }
        for (; openFolders > depth; --openFolders) {
            output.Append("</ul></details></li>");
            output.EndLine();
        }
        if (item.isFile()) {
            output.Append("<li>");
            AppendNode(item, output);
            output.Append("</li>");
        } else {
            // Only top-level folders start unfolded. A folder with no children still opens a list,
            // which the next node at its depth or the final loop closes empty.
            output.Append(depth == 0 ? "<li><details open><summary>" : "<li><details><summary>");
            AppendNode(item, output);
            output.Append("</summary><ul>");
            ++openFolders;
        }
        output.EndLine();
    });
    // Closes the lists still open after the last node, which are those of the last node's folders.
    for (; openFolders > 0; --openFolders) {
        output.Append("</ul></details></li>");
        output.EndLine();
    }
    output.Append("</ul>\n</body>\n</html>");
    output.EndLine();
}

} // namespace kartotex
