/*
 * Checks that MatrixTable resolves phrases exactly as the lazy ValueEntries reader does, with the
 * same kind and candidates. It also checks that building a table from an incomplete entry throws
 * ValueError.
 */
#include "matrix_table.hpp"

#include <gtest/gtest.h>

#include "fixtures.hpp"
#include "tarnwick/core/errors.hpp"
#include "tarnwick/gridfinder/record_entries.hpp"
#include "tarnwick/gridfinder/resolver.hpp"

using namespace tarnwick;
using namespace tarnwick::gridfinder;
using namespace tarnwick::gridfinder::testing;

TEST(GridResolve, TableAgreesWithLazyReader) {
    Sequence m =
        matrix({entry("button", "Cart", {0, 0, 50, 20}), entry("button", "Buy", {0, 40, 50, 20}),
                entry("span", "Total", {100, 0, 40, 20}, {}, true)});
    MatrixTable table(m);
    ValueEntries lazy(m);
    for (std::string_view phrase :
         {"button below Cart", "first button", "button next to Total", "Save"}) {
        Resolution a = resolve(table, phrase), b = resolve(lazy, phrase);
        EXPECT_EQ(a.kind, b.kind) << phrase;
        EXPECT_EQ(a.candidates, b.candidates) << phrase;
    }
    // An entry holding only an index: the table reads every key at construction, so building it
    // must throw.
    Sequence broken{Map{{"index", 0}}};
    EXPECT_THROW(MatrixTable{broken}, ValueError);
}
