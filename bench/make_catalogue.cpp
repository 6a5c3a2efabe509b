// Writes a catalogue shaped like a user's into a data home, for the benchmarks of the search:
// records of trees of folders and files with Czech names, the depths and the extensions of real
// disks, comments on a few items and ID3 tags on most MP3 files. The same options always make
// the same bytes.
//
// Usage: make_catalogue --items N --records R --home DIR [--seed S]
//
// Every name holds one to three words of a list of about 200, so each word is in about one name
// of a hundred (a common word: 100,000 hits and more in 10,000,000 items); the word "xylofon" is
// put in one name of 500,000 (a rare word).

#include "core/base/Cp1250.h"
#include "core/store/CdItem.h"
#include "core/store/CdItemFormat.h"
#include "core/store/CdList.h"

#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <random>
#include <string>
#include <string_view>
#include <vector>

namespace kartotex {
namespace {

// Words are drawn uniformly with Below(200), so any one slot of a name holds a given word with
// chance 1/200.
constexpr std::array<std::string_view, 200> kWords = {
    "dovolená", "léto",       "zima",      "hory",         "moře",       "chata",    "výlet",
    "svatba",   "narozeniny", "vánoce",    "velikonoce",   "škola",      "práce",    "faktura",
    "smlouva",  "účtenka",    "daně",      "banka",        "pojištění",  "auto",     "kolo",
    "zahrada",  "dům",        "byt",       "rekonstrukce", "kuchyně",    "koupelna", "ložnice",
    "obývák",   "děti",       "rodina",    "babička",      "dědeček",    "maminka",  "tatínek",
    "bratr",    "sestra",     "přátelé",   "kamarádi",     "oslava",     "koncert",  "divadlo",
    "kino",     "film",       "seriál",    "hudba",        "píseň",      "album",    "živě",
    "nahrávka", "zkouška",    "projekt",   "návrh",        "prezentace", "zpráva",   "přehled",
    "rozpočet", "plán",       "kalendář",  "seznam",       "adresy",     "kontakty", "zálohy",
    "archiv",   "staré",      "nové",      "hotové",       "koncept",    "verze",    "finální",
    "oprava",   "doplněk",    "ovladač",   "instalace",    "program",    "hra",      "uložené",
    "obrázky",  "fotky",      "snímky",    "skeny",        "dokumenty",  "knihy",    "časopisy",
    "noviny",   "články",     "recepty",   "vaření",       "pečení",     "cukroví",  "dort",
    "pes",      "kočka",      "králík",    "koně",         "zoo",        "příroda",  "les",
    "řeka",     "rybník",     "jezero",    "pláž",         "slunce",     "déšť",     "sníh",
    "lyže",     "brusle",     "turistika", "cesta",        "mapa",       "vlak",     "letadlo",
    "loď",      "autobus",    "Praha",     "Brno",         "Ostrava",    "Plzeň",    "Olomouc",
    "Liberec",  "Budějovice", "Hradec",    "Pardubice",    "Zlín",       "Jihlava",  "Krumlov",
    "Šumava",   "Krkonoše",   "Beskydy",   "Jeseníky",     "Tatry",      "Alpy",     "Chorvatsko",
    "Itálie",   "Řecko",      "Španělsko", "Francie",      "Londýn",     "Paříž",    "Vídeň",
    "Berlín",   "Mnichov",    "Drážďany",  "leden",        "únor",       "březen",   "duben",
    "květen",   "červen",     "červenec",  "srpen",        "září",       "říjen",    "listopad",
    "prosinec", "pondělí",    "úterý",     "středa",       "čtvrtek",    "pátek",    "sobota",
    "neděle",   "ráno",       "večer",     "noc",          "týden",      "měsíc",    "rok",
    "první",    "druhý",      "třetí",     "poslední",     "velký",      "malý",     "černý",
    "bílý",     "červený",    "zelený",    "modrý",        "žlutý",      "hnědý",    "šedý",
    "starý",    "mladý",      "krásný",    "veselý",       "smutný",     "rychlý",   "pomalý",
    "tichý",    "hlučný",     "teplý",     "studený",      "suchý",      "mokrý",    "čistý",
    "špinavý",  "nový",       "obyčejný",  "zvláštní",
};

// Weights are parts of 1000; the sixteen below add up to exactly 1000.
struct Extension {
    std::string_view text;
    int weight; // of 1000
};

// Roughly what a disk of photographs, music and documents holds.
constexpr std::array<Extension, 16> kExtensions = {{
    {"jpg", 330},
    {"JPG", 60},
    {"mp3", 150},
    {"png", 50},
    {"pdf", 60},
    {"doc", 40},
    {"docx", 40},
    {"txt", 50},
    {"xls", 20},
    {"html", 30},
    {"avi", 20},
    {"mp4", 40},
    {"zip", 30},
    {"flac", 20},
    {"c", 30},
    {"h", 30},
}};

// The test counts all rows across all records, folders included. When the item with a number
// divisible by this is a folder, no file gets the rare word that time, so Counts::rare holds the
// true number.
constexpr std::uint64_t kRareEvery = 500000;

// All randomness comes from one seeded generator, so the seed together with the exact order of
// calls fixes every value produced.
class Generator {
  public:
    explicit Generator(std::uint64_t seed) : random_(seed) {}

