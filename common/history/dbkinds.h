#pragma once
// The template files of a program's folder by the kind of database file
// each is (the user's history, the saved picks, the working database, the
// frequency tables). Each program names its kinds and lists their upgrade
// steps (common/platform/dbversion.h) in its own history/dbkinds.cpp.

#include "common/platform/alias.h"
#include "common/platform/dbversion.h"

#include <QString>

#include <initializer_list>

namespace common {
inline namespace history {

// A template file's name ("filnum.mdb") and its kind.
struct TemplateOfKind {
    const char* fileName;
    const plat::DatabaseKind* kind;
};

// The kind of the template `fileName` among `templates`; nullptr for a name
// that is none of them.
const plat::DatabaseKind* kindOfTemplate(const QString& fileName, std::initializer_list<TemplateOfKind> templates);

}  // namespace history
}  // namespace common
