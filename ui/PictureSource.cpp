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

const QImage& CachedPictures::picture(const QString& fileName)
{
    return m_cache.picture(m_skinsDir + QDir::separator() + fileName);
}

} // namespace virevur
