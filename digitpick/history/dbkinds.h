#pragma once
// The kinds of database file digitpick makes, each with its ordered upgrade
// steps (common/platform/dbversion.h): step i brings a file of version i to
// i + 1. A change of a template's schema (*/schema/) appends a step to its
// kind here and raises the kind's number in digitpick/schema/versions.txt; the
// test of this file upgrades the templates of version 0 kept in
// tests/data/templates-v0/ and compares them with today's.

#include "common/platform/alias.h"

#include <QString>

namespace common::platform {
struct DatabaseKind;
}

namespace digitpick::history {

// The user's history, <user>.mdb (from the template Lishihaoma.mdb).
const plat::DatabaseKind& historyKind();
// The saved picks, numsave.mdb.
const plat::DatabaseKind& savedPicksKind();
// The working database of the lists and filter settings, filnum.mdb.
const plat::DatabaseKind& workingKind();

// The kind of a template of the program folder, by its file name
// ("Lishihaoma.mdb"); nullptr for a name that is none. The frequency tables,
// Gailv.mdb, are of a kind of their own, known by this alone.
const plat::DatabaseKind* templateKind(const QString& fileName);

}  // namespace digitpick::history
