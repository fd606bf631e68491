#pragma once
// The best published wheel sizes known here, for the size report and the
// database tests. A figure is one read from a stored copy of its source, or
// one of the list handed over with issue 43 (key "I43"); designs with no
// figure are compared with their lower bound alone.
//
// A record for a design also holds for its complement (see designs.h), so a
// lookup goes through the canonical design.

#include "tools/wheelgen/designs.h"

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace wheelgen {

struct RecordSource {
    const char* key;
    const char* text;
};

inline const std::vector<RecordSource>& recordSources() {
    static const std::vector<RecordSource> s = {
        {"LJCR",
         "La Jolla Covering Repository, archive v1.2 (Zenodo, doi 10.5281/zenodo.19735294), as listed with sizes "
         "in data/components.tsv of github.com/WynandVStaden/covering-design-records"},
        {"LJCR-a",
         "La Jolla Covering Repository, archive v1.2 (Zenodo, doi 10.5281/zenodo.19735294), as quoted in "
         "data/ljcr-selected.json of github.com/discoveryathome/covering-design"},
        {"CR",
         "Covering Repository (coveringrepository.com), lottery records as downloaded and listed in "
         "data/components.tsv of github.com/WynandVStaden/covering-design-records"},
        {"A066010",
         "OEIS A066010, table of C(v,k,k-1) (from the CRC Handbook of Combinatorial Designs and Nurmela and "
         "Ostergard 1999)"},
        {"I43",
         "published figures handed over with issue 43 of this project, for the designs the other sources lack "
         "(no stored copy of their source)"},
    };
    return s;
}

struct Record {
    Design d;
    int size;
    const char* source;  // a key of recordSources()
};

inline const std::vector<Record>& publishedRecords() {
    // The records three to a line, as the tables they come from list them.
    // clang-format off
    static const std::vector<Record> r = {
        // C(v,5,2)
        {{10, 5, 2, 2}, 6, "LJCR"}, {{11, 5, 2, 2}, 7, "LJCR"}, {{12, 5, 2, 2}, 9, "LJCR"},
        {{13, 5, 2, 2}, 10, "LJCR"}, {{14, 5, 2, 2}, 12, "LJCR"}, {{15, 5, 2, 2}, 13, "LJCR"},
        {{17, 5, 2, 2}, 16, "LJCR"}, {{18, 5, 2, 2}, 18, "LJCR"}, {{19, 5, 2, 2}, 19, "LJCR"},
        {{20, 5, 2, 2}, 21, "LJCR"},
        // C(v,5,3)
        {{9, 5, 3, 3}, 12, "LJCR"}, {{11, 5, 3, 3}, 20, "LJCR"}, {{13, 5, 3, 3}, 34, "LJCR"},
        {{14, 5, 3, 3}, 43, "LJCR-a"}, {{15, 5, 3, 3}, 55, "LJCR"}, {{16, 5, 3, 3}, 65, "LJCR"},
        {{17, 5, 3, 3}, 68, "LJCR"},
        // C(v,5,4)
        {{7, 5, 4, 4}, 9, "LJCR"}, {{8, 5, 4, 4}, 20, "A066010"}, {{9, 5, 4, 4}, 30, "LJCR"},
        {{10, 5, 4, 4}, 51, "A066010"}, {{11, 5, 4, 4}, 66, "LJCR"}, {{12, 5, 4, 4}, 113, "A066010"},
        // C(v,4,3)
        {{5, 4, 3, 3}, 4, "LJCR"}, {{6, 4, 3, 3}, 6, "LJCR"}, {{7, 4, 3, 3}, 12, "A066010"},
        {{8, 4, 3, 3}, 14, "LJCR"}, {{9, 4, 3, 3}, 25, "A066010"}, {{10, 4, 3, 3}, 30, "LJCR"},
        {{11, 4, 3, 3}, 47, "A066010"}, {{12, 4, 3, 3}, 57, "LJCR"}, {{13, 4, 3, 3}, 78, "LJCR"},
        {{14, 4, 3, 3}, 91, "LJCR"},
        // C(v,3,2)
        {{5, 3, 2, 2}, 4, "LJCR"}, {{6, 3, 2, 2}, 6, "LJCR"}, {{7, 3, 2, 2}, 7, "LJCR"},
        {{8, 3, 2, 2}, 11, "LJCR"}, {{9, 3, 2, 2}, 12, "LJCR"}, {{10, 3, 2, 2}, 17, "LJCR"},
        {{11, 3, 2, 2}, 19, "LJCR"}, {{12, 3, 2, 2}, 24, "A066010"}, {{13, 3, 2, 2}, 26, "LJCR"},
        {{14, 3, 2, 2}, 33, "LJCR"}, {{15, 3, 2, 2}, 35, "LJCR"},
        // C(v,2,1)
        {{5, 2, 1, 1}, 3, "A066010"}, {{6, 2, 1, 1}, 3, "A066010"}, {{7, 2, 1, 1}, 4, "A066010"},
        {{8, 2, 1, 1}, 4, "A066010"}, {{9, 2, 1, 1}, 5, "A066010"}, {{10, 2, 1, 1}, 5, "A066010"},
        {{11, 2, 1, 1}, 6, "A066010"}, {{12, 2, 1, 1}, 6, "A066010"}, {{13, 2, 1, 1}, 7, "A066010"},
        // C(v,6,4)
        {{9, 6, 4, 4}, 12, "LJCR"}, {{11, 6, 4, 4}, 32, "LJCR"}, {{12, 6, 4, 4}, 41, "LJCR"},
        {{13, 6, 4, 4}, 66, "LJCR"}, {{14, 6, 4, 4}, 80, "LJCR"}, {{17, 6, 4, 4}, 188, "LJCR"},
        // C(v,6,5)
        {{7, 6, 5, 5}, 6, "A066010"}, {{8, 6, 5, 5}, 12, "A066010"}, {{9, 6, 5, 5}, 30, "A066010"},
        {{10, 6, 5, 5}, 50, "A066010"}, {{11, 6, 5, 5}, 100, "A066010"}, {{12, 6, 5, 5}, 132, "A066010"},
        {{13, 6, 5, 5}, 245, "A066010"}, {{16, 6, 5, 5}, 808, "LJCR"},
        // L(v,6,7,6) through its complement C(v,v-6,v-7)
        {{13, 7, 6, 6}, 264, "LJCR"},
        // Lotto designs
        {{18, 5, 4, 3}, 43, "CR"}, {{19, 5, 4, 3}, 52, "CR"}, {{13, 5, 5, 4}, 48, "CR"},
        {{13, 6, 5, 4}, 21, "CR"}, {{15, 6, 5, 4}, 40, "CR"}, {{11, 6, 6, 5}, 22, "CR"},
        // The list of issue 43 (L(19,5,4,3) 52 there too, as above).
        {{14, 5, 4, 3}, 19, "I43"}, {{16, 5, 4, 3}, 31, "I43"}, {{17, 5, 4, 3}, 37, "I43"},
        {{20, 5, 4, 3}, 61, "I43"}, {{21, 5, 4, 3}, 72, "I43"}, {{22, 5, 4, 3}, 83, "I43"},
        {{17, 5, 5, 4}, 175, "I43"}, {{18, 5, 5, 4}, 214, "I43"}, {{19, 5, 5, 4}, 284, "I43"},
        {{20, 5, 5, 4}, 350, "I43"}, {{17, 5, 4, 4}, 491, "I43"}, {{14, 6, 5, 4}, 29, "I43"},
        {{17, 6, 5, 4}, 66, "I43"}, {{18, 6, 5, 4}, 81, "I43"}, {{16, 6, 6, 4}, 25, "I43"},
        {{14, 6, 6, 5}, 98, "I43"}, {{15, 6, 6, 5}, 142, "I43"}, {{16, 6, 6, 5}, 223, "I43"},
        {{17, 6, 6, 5}, 332, "I43"}, {{18, 6, 6, 5}, 471, "I43"}, {{16, 6, 4, 4}, 152, "I43"},
        {{15, 6, 5, 5}, 578, "I43"},
    };
    // clang-format on
    return r;
}

// The published record for design d (or its complement), if we have one.
inline std::optional<Record> publishedRecord(const Design& d) {
    const Design c = canonical(d);
    for (const Record& r : publishedRecords())
        if (canonical(r.d) == c) return r;
    return std::nullopt;
}

}  // namespace wheelgen
