#include "PictureLoader.h"

#include <QMutex>
#include <QMutexLocker>
#include <QThreadPool>

namespace tovan::photos {

// What a running job shares with its loader: whether the loader still exists and which request
// is the newest.
struct PictureLoader::Shared {
    QMutex mutex;
    PictureLoader* owner = nullptr;
    int newest = 0;
};

PictureLoader::PictureLoader(QObject* parent) : QObject(parent), m_shared(std::make_shared<Shared>()) {
    m_shared->owner = this;
}

PictureLoader::~PictureLoader() {
    QMutexLocker lock(&m_shared->mutex);
    m_shared->owner = nullptr;
}

void PictureLoader::request(const QByteArray& bytes, const QSize& fitInto) {
    const int ticket = ++m_ticket;
    {
        QMutexLocker lock(&m_shared->mutex);
        m_shared->newest = ticket;
    }
    m_busy = true;
    std::shared_ptr<Shared> shared = m_shared;
    QThreadPool::globalInstance()->start([shared, bytes, fitInto, ticket] {
        {
            QMutexLocker lock(&shared->mutex);
            if (!shared->owner || shared->newest != ticket)
                return;
        }
        DecodedPicture picture = PictureDecoder::decode(bytes, fitInto);
        QMutexLocker lock(&shared->mutex);
        if (!shared->owner || shared->newest != ticket)
            return;
        // Posted to the loader's thread; dropped by Qt if the loader goes before it arrives.
        PictureLoader* owner = shared->owner;
        QMetaObject::invokeMethod(
            owner, [owner, ticket, picture = std::move(picture)] { owner->deliver(ticket, picture); },
            Qt::QueuedConnection);
    });
}

void PictureLoader::cancel() {
    const int ticket = ++m_ticket;
    QMutexLocker lock(&m_shared->mutex);
    m_shared->newest = ticket;
    m_busy = false;
}

void PictureLoader::deliver(int ticket, const DecodedPicture& picture) {
    if (ticket != m_ticket)
        return;
    m_busy = false;
    emit decoded(picture);
}

} // namespace tovan::photos
