#pragma once
// The kinds of database file both programs make, one for each of their
// files (the user's history, the saved picks, the working database, the
// frequency tables), with the template files of the program folder that are
// of each. Each program names its kinds and lists their upgrade steps
// (common/platform/dbversion.h) in its own history/dbkinds.cpp.

#include "common/platform/alias.h"
#include "common/platform/dbversion.h"

#include <QString>

#include <vector>

namespace common::inline history {

// A kind, and the names of the template files of its kind ("filnum.mdb").
struct TemplatedKind {
    plat::DatabaseKind kind;
    std::vector<const char*> templates;
};

struct ProgramDbKinds {
    TemplatedKind history;
    TemplatedKind savedPicks;
    TemplatedKind working;
    TemplatedKind frequency;

    // The kind of a template of the program folder, by its file name;
    // nullptr for a name that is none.
    const plat::DatabaseKind* templateKind(const QString& fileName) const;
};

}  // namespace common::inline history
