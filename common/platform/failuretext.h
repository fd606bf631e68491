#pragma once
// Texts for the failures a user meets: first what went wrong and what to do,
// in the program's language, then the engine's or the network's own words
// for whoever has to look further.

#include <QString>

#include "common/platform/alias.h"

namespace common::platform {

class DbError;
struct FetchResult;

// `text` followed by a blank line and "详细信息：" + detail (text alone when
// there is no detail).
QString withDetails(const QString& text, const QString& detail);

// What a failed database operation means for the user: disk full, file
// locked by another program, no right to write, damaged file, or any other
// failure, each with what to do; the engine's message follows as details.
QString describeDbFailure(const DbError& e);
QString describeDbFailure(int number, int sqliteCode, const QString& detail);

// What a failed download means: the site cannot be reached, did not answer
// in time, refused the page, sent too much, or the file could not be stored.
QString describeFetchFailure(const FetchResult& r);

}  // namespace common::platform
