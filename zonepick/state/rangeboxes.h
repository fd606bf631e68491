#pragma once
// The list windows' entry points: fill a parameter's boxes from the history
// database of the process state. A QLineEdit with an input mask plays the
// masked edit box.

#include <QString>

class QLineEdit;

namespace zonepick::state {

// mode non-zero: mean-spread bounds with spread percent p; 0: min and max.
// Nothing is written when the low box is disabled or nothing is selected.
void FillRange(int mode, QLineEdit* lowBox, QLineEdit* highBox, const QString& column, int n, const QString& table,
               int p = 100);

// The `count` most frequent values of the column into listBox (" 7 8 ").
void BuildCsGailv(int count, QLineEdit* listBox, const QString& column, int n, const QString& table);

// Places of a box's input mask (0 without a mask).
int maskPlaces(const QLineEdit* box);

}  // namespace zonepick::state
