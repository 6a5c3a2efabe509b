/*
 * Checks that MediumDetails turns a MediumIdentity into named text lines, one for each detail that
 * holds a value, in a fixed order. The cases are a fully read medium, a share with only a device
 * and a zero free count, a label carrying a tab, and an empty identity that yields no lines. The
 * Lines helper flattens the details into name and text pairs, so a whole case compares in one
 * EXPECT_EQ.
 */
#include "core/app/MediumDetails.h"

#include "support/SampleMedium.h"
#include "support/TimeZoneRestorer.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace kartotex {
namespace {

std::vector<std::pair<std::string, std::string>> Lines(const MediumIdentity& medium) {
    std::vector<std::pair<std::string, std::string>> lines;
    for (const MediumDetail& detail : MediumDetails(medium)) {
        lines.emplace_back(detail.name, detail.text);
    }
    return lines;
}

TEST(MediumDetails, NamesEachDetailThatWasRead) {
    // The zone is pinned so the scan moment is formatted the same way on any host.
    const test::TimeZoneRestorer zone("UTC0");
    const MediumIdentity whole = test::SampleMedium("FOTKY");
    MediumIdentity sparse; // a share: no device node, no space read
    sparse.device = "server:/share";
    sparse.freeBytes = 0;
    MediumIdentity foreign; // a label of Windows-1250 bytes and a control character
    foreign.label = "Z\xE1loha\t1";

    const struct {
        MediumIdentity medium;
        std::vector<std::pair<std::string, std::string>> lines;
    } cases[] = {
        {whole,
         {{"Jmenovka", "FOTKY"},
          {"UUID", "1234-ABCD"},
          {"Souborový systém", "vfat"},
          {"Zařízení", "/dev/sdb1"},
          {"Přípojný bod", "/media/eva/FOTKY"},
          {"Celkem", "5 Mb 251 Kb"},
          {"Volné", "1 Kb "},
          {"Naskenováno", "14.11.2023 22:13:20"}}},
        {sparse, {{"Zařízení", "server:/share"}, {"Volné", "0 byte"}}},
        {foreign, {{"Jmenovka", "Záloha\t1"}}},
        {MediumIdentity{}, {}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Lines(c.medium), c.lines) << c.medium.device;
    }
}

} // namespace
} // namespace kartotex
