/*
 * Parses the words of `search` and runs the query over every stored record. In file order, or with
 * --count, hits stream out as SearchRecords reports them and stop at --limit. Any other --sort
 * order gathers all hits into GatheredHits, orders them with SortHits and then prints up to the
 * limit. WriteHit prints one hit as a JSON object or a tab-separated line, and the buffered output
 * is flushed before the search's message goes to err.
 */
#include "cli/SearchCommand.h"

#include "cli/BufferedOutput.h"
#include "cli/CommandWords.h"
#include "cli/PrintedText.h"
#include "core/app/SearchIndexReport.h"
#include "core/app/SearchRecords.h"
#include "core/base/DateTextOrder.h"
#include "core/browse/ItemPath.h"
#include "core/export/RecordExport.h"
#include "core/store/ItemTable.h"
#include "platform/CzechCollation.h"
#include "platform/LocalPath.h"

#include <QTextStream>

#include <algorithm>
#include <utility>
#include <variant>
#include <vector>

namespace kartotex {
namespace {

// Matching is exact, so an unknown or differently cased word gives nothing and the use is refused.
// File has no word, being the default.
std::optional<HitOrder> OrderNamed(const QString& name) {
    const std::pair<const char*, HitOrder> orders[] = {
        {"name", HitOrder::Name},
        {"size", HitOrder::Size},
        {"modified", HitOrder::Modified},
        {"record", HitOrder::Record},
    };
    for (const auto& [word, order] : orders) {
        if (name == QLatin1String(word)) {
            return order;
        }
    }
    return std::nullopt;
}

// A plain line is the record name, a tab and the path on the medium, and --long adds size and
// modified text; --json ignores --long.
void WriteHit(const std::string& record, const ItemView& item, const SearchArguments& arguments,
              BufferedOutput& output) {
    if (arguments.json) {
        WriteRowJson(item, output, record);
        return;
    }
    output.AppendPrinted(record);
    output.Append('\t');
    output.AppendPrinted(ItemPathOnMedium(item));
    if (arguments.longLines) {
        output.Append('\t');
        output.AppendNumber(item.size());
        output.Append('\t');
        output.AppendPrinted(item.modified());
    }
    output.EndLine();
}

// The hits gathered to be put in order before they are printed.
struct GatheredHits {
    ItemTable items;
    std::vector<std::string> records;    // each run of hits of one record names it once
    std::vector<std::size_t> recordOf;   // by row, in records
    const CdEntry* lastRecord = nullptr; // valid during the search only

