#include "profiles/ProfileExchange.h"

namespace virevur
{

ProfileExchange::ProfileExchange(ProfileStore& store, FileDialogs& dialogs, WindowPort& window,
                                 std::filesystem::path startFolder)
    : m_store(store), m_dialogs(dialogs), m_window(window), m_startFolder(std::move(startFolder))
{
}

bool ProfileExchange::exportProfile()
{
    const auto path = m_dialogs.choose(FileDialogRequest::save(kFilter, m_startFolder, "ini"));
    if (!path)
        return false;
    if (m_store.exportProfile(*path))
        return true;
    m_window.showMessage(kCannotWriteMessage);
    return false;
}

bool ProfileExchange::importProfile()
{
    const auto path = m_dialogs.choose(FileDialogRequest::open(kFilter, m_startFolder));
    if (!path)
        return false;
    if (m_store.importProfile(*path))
        return true;
    m_window.showMessage(kNoProfileMessage);
    return false;
}

} // namespace virevur
