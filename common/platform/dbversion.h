#pragma once
// Every database file the programs make carries its version in its header
// (PRAGMA user_version), and each kind of file (the history, the saved
// picks, the working database, ...) has one ordered list of upgrade steps.
// Step i brings a file of version i to version i + 1, so a kind's version
// is the number of its steps; version 0 is a file made before the files
// carried one, and the first step of every kind takes such a file to 1.
//
// Opening an older file copies it aside, then runs the missing steps and
// stamps the new version in one transaction: a step that fails leaves the
// file as it was. A newer file (a later program wrote it) is refused and
// left untouched. The steps of each program's kinds live beside the program's
// opening of its files (*/history/dbkinds.cpp).

#include <QString>

#include <vector>

#include "common/platform/alias.h"

namespace common::platform {

class Database;

struct UpgradeStep {
    // Runs inside the upgrade's transaction; raises DbError to fail it.
    void (*apply)(Database& db);
};

struct DatabaseKind {
    const char* name;  // for the reader of the code and the tests
    std::vector<UpgradeStep> steps;
    int version() const { return static_cast<int>(steps.size()); }
};

// The first step of every kind: a file made before the files carried a
// version has the layout of version 1 and only takes the number.
void unversionedToFirst(Database& db);

// The version in the file's header.
int storedVersion(Database& db);

// Brings the open read-write file `db` to `kind`'s version. Returns the path
// of the copy kept of the older file ("<file>.before-upgrade-v<N>"), empty
// when the file was current. Raises DbError dberr::NewerVersion for a newer
// file and dberr::UpgradeFailed when the copy or a step failed; either
// error's message is the text for the user, naming the file and versions.
QString upgradeDatabase(Database& db, const DatabaseKind& kind);

}  // namespace common::platform
