#include "ui/PictureSource.h"

#include "ui/SkinImages.h"

#include <QDir>

namespace virevur
{

const QImage& DecodingPictures::picture(const QString& fileName)
{
    m_last = QImage(m_skinsDir + QDir::separator() + fileName);
    return m_last;
}

QString CachedPictures::path(const QString& fileName) const
{
    return m_skinsDir + QDir::separator() + fileName;
}

const QImage& CachedPictures::picture(const QString& fileName)
{
    return m_cache.picture(path(fileName));
}

void CachedPictures::preload(const QStringList& fileNames)
{
    QStringList paths;
    for (const QString& fileName : fileNames)
        paths.append(path(fileName));
    m_cache.preload(std::move(paths));
}

} // namespace virevur