    // A name is pushed only when the record's address differs from the previous hit's. Example:
    // hits from A, A, B, A give records [A, B, A] and recordOf [0, 0, 1, 2].
    void Add(const CdEntry& record, const StoredItem& item) {
        if (&record != lastRecord) {
            records.push_back(record.name);
            lastRecord = &record;
        }
        items.AppendStored(item);
        recordOf.push_back(records.size() - 1);
    }
    const std::string& RecordOf(std::size_t row) const { return records[recordOf[row]]; }
};

// Names and records in the order the window's lists give them.
void SortHits(const GatheredHits& hits, HitOrder order, std::vector<std::size_t>& rows) {
    // Every order uses stable_sort, so hits with equal keys keep file order.
    const auto key = [&](std::size_t row) { return hits.items[row]; };
    const QCollator collator = CzechCollator();
    switch (order) {
    case HitOrder::File:
        return;
    case HitOrder::Name: {
        // names is indexed by row number, and the comparator looks keys up by row rather than by
        // position.
        std::vector<QCollatorSortKey> names;
        names.reserve(rows.size());
        for (std::size_t row = 0; row < rows.size(); ++row) { // rows come in row order
            names.push_back(collator.sortKey(QString::fromUtf8(key(row).actualName())));
        }
        std::stable_sort(rows.begin(), rows.end(), [&](std::size_t a, std::size_t b) {
            return names[a].compare(names[b]) < 0;
        });
        return;
    }
    case HitOrder::Size:
        std::stable_sort(rows.begin(), rows.end(), [&](std::size_t a, std::size_t b) {
            return key(a).size() > key(b).size();
        });
        return;
    case HitOrder::Modified: {
        std::vector<std::int64_t> times(rows.size());
        for (const std::size_t row : rows) {
            // A modified text DateTextOrder cannot read sorts as -1, after every hit with a larger
            // value.
            times[row] = DateTextOrder(key(row).modified()).value_or(-1);
        }
        std::stable_sort(rows.begin(), rows.end(),
                         [&](std::size_t a, std::size_t b) { return times[a] > times[b]; });
        return;
    }
    case HitOrder::Record: {
        // There is one key per run of records rather than per hit, and each row finds its key
        // through recordOf.
        std::vector<QCollatorSortKey> names;
        names.reserve(hits.records.size());
        for (const std::string& record : hits.records) {
            names.push_back(collator.sortKey(QString::fromStdString(record)));
        }
        std::stable_sort(rows.begin(), rows.end(), [&](std::size_t a, std::size_t b) {
            return names[hits.recordOf[a]].compare(names[hits.recordOf[b]]) < 0;
        });
        return;
    }
    }
}

} // namespace

// Every non-option word joins the query, and at least one is needed. A repeated --limit or --sort
// replaces the earlier value. Example: `a b --limit 0` gives query "a b" and limit 0.
std::optional<SearchArguments> ParseSearchArguments(const QStringList& words) {
    SearchArguments arguments;
    QStringList queryWords;
    CommandWords walk(words);
    while (walk.Next()) {
        if (walk.Is("--json")) {
            arguments.json = true;
        } else if (walk.Is("--long")) {
            arguments.longLines = true;
        } else if (walk.Is("--count")) {
            arguments.count = true;
        } else if (walk.Is("--limit")) {
            const std::optional<QString> value = walk.TakeValue();
            bool number = false;
            // A missing value leaves number false, so a trailing `--limit` is refused.
            const qulonglong limit = value ? value->toULongLong(&number) : 0;
            if (!number) {
                return std::nullopt;
            }
            arguments.limit = static_cast<std::size_t>(limit);
        } else if (walk.Is("--sort")) {
            const std::optional<QString> value = walk.TakeValue();
            const std::optional<HitOrder> order = value ? OrderNamed(*value) : std::nullopt;
            if (!order) {
                return std::nullopt;
            }
            arguments.order = *order;
        } else if (walk.IsOption()) {
            return std::nullopt;
        } else {
            queryWords.append(walk.Word());
        }
    }
    if (queryWords.isEmpty()) {
        return std::nullopt;
    }
    arguments.query = queryWords.join(QLatin1Char(' ')).toStdString();
    return arguments;
}

int SearchCommand(const QString& dataHome, const SearchArguments& arguments, QTextStream& out,
                  QTextStream& err) {
    // An unreadable query returns 2 before the index is updated or any record is read.
    std::variant<Query, QueryError> parsed = ParseQuery(arguments.query);
    if (const auto* error = std::get_if<QueryError>(&parsed)) {
        PrintMessage(err, error->message);
        return 2;
    }
    const Query& query = std::get<Query>(parsed);
    const CataloguePaths paths = CataloguePathsIn(LocalPath(dataHome));
    BringSearchIndexUpToDateFor(paths, query);
    // Without --limit the largest size_t is used, which puts no practical bound on the hits.
    const std::size_t limit = arguments.limit.value_or(static_cast<std::size_t>(-1));
    const bool gather = arguments.order != HitOrder::File && !arguments.count;
    BufferedOutput output(out);
    std::size_t found = 0;
    GatheredHits gathered;
    ItemTable hitRow; // only what is printed is decoded
    // The callback returns whether the search goes on. Example: with limit 2 the second hit is
    // printed and false returned, and with limit 0 the first call returns false without counting.
    const Outcome outcome =
        SearchRecords(paths, query, [&](const CdEntry& record, const QueryHit& hit) {
            if (gather) {
                gathered.Add(record, *hit.item);
                return true;
            }
            if (found >= limit) {
                return false;
            }
            ++found;
            if (!arguments.count) {
                hitRow.Clear();
                hitRow.AppendStored(*hit.item);
                WriteHit(record.name, hitRow[0], arguments, output);
            }
            return found < limit;
        });
    if (gather) {
        std::vector<std::size_t> rows(gathered.items.ItemCount());
        for (std::size_t row = 0; row < rows.size(); ++row) {
            rows[row] = row;
        }
        SortHits(gathered, arguments.order, rows);
        // found counts every gathered hit, not only those printed under the limit.
        found = rows.size();
        for (std::size_t i = 0; i < rows.size() && i < limit; ++i) {
            WriteHit(gathered.RecordOf(rows[i]), gathered.items[rows[i]], arguments, output);
        }
    }
    // A failed search prints no count line.
    if (arguments.count && outcome.ok) {
        output.AppendNumber(found);
        output.EndLine();
    }
    output.Flush();
    PrintMessage(err, outcome.message);
    // A failed search gives 2 even when some hits were already printed.
    if (!outcome.ok) {
        return 2;
    }
    return found > 0 ? 0 : 1;
}

} // namespace kartotex