    // Uniform in [0, bound); `bound` must be at least 1.
    std::uint64_t Below(std::uint64_t bound) {
        return std::uniform_int_distribution<std::uint64_t>(0, bound - 1)(random_);
    }

    // Gives 1 to `most` words; for example, most 3 gives Below(3) + 1, that is 1, 2 or 3 words.
    // Each joint is an underscore one time in three, otherwise a space.
    std::string Words(std::size_t most) {
        std::string text;
        const std::size_t count = 1 + Below(most);
        for (std::size_t i = 0; i < count; ++i) {
            if (i > 0) {
                text += Below(3) == 0 ? "_" : " ";
            }
            text += kWords[Below(kWords.size())];
        }
        return text;
    }

    // Walks the weights cumulatively: a pick of 0–329 is jpg, 330–389 JPG, 390–539 mp3, and so on.
    // Because the weights add to 1000 and pick < 1000, the loop always returns before the
    // fallback.
    std::string_view PickExtension() {
        int pick = static_cast<int>(Below(1000));
        for (const Extension& extension : kExtensions) {
            if (pick < extension.weight) {
                return extension.text;
            }
            pick -= extension.weight;
        }
        return kExtensions.front().text;
    }

    // Two of three photos get a camera-style name ending in four digits, 1000–9999. The rare word
    // goes in after a space, before the dot, so it stands as a word of its own.
    std::string FileName(std::string_view extension, bool rare) {
        std::string name;
        if ((extension == "jpg" || extension == "JPG") && Below(3) != 0) {
            name = (Below(2) == 0 ? "IMG_" : "DSC0") + std::to_string(1000 + Below(9000));
        } else if (extension == "mp3" || extension == "flac") {
            name = std::to_string(1 + Below(20)) + " - " + Words(3);
        } else {
            name = Words(3);
        }
        if (rare) {
            name += " xylofon";
        }
        name += '.';
        name += extension;
        return name;
    }

    // "d.m.yyyy hh:mm:ss", between 2000 and 2024.
    std::string Date() {
        // Large enough for six ints at their widest.
        char text[96];
        std::snprintf(text, sizeof text, "%d.%d.%d %02d:%02d:%02d", static_cast<int>(1 + Below(28)),
                      static_cast<int>(1 + Below(12)), static_cast<int>(2000 + Below(25)),
                      static_cast<int>(Below(24)), static_cast<int>(Below(60)),
                      static_cast<int>(Below(60)));
        return text;
    }

