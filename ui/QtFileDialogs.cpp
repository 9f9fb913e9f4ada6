#include "ui/QtFileDialogs.h"

#include <QFile>
#include <QFileDialog>

namespace virevur
{

QtFileDialogs::QtFileDialogs(QWidget* owner) : m_owner(owner) {}

QStringList QtFileDialogs::nameFilters(const std::string& filter)
{
    QStringList filters;
    for (const FileFilterEntry& entry : parseFileFilter(filter)) {
        QString patterns = QString::fromStdString(entry.patterns);
        patterns.replace(QLatin1Char(';'), QLatin1Char(' '));
        filters.append(QString::fromStdString(entry.description) + QStringLiteral(" (") + patterns +
                       QLatin1Char(')'));
    }
    return filters;
}

void QtFileDialogs::configure(QFileDialog& dialog, const FileDialogRequest& request)
{
    const bool save = request.kind == FileDialogRequest::Kind::Save;
    dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    // An open dialog takes only a file that exists, as the desktop's open dialogs do.
    dialog.setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    dialog.setDirectory(QFile::decodeName(request.startFolder.string().c_str()));
    // The filter's descriptions are shown as they are written.
    dialog.setOption(QFileDialog::HideNameFilterDetails, true);
    dialog.setNameFilters(nameFilters(request.filter));
    dialog.setDefaultSuffix(QString::fromStdString(request.defaultExtension));
    dialog.setOption(QFileDialog::DontConfirmOverwrite, !request.overwritePrompt);
}

std::optional<std::filesystem::path> QtFileDialogs::choose(const FileDialogRequest& request)
{
    QFileDialog dialog(m_owner.data());
    configure(dialog, request);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    return std::filesystem::path(
        QFile::encodeName(dialog.selectedFiles().constFirst()).toStdString());
}

} // namespace virevur
