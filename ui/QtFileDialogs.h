#pragma once

#include "platform/FileDialogs.h"

#include <QPointer>
#include <QStringList>
#include <QWidget>

class QFileDialog;

namespace virevur
{

// FileDialogs on Qt's file dialogs, modal and owned by the main window, in the desktop's own
// style where it has one. Window thread.
class QtFileDialogs final : public FileDialogs
{
public:
    explicit QtFileDialogs(QWidget* owner);

    std::optional<std::filesystem::path> choose(const FileDialogRequest& request) override;

    // What choose() sets up before showing the dialog (kind, start folder, filters shown by
    // their descriptions, default extension, overwrite question).
    static void configure(QFileDialog& dialog, const FileDialogRequest& request);
    // The filter text as Qt's name filters: "All Files(*.dat)|*.dat||" gives
    // "All Files(*.dat) (*.dat)".
    static QStringList nameFilters(const std::string& filter);

private:
    QPointer<QWidget> m_owner;
};

} // namespace virevur
