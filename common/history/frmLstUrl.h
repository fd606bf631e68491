#pragma once
// The download list: the history files the service site offers, given by
// the program that shows it. Modal; a single click on an entry chooses it and
// closes the window. The two public fields outlive the window and keep the
// last choice for the rest of the run.

#include <QDialog>
#include <QString>
#include <QStringList>

#include <optional>

class QListWidget;
class QListWidgetItem;

namespace common {
inline namespace history {

class frmLstUrl : public QDialog {
    Q_OBJECT
public:
    explicit frmLstUrl(const QStringList& entries, QWidget* parent = nullptr);
    ~frmLstUrl() override;

    // The text and the position (from 0) of the entry last clicked in this run.
    static inline QString strPubLst;
    static inline int intPublst = 0;

    // Shows `entries` modal, none selected; the clicked entry, or nullopt when
    // the window was closed without a click (the fields then keep the earlier
    // choice).
    static std::optional<QString> choose(const QStringList& entries, QWidget* parent = nullptr);

    QListWidget* List1 = nullptr;

    void List1_Click(QListWidgetItem* item);

private:
    bool clicked_ = false;
};

}  // namespace history
}  // namespace common
