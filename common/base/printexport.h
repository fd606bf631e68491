#pragma once
// The spreadsheet copy of a table or list window: the workbook is saved as
// a new Print-<time>.xlsx in a folder of the user's (the newest few are
// kept), and then opened in the desktop's application for it, which so shows
// the new copy and never one it has open. A copy that cannot be saved is
// told with its reason.

#include <QString>

#include "common/platform/alias.h"

namespace common::platform {
class Workbook;
}

namespace common {
inline namespace base {

inline constexpr const char* kPrintFileBase = "Print";
// The title of the boxes that tell why there is no copy, and of the one that
// says where a copy no program opened is.
inline constexpr const char* kPrintExportTitle = "列表显示错误";
inline constexpr const char* kPrintExportSavedTitle = "复制到电子表格";

struct PrintExport {
    bool ok = false;
    QString path;   // the file written, or the one that could not be
    QString error;  // the file writer's words, when it failed
};

// The copy last saved in `folder` ("Print.xlsx" while there is none); empty
// when there is no folder.
QString printExportPath(const QString& folder);

PrintExport savePrintExport(plat::Workbook& book, const QString& folder);

// After a save: opens the copy, or says where it is when nothing opens it;
// after a failure, says that nothing was replaced and what to do, with the
// writer's words as details. Everything through plat::prompter().
void tellPrintExport(const PrintExport& r);

}  // namespace base
}  // namespace common