    // The exponent is uniform over [3, 31), so sizes run from 8 bytes to just under 2^31. Every
    // power-of-two band is equally likely, which makes small files the most common by count; for
    // example, an exponent of 10.0 gives 1024.
    std::uint64_t FileSize() {
        // From a few bytes to a few gigabytes, small files the most.
        const double exponent = std::uniform_real_distribution<double>(3.0, 31.0)(random_);
        return static_cast<std::uint64_t>(std::exp2(exponent));
    }

  private:
    std::mt19937_64 random_;
};

// Shared by every record, so `items` numbers rows across the whole catalogue and the rare test
// spans records.
struct Counts {
    std::uint64_t items = 0;
    std::uint64_t rare = 0;
};

// One record of `items` items: a tree walked as a scan walks it, a folder's files before its
// folders.
class RecordWriter {
  public:
    // Holds references: the generator continues one random stream across records, and `block` is
    // the caller's buffer, which receives each serialized row.
    RecordWriter(Generator& generator, Counts& counts, std::string& block)
        : generator_(generator), counts_(counts), block_(block) {}

    // `items` is at least 1, because main requires records ≤ items, so the root's Emit cannot wrap
    // `left_` below zero. The loop then adds depth-0 batches of files and folders under the root
    // until the share is used.
    std::uint64_t Write(std::string_view place, std::uint64_t items) {
        left_ = items;
        CdItem root = Row(std::string(place), std::string(place), false, "", "");
        // A root's comment tells of its scan in lines, as a scan writes it.
        root.comment =
            "Záloha\r\n\r\nScanováno " + generator_.Date() + "\r\n\r\nSchéma:\r\nVše\r\n";
        Emit(root);
        // The top of a medium holds as many files and folders as it takes.
        while (left_ > 0) {
            Folder(std::string(place), root.key, 0);
        }
        return rows_;
    }

  private:
    // The key is the row number within this record, so keys start again from 0 in each record.
    // About 3 rows in 100 get a comment of up to six words, the rest "-"; folders have size 0.
    CdItem Row(std::string name, std::string location, bool isFile, const std::string& parent,
               const char* relationship) {
        CdItem item;
        item.key = ItemKey(rows_);
        item.actualName = std::move(name);
        item.displayText = item.actualName;
        item.location = std::move(location);
        item.parentKey = parent;
        item.relationship = relationship;
        item.isFile = isFile;
        item.comment = generator_.Below(100) < 3 ? generator_.Words(6) : "-";
        item.size = isFile ? generator_.FileSize() : 0;
        item.created = generator_.Date();
        item.modified = generator_.Date();
        item.accessed = generator_.Date();
        return item;
    }

    // Appends the serialized row and advances three counters. `rows_` counts within the record,
    // `counts_.items` across all records, and `left_` counts down the share.
    void Emit(const CdItem& item) {
        WriteCdItem(block_, item);
        ++rows_;
        ++counts_.items;
        --left_;
    }

    // Writes 3 to 32 files, then the subfolders. Every loop checks `left_`, so the record stops at
    // exactly its share, even in the middle of a folder.
    void Folder(const std::string& path, const std::string& key, int depth) {
        const std::uint64_t files = 3 + generator_.Below(30);
        for (std::uint64_t i = 0; i < files && left_ > 0; ++i) {
            const std::string_view extension = generator_.PickExtension();
            const bool rare = (counts_.items + 1) % kRareEvery == 0;
            counts_.rare += rare ? 1 : 0;
            CdItem file = Row(generator_.FileName(extension, rare), path, true, key, kLastChild);
            // About 70% of mp3 files get tags; the last field is one of the first 20 words.
            if (extension == "mp3" && generator_.Below(10) < 7) {
                file.mp3 = {generator_.Words(4),
                            generator_.Words(2),
                            generator_.Words(3),
                            generator_.Below(5) == 0 ? generator_.Words(3) : "",
                            std::to_string(1960 + generator_.Below(65)),
                            std::string(kWords[generator_.Below(20)])};
            }
            Emit(file);
        }
        // Deeper folders hold fewer folders, so trees run 2 to 9 levels deep.
        const std::uint64_t folders = depth >= 8 ? 0 : generator_.Below(depth < 2 ? 9 : 5);
        for (std::uint64_t i = 0; i < folders && left_ > 0; ++i) {
            const CdItem folder = Row(generator_.Words(2), path, false, key, kLastChild);
            Emit(folder);
            // Recursing before the next sibling puts each folder's whole subtree directly after
            // its row. Since `place` ends in "/", adding the name and "/" gives the child's path.
            Folder(path + folder.actualName + "/", folder.key, depth + 1);
        }
    }

