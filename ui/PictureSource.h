#pragma once

#include <QImage>
#include <QString>
#include <QStringList>

namespace virevur
{

class PictureCache;

// Where the painters get the skin's pictures from, by file name inside the skin folder. Window
// thread only. The returned reference stays valid until the next call.
class PictureSource
{
public:
    virtual ~PictureSource() = default;
    // A null image when the picture is missing or cannot be decoded.
    virtual const QImage& picture(const QString& fileName) = 0;
};

// Decodes the file on every call: what the window would do without a cache. Kept as the baseline
// of the paint benchmark and for one-off reads (the mask).
class DecodingPictures : public PictureSource
{
public:
    explicit DecodingPictures(QString skinsDir) : m_skinsDir(std::move(skinsDir)) {}
    const QImage& picture(const QString& fileName) override;

private:
    QString m_skinsDir;
    QImage m_last;
};

// Pictures through the shared PictureCache: each picture is decoded once per load of the skin.
class CachedPictures : public PictureSource
{
public:
    CachedPictures(QString skinsDir, PictureCache& cache)
        : m_skinsDir(std::move(skinsDir)), m_cache(cache)
    {
    }
    const QImage& picture(const QString& fileName) override;
    // Decodes these pictures on a worker thread meanwhile (PictureCache::preload).
    void preload(const QStringList& fileNames);

private:
    QString path(const QString& fileName) const;

    QString m_skinsDir;
    PictureCache& m_cache;
};

} // namespace virevur