    Generator& generator_;
    Counts& counts_;
    std::string& block_;
    std::uint64_t left_ = 0;
    std::uint64_t rows_ = 0;
};

int Usage() {
    std::cerr << "usage: make_catalogue --items N --records R --home DIR [--seed S]\n";
    return 2;
}

} // namespace
} // namespace kartotex

int main(int argc, char** argv) {
    using namespace kartotex;
    std::uint64_t items = 0;
    std::uint64_t records = 0;
    std::uint64_t seed = 1;
    std::filesystem::path home;
    // Options come in pairs. An unknown option gives the usage text; a trailing option with no
    // value makes argc even and is caught below.
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string_view option = argv[i];
        const char* value = argv[i + 1];
        if (option == "--items") {
            items = std::strtoull(value, nullptr, 10);
        } else if (option == "--records") {
            records = std::strtoull(value, nullptr, 10);
        } else if (option == "--seed") {
            seed = std::strtoull(value, nullptr, 10);
        } else if (option == "--home") {
            home = value;
        } else {
            return Usage();
        }
    }
    // A non-numeric count parses as 0 and fails here; a seed of 0 is allowed.
    if (argc % 2 == 0 || items == 0 || records == 0 || records > items || home.empty()) {
        return Usage();
    }
    std::filesystem::create_directories(home / "data");
    std::ofstream data(home / "data" / "cddata.idx", std::ios::binary | std::ios::trunc);
    std::string list;
    Generator generator(seed);
    Counts counts;
    // The list gives each record's 1-based byte position in cddata.idx. For example, blocks of 500
    // and 700 bytes start at 1 and 501, and position − 1 = 1200 is the total.
    std::uint64_t position = 1;
    std::string block;
    for (std::uint64_t record = 0; record < records; ++record) {
        // The first items % records records take one extra item; for example, 10 items over 3
        // records gives shares of 4, 3 and 3.
        const std::uint64_t share = items / records + (record < items % records ? 1 : 0);
        block.clear();
        RecordWriter writer(generator, counts, block);
        const std::string place = "/media/disk" + std::to_string(record) + "/";
        const std::uint64_t rows = writer.Write(place, share);
        data.write(block.data(), static_cast<std::streamsize>(block.size()));
        // Each list entry is the CP1250 name and CRLF, then three number lines: start position,
        // byte length and row count.
        list += EncodeCp1250("Disk " + std::to_string(record + 1) + " " + generator.Words(2));
        list += "\r\n";
        list += BlankedNumberLine(static_cast<std::int64_t>(position));
        list += BlankedNumberLine(static_cast<std::int64_t>(block.size()));
        list += BlankedNumberLine(static_cast<std::int64_t>(rows));
        position += block.size();
    }
    std::ofstream(home / "data" / "cdlist.idx", std::ios::binary | std::ios::trunc) << list;
    // Flushing brings out any failure to write the data stream before success is reported.
    if (!data.flush()) {
        std::cerr << "make_catalogue: the data file could not be written\n";
        return 1;
    }
    std::cout << counts.items << " items in " << records << " records, " << position - 1
              << " bytes of data; \"xylofon\" in " << counts.rare << " names\n";
    return 0;
}
